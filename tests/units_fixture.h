#pragma once
// Tests of the file units and the run's end: each runs in a folder of its
// own, with the console captured and the units fresh before and after.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "run_flowpack.h"
#include "support/console.h"
#include "support/units.h"

namespace flowpack_test {

class UnitsInFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    flowpack::console_capture(&console);
    flowpack::start_units();
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(tmp.path());
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    flowpack::start_units();
    flowpack::console_capture(nullptr);
    flowpack::console_use_stdin();
  }
  std::string console;
  TempFolder tmp;

 private:
  std::filesystem::path old_;
};

// The names in the current folder: what a run left there.
inline std::set<std::string> folder_names() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

}  // namespace flowpack_test
