// The entry of a program that takes its command line as UTF-8 on every
// platform, as glyphpad does: its own main is utf8_main, called by one of
// the platform's (posix/ or windows/utf8_main.cpp), which the program links
// through the target utf8_main. On POSIX systems the arguments are handed on
// as they are. On Windows they are read as UTF-16 (wmain) and handed on in
// UTF-8, file names are opened from UTF-8, and the console shows UTF-8.
#pragma once

int utf8_main(int argc, char** argv);
