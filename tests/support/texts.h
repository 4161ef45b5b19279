// The programs' fixed texts as the tests expect them, one copy of each, and
// ways to compare long texts that say where they differ.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libraries.h"

std::string greeting(const std::string& program);  // up to the first question
constexpr char kInputQuestion[] = "  ->nom du fichier d'entree: ";
constexpr char kOutputQuestion[] = "\n  ->nom du fichier de sortie: ";
// The lines that show the on-calculator name, "main/grec" for example.
std::string shown_name(const std::string& folder_and_name);
constexpr char kOpenFailure[] = "    [ERREUR] le fichier n'existe pas\n";
constexpr char kWriteFailure[] = "    [ERREUR] impossible d'ecrire le fichier de sortie\n";
constexpr char kNoKeys[] = "    [ERREUR] aucune console pour lire les touches\n";
// What glyphpad says for a library it was built without.
constexpr char kWithoutZlib[] = "this glyphpad was built without " ZLIB_LACKED;
constexpr char kWithoutPng[] = "this glyphpad was built without " PNG_LACKED;
constexpr char kWithoutFreetype[] = "this glyphpad was built without " FREETYPE_LACKED;

// The header the exporter writes for full_font(), kept as a file: a change to
// the generated text shows in review.
std::string golden_header();

// The 255 entries of a header, "{y,w,h,{r0,...,r11}}" each, in order.
std::vector<std::string> header_entries(const std::string& header);
// The entries of the glyphs a viewer's text shows, read back from their cells
// (each inked cell `inked`, each blank one two blanks), written as the header
// writes them: so the viewer's screen and the exporter's header check each other.
std::vector<std::string> entries_shown(const std::string& text, const std::string& inked);

// Equal, or the first line that differs, with the lines around it.
testing::AssertionResult same_text(const std::string& actual, const std::string& expected);
