/*
 * Each byte counts as one character whatever its value, and the answers' stream needs no
 * preparation.
 */
#include "file_names.h"

void names_are_read_from(std::FILE* /*answers*/) {}

int character_length(unsigned char /*lead*/) { return 1; }
