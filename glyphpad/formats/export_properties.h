// What export writes into a BDF font beyond the format's own properties, so
// that import (of the BDF, or of the PCF that bdftopcf makes of it) gives the
// calculator font back: its on-calculator names and the spacing its advances
// were made with.
#pragma once

#include <cstddef>

#include "fontfile.h"

constexpr char kFolderProperty[] = "CALCULATOR_FOLDER";
constexpr char kNameProperty[] = "CALCULATOR_NAME";
constexpr char kSpacingProperty[] = "CALCULATOR_SPACING";
// 1 where that spacing is the one the font keeps in its file (kept_spacing.h).
constexpr char kSpacingKeptProperty[] = "CALCULATOR_SPACING_KEPT";
// A glyph's numbers where its drawing and advance would not give them back
// (a Y offset or height other than its ink's, a width past the cell's):
// CALCULATOR_NUMBERS_65 "1 9 10", glyph 65's Y offset, width and height.
constexpr char kNumbersProperty[] = "CALCULATOR_NUMBERS_";

// The glyph a property of `length` bytes at `name` gives the numbers of; -1
// for another property.
int numbered_glyph(const char* name, std::size_t length);
// The three numbers of such a property's value, each 0 to 255; false for a
// value of anything else.
bool read_export_numbers(const char* text, int (&numbers)[3]);

// A name of at most 7 bytes as export writes it (a BDF string's doubled
// quotes undone by then): printable ASCII, any other byte (and the backslash)
// as \xNN.
void decode_export_name(const char* text, char (&name)[kNameLength + 1]);
