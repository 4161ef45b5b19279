// glyphpad's messages on standard error: "glyphpad: FILE[:LINE]: what", with
// "-" named as standard input or output and control characters shown as '?';
// "glyphpad: what" for one about no file. A status of 1 follows a failure, 2 a
// slip in the command line (a usage error).
#pragma once

#include <cstdio>
#include <initializer_list>

#include "base/destination.h"
#include "base/failure.h"

constexpr char kStandardInput[] = "standard input";
constexpr char kStandardOutput[] = "standard output";

const char* shown_input(const char* name);
const char* shown_output(const char* name);

// Every message is one call, on a line of its own, and gives the status the
// command ends with.
// "glyphpad: FILE[:LINE]: what": `status`, 1 by default.
int say(const char* file, long line, const char* what, int status = 1);
// A message whose text names other files too: `parts` alternate between
// glyphpad's own words and text from outside (shown as put_shown shows it),
// its own words first.
int say(const char* file, long line, std::initializer_list<const char*> parts, int status = 1);
// "glyphpad: FILE: what: what errno says": 1.
int cannot(const char* file, const char* what);
// A message about no file: "glyphpad: what".
int complain(const char* what);
// A note that fails nothing.
void note(const char* file, long line, const char* what);
// A slip in the command line, "glyphpad: what 'word'" (the word left out for
// nullptr): its status, 2. The command line's usage follows such a message.
int usage_error(const char* what, const char* word);
// Lines that follow a message as they stand: the usage.
void put_after_message(const char* text);

// A failure, and what a failed output written in place already holds.
int report(const Failure& failure, const char* input, const char* output, const Destination& out);
// The output put in place whole, or why it could not be.
int finish(Destination& out, const char* output);
// What was written to standard output through the C library (the help, a sample).
int finish_standard_output();

// Standard error written a line at a time rather than a character at a time
// (it is unbuffered): a note is a write, however many --clip makes. Called
// before anything is written there.
void write_messages_by_the_line();

// Where the messages go: standard error, or a stream that a fuzz target reads
// them from.
void send_messages_to(std::FILE* stream);

// Writes text from outside, its control characters (and, where the console
// reads UTF-8, bytes that are not UTF-8) shown as '?'.
void put_shown(const char* text);
