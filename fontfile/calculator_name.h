// The on-calculator name as glyphpad gives a font one: FOLDER/NAME, each part
// at most 7 bytes of printable ASCII (no blank, no second slash), each stored
// in its 7-byte field with zeros after it.
#pragma once

#include "fontfile.h"

struct CalculatorName {
    char folder[kNameLength + 1];
    char name[kNameLength + 1];
};

// Whether `text` is FOLDER/NAME.
bool is_on_calculator_name(const char* text);
// The parts of FOLDER/NAME; false, leaving `parts` as it was, for a text that is none.
bool split_calculator_name(const char* text, CalculatorName& parts);

// A folder or name part into its field: at most 7 bytes, zeros after it.
void store_name(unsigned char* field, const char* text);
