// Every folder under tests/golden is one end-to-end case, run with -b and a
// standard input that never ends, as from a console window nobody types into:
//   args         the command-line arguments, one per line ("-b" is added)
//   input/       files copied into an empty working folder first
//   console.txt  everything the run prints
//   status       its exit status
//   expected/    every file the run leaves beside its inputs, byte for byte,
//                and any input it changed
// FLOWPACK_UPDATE_GOLDEN=1 rewrites console.txt, status and expected/ from
// what the program does now; read the diff before committing it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "run_flowpack.h"

namespace fs = std::filesystem;
using flowpack_test::read_file;
using flowpack_test::write_file;

namespace {

fs::path golden_root() { return fs::path(FLOWPACK_SOURCE_DIR) / "tests" / "golden"; }

std::vector<std::string> case_names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(golden_root())) {
    if (entry.is_directory()) {
      names.push_back(entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, std::string> files_below(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) {
    return files;
  }
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), root).generic_string()] = read_file(entry.path());
    }
  }
  return files;
}

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, OutputsMatch) {
  fs::path dir = golden_root() / GetParam();
  std::vector<std::string> args;
  {
    std::istringstream lines(read_file(dir / "args"));
    std::string line;
    while (std::getline(lines, line)) {
      args.push_back(line);
    }
  }
  args.push_back("-b");

  // The run works in a folder named after the case, so that a page naming
  // its folder reads the same on every run.
  flowpack_test::TempFolder temp;
  const fs::path folder = temp.path() / GetParam();
  fs::create_directories(folder);
  auto inputs = files_below(dir / "input");
  for (const auto& [name, text] : inputs) {
    write_file(folder / name, text);
  }
  // Standard input stays open and silent: a batch run that waits for Enter
  // anywhere hangs here until the timeout fails it.
  auto result = flowpack_test::run_flowpack(folder, args, 60, flowpack_test::Input::never_closes);
  ASSERT_FALSE(result.timed_out);
  auto produced = files_below(folder);
  // An input stays as it was unless the case expects it replaced (an output
  // of an earlier run, say).
  for (const auto& [name, text] : inputs) {
    auto found = produced.find(name);
    if (found == produced.end()) {
      ADD_FAILURE() << "input " << name << " is gone";
    } else if (found->second == text) {
      produced.erase(found);
    }
  }

  if (std::getenv("FLOWPACK_UPDATE_GOLDEN") != nullptr) {
    write_file(dir / "console.txt", result.console);
    write_file(dir / "status", std::to_string(result.status) + "\n");
    fs::remove_all(dir / "expected");
    for (const auto& [name, text] : produced) {
      write_file(dir / "expected" / name, text);
    }
    return;
  }
  EXPECT_EQ(read_file(dir / "console.txt"), result.console);
  EXPECT_EQ(std::stoi(read_file(dir / "status")), result.status);
  auto expected = files_below(dir / "expected");
  for (const auto& [name, text] : expected) {
    auto found = produced.find(name);
    ASSERT_NE(found, produced.end()) << "missing output " << name;
    EXPECT_EQ(text, found->second) << "output " << name << " differs";
  }
  for (const auto& [name, text] : produced) {
    EXPECT_TRUE(expected.count(name) == 1) << "unexpected output " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, ::testing::ValuesIn(case_names()),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) {
                               c = '_';
                             }
                           }
                           return name;
                         });

}  // namespace
