// The program as engineers start it on each system: option characters,
// folder separators, drive letters, letter case in wildcards, names with
// blanks and letters beyond ASCII, the closing prompt, and outputs that
// cannot be written. Every run converts the WBNM example of the golden case
// wbnm_ts1 (or wbnm_csv_col_thour) and must give that case's files byte for
// byte, whatever the name it is read by.
//
// Tests whose expectation holds on one system only say so in their name
// (OnWindows, OnPosix) and skip elsewhere.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "run_flowpack.h"
#include "support/platform.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <sddl.h>
#else
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using flowpack::k_windows;
using flowpack::path_of;

namespace {

const fs::path k_golden = fs::path(FLOWPACK_SOURCE_DIR) / "tests" / "golden";

// The golden case's output `file`, written for an input called `stem` plus
// ".out" instead of Q100_Meta.out (its name is inside the files).
std::string golden_output(const char* golden_case, const std::string& file,
                          const std::string& stem = "Q100_Meta") {
  std::string text = flowpack_test::read_file(k_golden / golden_case / "expected" / file);
  for (std::size_t at = text.find("Q100_Meta"); at != std::string::npos;
       at = text.find("Q100_Meta", at + stem.size())) {
    text.replace(at, 9, stem);
  }
  return text;
}

class PlatformRun : public ::testing::Test {
 protected:
  // The WBNM example under the given name (UTF-8, '/' between folders).
  void place_example(const std::string& name) {
    flowpack_test::write_file(
        work.path() / path_of(name),
        flowpack_test::read_file(k_golden / "wbnm_ts1" / "input" / "Q100_Meta.out"));
  }
  std::string output(const std::string& name) {
    return flowpack_test::read_file(work.path() / path_of(name));
  }
  // The .ts1 files of one input converted by the name `stem`.out, and the
  // summary it has when it was named alone rather than by a pattern.
  void expect_ts1_of(const std::string& stem, bool named_alone = true) {
    EXPECT_EQ(output(stem + "_tot.ts1"), golden_output("wbnm_ts1", "Q100_Meta_tot.ts1", stem));
    EXPECT_EQ(output(stem + "_loc.ts1"), golden_output("wbnm_ts1", "Q100_Meta_loc.ts1", stem));
    if (named_alone) {
      EXPECT_EQ(output(stem + "_peak_Q.csv"),
                golden_output("wbnm_ts1", "Q100_Meta_peak_Q.csv", stem));
    }
  }

  flowpack_test::TempFolder work;
};

TEST_F(PlatformRun, OptionCharactersAndFolderSeparatorsOnWindows) {
  if (!k_windows) {
    GTEST_SKIP() << "Windows only: '/' starts a switch and '\\' separates folders there";
  }
  struct Case {
    std::vector<std::string> args;
    const char* golden_case;
  };
  const std::string dash = "\xE2\x80\x93";  // the en dash as a Windows console hands it over
  const Case cases[] = {
      {{"/b", "/csv", "/col2", "/thour", "Q100_Meta.out"}, "wbnm_csv_col_thour"},
      {{dash + "b", dash + "csv", dash + "col2", dash + "thour", "Q100_Meta.out"},
       "wbnm_csv_col_thour"},
      {{"/b", "data\\Q100_Meta.out"}, "wbnm_ts1"},
      {{"/b", "data/Q100_Meta.out"}, "wbnm_ts1"},
      {{"/b", "data\\\\Q100_Meta.out"}, "wbnm_ts1"},  // a doubled separator is one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    flowpack_test::TempFolder run;
    bool in_data = c.args.back().rfind("data", 0) == 0;
    flowpack_test::write_file(
        run.path() / (in_data ? "data" : "") / "Q100_Meta.out",
        flowpack_test::read_file(k_golden / "wbnm_ts1" / "input" / "Q100_Meta.out"));
    auto result = flowpack_test::run_flowpack(run.path(), c.args);
    ASSERT_EQ(result.status, 0) << result.console;
    for (const auto& entry : fs::directory_iterator(k_golden / c.golden_case / "expected")) {
      std::string file = entry.path().filename().string();
      EXPECT_EQ(flowpack_test::read_file(run.path() / file), golden_output(c.golden_case, file))
          << file;
    }
  }
}

TEST_F(PlatformRun, DriveLetterPathsOnWindows) {
  if (!k_windows) {
    GTEST_SKIP() << "Windows only: drive letters";
  }
  place_example("data/Q100_Meta.out");
  std::string folder = flowpack_test::argument_path(work.path() / "data");
  ASSERT_EQ(folder[1], ':') << folder;
  for (const std::string& arg : {folder + "\\Q100_Meta.out", folder + "\\Q100*.out"}) {
    SCOPED_TRACE(arg);
    auto result = flowpack_test::run_flowpack(work.path(), {"-b", arg});
    ASSERT_EQ(result.status, 0) << result.console;
    expect_ts1_of("Q100_Meta", false);
  }
}

TEST_F(PlatformRun, AbsolutePathIsAnInputOnPosix) {
  if (k_windows) {
    GTEST_SKIP() << "POSIX only: there an absolute path starts with '/'";
  }
  place_example("data/Q100_Meta.out");
  std::string path = flowpack_test::argument_path(work.path() / "data" / "Q100_Meta.out");
  ASSERT_EQ(path[0], '/');
  auto result = flowpack_test::run_flowpack(work.path(), {"-b", path});
  ASSERT_EQ(result.status, 0) << result.console;
  expect_ts1_of("Q100_Meta");
}

// The same pattern finds the file on Windows, where names compare without
// regard to letter case, and nothing on POSIX, where they are exact.
TEST_F(PlatformRun, WildcardLetterCase) {
  place_example("q100_Meta.out");
  auto result = flowpack_test::run_flowpack(work.path(), {"-b", "*_META.OUT"});
  if (k_windows) {
    ASSERT_EQ(result.status, 0) << result.console;
    expect_ts1_of("q100_Meta", false);
  } else {
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.console.find("WARNING - No file found matching: *_META.OUT\n"),
              std::string::npos)
        << result.console;
    EXPECT_FALSE(fs::exists(work.path() / "q100_Meta_tot.ts1"));
  }
}

TEST_F(PlatformRun, NamesWithBlanksAndLettersBeyondAscii) {
  const std::string folder = "Café Creek";
  place_example(folder + "/Überlauf 100_Meta.out");
  place_example("Rivière €–1_Meta.out");
  std::vector<std::string> patterns = {folder + "/*_Meta.out"};
  if (k_windows) {
    patterns.push_back(folder + "\\*_meta.out");
  }
  for (const auto& pattern : patterns) {
    SCOPED_TRACE(pattern);
    // Found by a wildcard pattern.
    auto found = flowpack_test::run_flowpack(work.path(), {"-b", pattern});
    ASSERT_EQ(found.status, 0) << found.console;
    EXPECT_NE(found.console.find("\nConverting to .ts1: Überlauf 100_Meta.out\n"),
              std::string::npos)
        << found.console;
    expect_ts1_of("Überlauf 100_Meta", false);
  }
  // Typed in full, with an en dash inside the name (only a leading one is an
  // option character).
  auto typed = flowpack_test::run_flowpack(work.path(), {"-b", "Rivière €–1_Meta.out"});
  ASSERT_EQ(typed.status, 0) << typed.console;
  expect_ts1_of("Rivière €–1_Meta");
}

// Without -b the run ends at "Press Enter to Close"; with standard input
// closed it must end there at once, not wait.
TEST_F(PlatformRun, ClosingPromptWithoutBatch) {
  place_example("Q100_Meta.out");
  auto result = flowpack_test::run_flowpack(work.path(), {"Q100_Meta.out"}, 30);
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0);
  const std::string tail = "\nFinished.\n\nPress Enter to Close\n";
  ASSERT_GE(result.console.size(), tail.size());
  EXPECT_EQ(result.console.substr(result.console.size() - tail.size()), tail);
  expect_ts1_of("Q100_Meta");
}

// With -b nobody is asked to mend it: the ERROR, the system's reason on the
// line under it, and the run is over.
void expect_cannot_open_output(const flowpack_test::RunResult& result, const char* name) {
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 1);
  const std::string error =
      std::string("...Can't Open\n\nERROR - Cannot open output file: ") + name + "\n        ";
  const std::size_t at = result.console.find(error);
  ASSERT_NE(at, std::string::npos) << result.console;
  // The reason on one line, then only the summary of the run it ended.
  const std::string rest = result.console.substr(at + error.size());
  const std::size_t end = rest.find('\n');
  ASSERT_NE(end, std::string::npos) << rest;
  EXPECT_GT(end, 0u) << rest;
  EXPECT_TRUE(rest.substr(end + 1).starts_with("\nSummary: 0 files converted, 1 not converted"))
      << rest;
}

// A spreadsheet that has the output open keeps others from writing it.
TEST_F(PlatformRun, OutputHeldOpenByAnotherProgramOnWindows) {
#ifdef _WIN32
  place_example("Q100_Meta.out");
  HANDLE held = CreateFileW((work.path() / "Q100_Meta_tot.ts1").wstring().c_str(), GENERIC_READ, 0,
                            nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  auto result = flowpack_test::run_flowpack(work.path(), {"-b", "Q100_Meta.out"}, 60,
                                            flowpack_test::Input::never_closes);
  CloseHandle(held);
  expect_cannot_open_output(result, "Q100_Meta_tot.ts1");
#else
  GTEST_SKIP() << "Windows only: files held open by a program are locked there";
#endif
}

// A folder where no file may be made: on Windows by an access rule that
// refuses adding files, on POSIX by its permissions; where the system lets
// the test write there all the same, a folder of a read-only file system.
TEST_F(PlatformRun, ReadOnlyOutputFolder) {
  place_example("data/Q100_Meta.out");
  fs::path out = work.path() / "out";
  fs::create_directories(out);
#ifdef _WIN32
  // Everyone: refused to add files or folders, allowed the rest.
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
      L"D:P(D;OICI;0x6;;;WD)(A;OICI;FA;;;WD)", SDDL_REVISION_1, &descriptor, nullptr));
  ASSERT_TRUE(SetFileSecurityW(out.wstring().c_str(), DACL_SECURITY_INFORMATION, descriptor));
  LocalFree(descriptor);
#else
  fs::permissions(out, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
#endif
  auto writable = [](const fs::path& folder) {
    std::FILE* probe = flowpack::open_file(flowpack::name_of(folder / "probe"), "wb");
    if (probe != nullptr) {
      std::fclose(probe);
      std::error_code ignored;
      fs::remove(folder / "probe", ignored);
    }
    return probe != nullptr;
  };
  if (writable(out)) {
    fs::permissions(out, fs::perms::owner_all, fs::perm_options::add);
    // Permissions do not hold back root, nor wine run as root: a folder of a
    // file system that takes no new files from anyone stands in, where there
    // is one (the kernel's /sys; wine shows the root folder as drive Z:).
    out = flowpack::k_windows ? fs::path("Z:\\sys") : fs::path("/sys");
    std::error_code error;
    if (!fs::is_directory(out, error) || writable(out)) {
      GTEST_SKIP() << "this system lets the test write into a read-only folder";
    }
  }
  auto result = flowpack_test::run_flowpack(
      out, {"-b", flowpack_test::argument_path(work.path() / "data" / "Q100_Meta.out")}, 60,
      flowpack_test::Input::never_closes);
  if (out.parent_path() == work.path()) {
    fs::permissions(out, fs::perms::owner_all, fs::perm_options::add);
  }
  expect_cannot_open_output(result, "Q100_Meta_tot.ts1");
}

}  // namespace
