/*
 * Passes the arguments to utf8_main unchanged and returns its result.
 */
#include "utf8_main.h"

int main(int argc, char** argv) { return utf8_main(argc, argv); }
