// The spacing a font's widths were made with, kept in the file's tail (which
// the viewer and the exporter never read): import writes it where it chose one
// other than the blank column sample and export add by default, so that they
// set the font where its source set it. A tail is `glyphpad spacing N` and a
// line feed; any other tail keeps no spacing.
#pragma once

#include <cstddef>

constexpr char kSpacingTail[] = "glyphpad spacing ";
constexpr std::size_t kSpacingTailLength = sizeof kSpacingTail - 1 + 2;  // the digit and the line feed

// The spacing the `count` bytes that follow a font's last record keep; -1 for none.
int spacing_in_tail(const unsigned char* tail, std::size_t count);

// The tail that keeps `spacing` (0 to 8), kSpacingTailLength bytes.
void spacing_tail(int spacing, unsigned char (&tail)[kSpacingTailLength]);
