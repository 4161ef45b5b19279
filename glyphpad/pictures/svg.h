// The SVG pictures glyphpad draws (the sheet, the sample): their head, their
// text, and inked pixels as one path.
#pragma once

struct Destination;  // base/destination.h

// In SVG pixels: one glyph pixel, and the margin around a whole picture.
constexpr int kPicturePixel = 4;
constexpr int kPictureMargin = 8;

// Text for a picture: its characters as they are, XML's special ones escaped;
// a control character or bytes that are not UTF-8 as '?', so the file is
// always valid UTF-8.
void put_xml_text(Destination& svg, const char* text);
// A picture's head: its size, its title (and a second part after a slash),
// the styles the pictures share and a white ground.
void begin_picture(Destination& svg, int width, int height, const char* title, const char* more_title = nullptr);

// Inked pixels as one path, each run of them in a row one rectangle, in
// glyph pixels.
struct InkPath {
    bool any = false;
    void add(Destination& svg, int column, int row, int run);
    void end(Destination& svg);
};
