#include "driver/run_end.h"

#include "support/console.h"

namespace flowpack {

namespace {

std::string (*g_fatal_end_text)() = nullptr;

// The files' dialogue ends the run as the program does, wherever the
// program is linked: its units cannot ask for the driver above them.
[[maybe_unused]] const bool k_dialogue_ends_here = (set_run_end(end_run), true);

}  // namespace

// A batch run is one whose files' dialogue never asks: the one flag, which
// the units' dialogue needs too (start_units clears it).
void set_batch(bool batch) {
  set_dialogue_asks(!batch);
}

bool batch_run() {
  return !dialogue_asks();
}

void pause_to_continue() {
  if (batch_run()) {
    return;
  }
  console_write("\n");
  pause_with("Press Enter to Continue");
}

void before_fatal_end(std::string (*text)()) {
  g_fatal_end_text = text;
}

void end_run(int status) {
  close_all_units();
  // A worker's fatal end is the main thread's to report, in its turn.
  if (status != 0 && !on_worker_units() && g_fatal_end_text != nullptr) {
    console_write(g_fatal_end_text());
  }
  // A worker's text waits for its turn, and the main thread ends the run
  // with the pause once it has shown it.
  if (!batch_run() && !on_worker_units()) {
    console_write("\n");
    pause_with("Press Enter to Close");
  }
  console_flush();
  throw ProgramExit{status};
}

}  // namespace flowpack
