/*
 * Prints reader messages as they arrive, and on a fault prints its text and ends the run with
 * status 1.
 */
#include "driver/console_sink.h"

#include "driver/run_end.h"
#include "support/console.h"
#include "support/units.h"

namespace flowpack {

void ConsoleSink::progress(std::string_view text) { console_write(text); }

// The file and line go unused: only the text is printed, as given.
void ConsoleSink::warning(std::string_view text, std::string_view /*file*/, long /*line*/) {
  console_write(text);
}

void ConsoleSink::pause() { pause_to_continue(); }

void end_with_fault(const Error& fault) {
  console_write(fault.console_text());
  end_run(1);
}

}  // namespace flowpack
