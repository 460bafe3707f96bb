#pragma once
// Runs one text reader over a file held in memory, with the console
// captured and nobody at the keyboard, the way one input file of a run is
// read: file 1 of argument 1. A fatal end is caught and its status kept.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../console_fixture.h"
#include "readers/reader.h"
#include "store/hydrograph_store.h"
#include "store/run_options.h"
#include "support/console.h"
#include "support/line_reader.h"
#include "support/units.h"

namespace flowpack_test {

struct ReaderOutcome {
  flowpack::HydrographStore store;
  std::string console;
  int exit_status = -1;  // -1: the reader returned
  // What the reader found nothing of, and what it missed ("KOLVA block: no
  // line ..."), when it found nothing it reads; the run then ends (status 1).
  std::string nothing_of_kind;
};

// `store` is what earlier files of the run left; `input_name` the matched name.
inline ReaderOutcome run_reader(flowpack::ReaderFunction read, std::string text,
                                const flowpack::RunOptions& options,
                                flowpack::HydrographStore store = {},
                                std::string_view input_name = "input.txt") {
  ReaderOutcome outcome;
  outcome.store = std::move(store);
  flowpack::console_capture(&outcome.console);
  flowpack::console_script_input("");
  {
    flowpack::LineReader lines(text);
    flowpack::ConsoleSink messages;
    flowpack::ReaderRun run{&lines, outcome.store, options, 1, input_name};
    run.messages = &messages;
    try {
      outcome.exit_status = run_to_end([&] { read(run); });
    } catch (const flowpack::NothingOfKind& nothing) {
      outcome.nothing_of_kind = nothing.contents + ": " + nothing.missing;
      outcome.exit_status = 1;
    }
  }
  flowpack::console_capture(nullptr);
  flowpack::console_use_stdin();
  return outcome;
}

// The values of series i (1-based) as read.
inline std::vector<float> values_of(const flowpack::HydrographStore& store, std::int32_t i) {
  const flowpack::Series& series = store.at(i);
  return {series.values.begin(), series.values.begin() + series.count};
}

}  // namespace flowpack_test
