#pragma once
// The console: every message goes to standard output, every answer comes
// from standard input. Messages carry their own line breaks ("\n" before a
// message gives the empty line above it, or ends a line a prompt left open).
// Tests can capture the output and script the input. A file converted on a
// worker thread has its output captured and no input: only the main thread
// prints, in the order of the files, and only it may ask anything.

#include <string>
#include <string_view>

#include "support/messages.h"
#include "support/needs_main_thread.h"

namespace flowpack {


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

// On a worker thread: its output goes into *sink (nullptr: standard output
// again) and a read throws NeedsMainThread. Only the calling thread is
// affected; a thread's capture is its own.
void console_for_worker(std::string* sink);

// Hands every text the main thread writes (captured or not) to `watch` as
// well, so that a run can keep a record of what it told; nullptr stops it.
// Text a worker thread captures is handed over when the main thread writes it
// in its turn.
void console_watch(void (*watch)(std::string_view text));

// How much of the calling thread's captured output there is so far (0 when
// it is not captured).
std::size_t console_captured_size();

}  // namespace flowpack
