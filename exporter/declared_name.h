// The name brimlet's header declares a font's glyphs under, "CHAR NAME_font[]",
// NAME the name part as the header walk finds it (fontfile.h's
// walk_to_name_part): one that is no C identifier gives a header no compiler
// takes.
#pragma once

// Whether "NAME_font" is a C identifier: letters, digits and _ that begin with
// no digit; C99's compilers take characters of UTF-8 in a name too, those of
// C11's annex D (letters, marks and symbols of most scripts; not the no-break
// space, ×, ±, nor a combining mark first), but no control and no byte that is
// not UTF-8.
bool declares_a_c_identifier(const char* name_part);
