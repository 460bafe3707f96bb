#include "driver/flowpack_main.h"

#include <exception>
#include <new>
#include <stdexcept>

#include "driver/command_line.h"
#include "driver/console_sink.h"
#include "store/hydrograph_store.h"
#include "driver/input_loop.h"
#include "driver/run_report.h"
#include "driver/run_end.h"
#include "support/console.h"
#include "support/units.h"

namespace flowpack {

namespace {

int run(const std::vector<std::string>& args) {
  std::vector<std::string> after_program(args.begin() + (args.empty() ? 0 : 1), args.end());
  if (answer_question(after_program)) {
    return 0;
  }
  start_units();
  set_batch(batch_requested(after_program));
  start_run_report();
  HydrographStore store;
  console_write("\n");
  console_write(k_program_version);
  console_write("\n\n");

  CommandLine cl = parse_command_line(after_program);
  if (cl.show_usage || cl.usage_is_error) {
    if (cl.show_usage) {
      console_write(usage_text());
    }
    // Only a start without arguments (a double click) holds the window open:
    // whoever asked for help, or typed a wrong command line, is at a prompt
    // or in a script already.
    if (after_program.empty()) {
      pause_to_continue();
    }
    return cl.usage_is_error || cl.unknown_switch ? 1 : 0;
  }
  refuse_impossible_run(cl);
  // Once files are converted, an ERROR that ends the run is followed by the
  // summary too: the warnings before it are otherwise lost among the lines.
  summarise_fatal_end();
  int status = convert_inputs(cl.inputs, cl.options, store);
  if (cl.unknown_switch) {
    status = 1;
  }
  // A run that warned of anything repeats its warnings at the end, where
  // they are read.
  console_write(run_summary());
  console_write("\nFinished.\n");
  if (!cl.options.batch) {
    end_run(status);
  }
  return status;
}

// The end of a run that an exception cut short: reported like every other
// fatal error, with the same cleanup of unfinished outputs.
int end_after_exception(const std::string& what) {
  try {
    console_write("\nERROR - " + what + "\n");
    end_run(1);
  } catch (const ProgramExit& end) {
    return end.status;
  }
}

}  // namespace

int run_flowpack(const std::vector<std::string>& args) {
  int status = 0;
  try {
    status = run(args);
  } catch (const ProgramExit& end) {
    status = end.status;
  } catch (const Error& fault) {
    // A fault met outside the conversion of a file (a limit of the run).
    try {
      end_with_fault(fault);
    } catch (const ProgramExit& end) {
      status = end.status;
    }
  } catch (const std::bad_alloc&) {
    status = end_after_exception("Could not allocate enough memory (RAM).");
  } catch (const std::length_error&) {
    // A size beyond what any container can hold: memory again, in effect.
    status = end_after_exception("Could not allocate enough memory (RAM).");
  } catch (const std::exception& failure) {
    status = end_after_exception(std::string("Unexpected failure: ") + failure.what());
  } catch (...) {
    status = end_after_exception("Unexpected failure.");
  }
  stop_run_report();
  // Whatever ended the run, no unfinished output keeps a file.
  close_all_units();
  console_flush();
  return status;
}

}  // namespace flowpack
