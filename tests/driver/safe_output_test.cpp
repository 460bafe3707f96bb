// A conversion that cannot write its outputs completely must leave the
// outputs of an earlier run as they were: a file-size limit stands in for a
// full disk. File-size limits and signals are POSIX only; on Windows the
// replacing rename is tested through the file-replacement unit tests.

#ifndef _WIN32

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <thread>

#include "../run_flowpack.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> folder_files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = flowpack_test::read_file(entry.path());
  }
  return files;
}

TEST(SafeOutput, FailedWriteKeepsEarlierOutputsAndLeavesNoTemporaryFile) {
  const std::string input = flowpack_test::read_file(fs::path(FLOWPACK_SOURCE_DIR) /
                                                     "tests/golden/wbnm_ts1/input/Q100_Meta.out");
  ASSERT_FALSE(input.empty());
  const std::map<std::string, std::string> earlier_runs[] = {
      {},  // nothing yet: no output may appear at all
      {{"Q100_Meta_tot.ts1", "earlier total flows\r\n"},
       {"Q100_Meta_loc.ts1", "earlier local flows\r\n"},
       {"Q100_Meta_peak_Q.csv", "earlier peaks\r\n"}},
  };
  for (const auto& earlier : earlier_runs) {
    flowpack_test::TempFolder work;
    std::map<std::string, std::string> before = earlier;
    before["Q100_Meta.out"] = input;
    for (const auto& [name, text] : before) {
      flowpack_test::write_file(work.path() / name, text);
    }
    // The total-flow output needs 925 bytes.
    auto result =
        flowpack_test::run_flowpack_with_file_size_limit(work.path(), {"-b", "Q100_Meta.out"}, 600);
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.console.find("\nTrying to open file Q100_Meta_loc.ts1...OK.  File Unit:1003\n"
                                  "\nConverting...\n"),
              std::string::npos)
        << result.console;
    // The last words of a batch run, which waits for nobody: the ERROR and
    // the summary of the run it ended.
    EXPECT_TRUE(result.console.ends_with(
        "\nERROR - Could not write file: Q100_Meta_tot.ts1\n"
        "        File too large\n"
        "\nSummary: 0 files converted, 1 not converted, 0 skipped; 0 warnings, 1 error\n"
        "  ERROR - Q100_Meta.out: Could not write file: Q100_Meta_tot.ts1\n"))
        << result.console;
    EXPECT_EQ(folder_files(work.path()), before);
  }
}

// Starts flowpack in the folder (standard input and output closed) and
// kills it after the delay, or lets it finish when the delay is negative.
void run_and_kill(const fs::path& folder, const std::vector<std::string>& args,
                  std::chrono::milliseconds delay) {
  std::vector<std::string> argv_text{"flowpack"};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const fs::path old = fs::current_path();
  fs::current_path(folder);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, FLOWPACK_BINARY, &actions, nullptr, argv.data(), environ);
  fs::current_path(old);
  posix_spawn_file_actions_destroy(&actions);
  ASSERT_EQ(rc, 0);
  if (delay.count() >= 0) {
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
  }
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
}

TEST(SafeOutput, KilledRunLeavesEarlierOrCompleteOutputsOnly) {
  // Enough rows that writing takes a while.
  std::string input;
  for (int block = 1; block <= 40; ++block) {
    input += "Inflow " + std::to_string(block) + "\n";
    for (int v = 0; v < 5000; ++v) {
      input += std::to_string(block * 10 + v % 97) + ".5\n";
    }
    input += "\n";
  }
  const std::vector<std::string> args{"-b", "-rows", "-csv", "big.txt"};
  flowpack_test::TempFolder reference;
  flowpack_test::write_file(reference.path() / "big.txt", input);
  run_and_kill(reference.path(), args, std::chrono::milliseconds(-1));
  const std::string complete = flowpack_test::read_file(reference.path() / "big.txt.csv");
  ASSERT_FALSE(complete.empty());

  for (int delay : {5, 30, 100, 300, 1000}) {
    flowpack_test::TempFolder work;
    flowpack_test::write_file(work.path() / "big.txt", input);
    flowpack_test::write_file(work.path() / "big.txt.csv", "earlier\r\n");
    run_and_kill(work.path(), args, std::chrono::milliseconds(delay));
    for (const auto& [name, text] : folder_files(work.path())) {
      if (name == "big.txt.csv") {
        EXPECT_TRUE(text == "earlier\r\n" || text == complete)
            << "killed after " << delay << " ms: " << text.size() << " bytes";
      } else if (name != "big.txt") {
        EXPECT_TRUE(name.starts_with(".flowpack-") && name.ends_with(".tmp")) << name;
      }
    }
  }
}

}  // namespace

#endif  // _WIN32
