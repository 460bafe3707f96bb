#pragma once
// The console: every message goes to standard output, every answer comes
// from standard input. Messages carry their own line breaks ("\n" before a
// message gives the empty line above it, or ends a line a prompt left open).
// Tests can capture the output and script the input.

#include <string>
#include <string_view>

namespace flowpack {

// Where the fatal messages that ask the user to get in touch point to.
inline constexpr std::string_view k_support_email = "support@flowpack.invalid";

// Gives every closed standard stream a harmless stand-in (the null device), so
// that no file the run opens can take its place: a script that closes
// standard input must not have prompts answered from an input file, nor
// console text land in an output. Called once at start-up.
void console_keep_standard_streams();

void console_write(std::string_view text);
void console_flush();

// Reads one line from standard input (without its line break). False when the
// input has ended; from then on every read answers false at once.
bool console_read_line(std::string& line);

// For tests: capture the output into *sink (nullptr restores standard
// output) and answer reads from the given lines (the input ends after them).
void console_capture(std::string* sink);
void console_script_input(std::string_view lines);
void console_use_stdin();

}  // namespace flowpack
