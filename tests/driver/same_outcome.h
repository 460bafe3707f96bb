#pragma once
// What a run on worker threads is held to: with -j2 or -j4 it shows and
// leaves exactly what the same run with -j1 does.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../run_flowpack.h"

namespace flowpack_test {

// Every file below `root`, by its path relative to it, with its bytes.
inline std::map<std::string, std::string> files_below(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files[std::filesystem::relative(entry.path(), root).generic_string()] =
          read_file(entry.path());
    }
  }
  return files;
}

// A run and the files it left in its folder.
struct Outcome {
  RunResult run;
  std::map<std::string, std::string> files;
};

// Runs flowpack in `folder` with `args` (under a limit on the size of every
// file written when `size_limit` is above 0) and collects what it left there.
inline Outcome run_and_collect(const std::filesystem::path& folder,
                               const std::vector<std::string>& args, long size_limit = 0) {
  Outcome outcome{size_limit > 0 ? run_flowpack_with_file_size_limit(folder, args, size_limit)
                                 : run_flowpack(folder, args),
                  {}};
  outcome.files = files_below(folder);
  return outcome;
}

// The same console text, exit status and files, byte for byte.
inline void expect_same_outcome(const Outcome& one, const Outcome& many) {
  EXPECT_EQ(one.run.console, many.run.console);
  EXPECT_EQ(one.run.status, many.run.status);
  for (const auto& [name, text] : one.files) {
    auto found = many.files.find(name);
    if (found == many.files.end()) {
      ADD_FAILURE() << "missing " << name;
    } else {
      EXPECT_TRUE(found->second == text) << name << " differs";
    }
  }
  for (const auto& [name, text] : many.files) {
    EXPECT_TRUE(one.files.count(name) == 1) << "unexpected " << name;
  }
}

}  // namespace flowpack_test
