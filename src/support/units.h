#pragma once
// The file units of a run and their dialogue. Every file the converter
// reads or writes is opened on a unit (a small number, handed out lowest
// free first) through open_unit, with a fixed console dialogue, and closed with
// close_unit. Where the dialogue cannot go on, it ends the run through the
// program's orderly end (driver/run_end.h), which closes whatever is left.
// Outputs are written to a temporary file that takes the output's name only
// when close_unit finds it complete (file_replace.h).

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_replace.h"

namespace flowpack {

// What a unit's file is to the run: read, or written through a temporary file.
enum class FileRole { input, output };

// Thrown once the run has ended, its units closed and the console released;
// the entry point returns `status` as the exit status.
struct ProgramExit {
  int status;
};

// Sets up the table: units 1001 .. 2000, all free (whatever was open is
// closed). The dialogue starts asking (see set_dialogue_asks).
void start_units();

// An output completed on a worker thread: closed, and waiting for the main
// thread to give it its final name once every file before it is done, so
// that outputs take their names in the order of a one-at-a-time run and a
// file that the run never reaches leaves nothing behind.
struct HeldOutput {
  Replacement replacement;
  std::string name;
  // Where in the worker's console text it was closed: a failed rename is
  // reported there, and the rest of the file's text is never shown.
  std::size_t console_mark = 0;
};

// The held outputs of one file; whatever is still held when it goes (the
// run ended before that file's turn) is removed.
class HeldOutputs {
 public:
  HeldOutputs() = default;
  HeldOutputs(const HeldOutputs&) = delete;
  HeldOutputs& operator=(const HeldOutputs&) = delete;
  ~HeldOutputs() { drop(); }
  std::vector<HeldOutput>& list() { return held_; }
  // Removes every temporary file still held.
  void drop();

 private:
  std::vector<HeldOutput> held_;
};

// On a worker thread, around the conversion of one file: a table of units of
// its own, numbered as the main thread's, all free, with the outputs closed
// on it held in `held`; at the end whatever is still open is dropped.
void start_worker_units(HeldOutputs& held);
void end_worker_units();

// An open output handed from the thread that opened it to another that
// writes and closes it: the storms of one file are read on the main thread
// while the one before is written on a worker. Its number is free again in
// the lender's table, as it would be once closed, so the next storm's outputs
// open on the units a one-at-a-time run gives them.
struct LentOutput {
  int number = 0;
  Replacement output;
  std::string name;
};
// Takes the open output unit out of this thread's table (0 gives an empty loan).
LentOutput lend_output(int unit);
// Opens the lent output on its own number in this thread's table, which
// must be a worker's (start_worker_units); nothing for an empty loan.
void take_output(LentOutput lent);

// The console text a worker captured, written out with its held outputs
// named in turn, each once the text up to its close is shown; the rest of the
// text is shown after the last.
void show_worker_text(std::string_view console, HeldOutputs& held);

// Gives a held output its final name. If that fails, the error a close
// would give ends the run (the caller has written the console text up to
// the output's mark).
void finish_held_output(const HeldOutput& output);

// False for a batch run: the dialogue then never asks nor waits for Enter,
// and where it would ask (an output that cannot be opened, a missing input)
// the run ends with an ERROR and the system's reason, as it would when the
// console input has ended.
void set_dialogue_asks(bool asks);
bool dialogue_asks();

// How the run ends where the dialogue cannot go on: the program's orderly
// end, which closes every unit, says what it must and throws ProgramExit.
// Without one, the units are closed and ProgramExit is thrown.
using RunEnd = void (*)(int status);
void set_run_end(RunEnd end);

// True on a worker thread converting a file with units of its own.
bool on_worker_units();

// Opens the named file on the lowest free unit and returns the unit. Returns
// only once the file is open; otherwise the dialogue ends the run.
int open_unit(FileRole role, std::string_view name);

// Closes the unit if it is one of the table's and open; sets unit to 0 then.
// An output then takes its final name; if it could not be written completely,
// "ERROR - Could not write file: " and the system's reason end the run, and
// any earlier file of that name is left as it was.
void close_unit(int& unit);

// Remembers why a write to the stream of an open unit failed (an errno
// value), for the message when the unit is closed.
void note_write_error(std::FILE* stream, int error);

// Closes every unit still open, silently. Outputs not yet closed with close_unit
// are unfinished: their temporary files are removed and their final names
// keep whatever they held before the run.
void close_all_units();

// The stream of an open unit (nullptr when the unit is not open).
std::FILE* unit_stream(int unit);

// Writes the text and waits for an empty line; returns at once when the
// console input has ended. Returns false in that case.
bool pause_with(std::string_view text);

}  // namespace flowpack
