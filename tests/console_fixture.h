#pragma once
// Unit tests of code that talks to the console: its output goes to a string
// and its input has ended, as in a batch run with standard input closed.

#include <gtest/gtest.h>

#include <string>

#include "driver/console_sink.h"
#include "readers/reader.h"
#include "support/console.h"
#include "support/units.h"

namespace flowpack_test {

// Runs `body` and gives the status a fatal error ended the run with, or -1
// when the body returned: the one way tests catch the end of a run.
// A fault thrown is printed and ends the run, as the program does with it.
template <typename Body>
int run_to_end(Body&& body) {
  try {
    try {
      body();
    } catch (const flowpack::NothingOfKind&) {
      throw;  // the driver completes its message: tests check it apart
    } catch (const flowpack::Error& fault) {
      flowpack::end_with_fault(fault);
    }
  } catch (const flowpack::ProgramExit& end) {
    return end.status;
  }
  return -1;
}

// What tests append to a console text for an end: "[exit n]", or nothing.
inline std::string exit_mark(int status) {
  return status < 0 ? std::string() : "[exit " + std::to_string(status) + "]";
}

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    flowpack::console_capture(&console);
    flowpack::console_script_input("");
    flowpack::init_units(1000);
  }
  void TearDown() override {
    flowpack::init_units(1000);
    flowpack::console_capture(nullptr);
    flowpack::console_use_stdin();
  }

  // The last ERROR message before the run ended.
  std::string error() const {
    std::size_t end = console.find("\n\nPress Enter to Close");
    std::size_t start = console.rfind("ERROR", end);
    return start == std::string::npos ? std::string() : console.substr(start, end - start);
  }

  std::string console;
};

}  // namespace flowpack_test
