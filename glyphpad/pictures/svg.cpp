/*
 * Writes the parts of an SVG picture that its callers share: the opening with title, styles and
 * white ground, escaped text, and a single path for the ink. begin_picture leaves the svg element
 * open, so the caller must close it after its own drawing.
 */
#include "pictures/svg.h"

#include "base/destination.h"
#include "base/utf8.h"

// Quotes pass unchanged, so the result suits an element's text, not an attribute.
void put_xml_text(Destination& svg, const char* text) {
    while (*text != '\0') {
        Utf8Character character = decode_utf8(text);
        long code = character.code;
        if (code == '<') {
            svg.put("&lt;");
        } else if (code == '>') {
            svg.put("&gt;");
        } else if (code == '&') {
            svg.put("&amp;");
        } else if (code < 0 || is_control_character(code) || code == 0xFFFE || code == 0xFFFF) {
            svg.put('?');  // none of XML's characters, or one that acts on the text around it
        } else {
            svg.put(text, character.length);
        }
        text += character.length;
    }
}

void begin_picture(Destination& svg, int width, int height, const char* title, const char* more_title) {
    svg.put("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"");
    svg.put_number(width);
    svg.put("\" height=\"");
    svg.put_number(height);
    svg.put("\">\n<title>");
    put_xml_text(svg, title);
    if (more_title != nullptr) {
        svg.put('/');
        put_xml_text(svg, more_title);
    }
    svg.put(
        "</title>\n<style>.cell{fill:none;stroke:#a0a0a0;stroke-width:.1}.ink{fill:#000}"
        "text{font:2.5px sans-serif;fill:#555}</style>\n<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n");
}

// The first call opens the path element, and later ones extend it. Column 2, row 17 and run 3 give
// "M2 17h3v1h-3z", a closed rectangle one unit high.
void InkPath::add(Destination& svg, int column, int row, int run) {
    svg.put(any ? "M" : "<path class=\"ink\" d=\"M");
    any = true;
    svg.put_number(column);
    svg.put(' ');
    svg.put_number(row);
    svg.put('h');
    svg.put_number(run);
    svg.put("v1h-");
    svg.put_number(run);
    svg.put('z');
}

// Must follow the last add; with no ink added, no element was opened and nothing is written.
void InkPath::end(Destination& svg) {
    if (any) svg.put("\"/>");
}
