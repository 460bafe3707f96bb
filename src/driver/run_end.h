#pragma once
// The program's orderly end and its waits for Enter. Whatever is still open
// is closed, a fatal end is followed by the run's summary, and a run someone
// watches holds its console until Enter; a batch run (-b), which nobody
// watches, never waits and never asks.

#include <string>

#include "support/units.h"

namespace flowpack {

// In a batch run nothing waits for Enter and nothing asks: the pauses are
// left out, and where the files' dialogue would ask (an output that cannot
// be opened, a missing input) the run ends with an ERROR and the system's
// reason, as it would when the console input has ended.
void set_batch(bool batch);
bool batch_run();

// Closes every open unit as close_all_units does, writes "Press Enter to Close" and waits
// for Enter (not in a batch run), then ends the run with the status (1 after
// any fatal error): throws ProgramExit, whose status the entry point returns.
[[noreturn]] void end_run(int status);

// Text the main thread writes when an ERROR ends the run, before the
// closing prompt (the run's summary); nullptr for none.
void before_fatal_end(std::string (*text)());

// An empty line, "Press Enter to Continue" and a wait for Enter; nothing in
// a batch run.
void pause_to_continue();

}  // namespace flowpack
