// What export writes into a BDF font beyond the format's own properties, so
// that import (of the BDF, or of the PCF that bdftopcf makes of it) gives the
// calculator font back: its on-calculator names and the spacing its advances
// were made with.
#pragma once

#include "fontfile.h"

constexpr char kFolderProperty[] = "CALCULATOR_FOLDER";
constexpr char kNameProperty[] = "CALCULATOR_NAME";
constexpr char kSpacingProperty[] = "CALCULATOR_SPACING";
// 1 where that spacing is the one the font keeps in its file (kept_spacing.h).
constexpr char kSpacingKeptProperty[] = "CALCULATOR_SPACING_KEPT";

// A name of at most 7 bytes as export writes it (a BDF string's doubled
// quotes undone by then): printable ASCII, any other byte (and the backslash)
// as \xNN.
void decode_export_name(const char* text, char (&name)[kNameLength + 1]);
