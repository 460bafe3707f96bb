/*
 * Tests how end_run finishes a run over units opened in a test folder: it throws ProgramExit, and
 * a batch run prints nothing and reads no waiting input.
 */
#include "driver/run_end.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "../run_flowpack.h"
#include "../units_fixture.h"
#include "support/console.h"

namespace flowpack {
namespace {

using RunEnd = flowpack_test::UnitsInFolder;
using flowpack_test::folder_names;

// Writes to the unit's stream without closing it, so the file counts as unfinished when end_run
// comes.
void put(int unit, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), unit_stream(unit));
}

TEST_F(RunEnd, DropsUnfinishedOutputsThenWaitsForEnter) {
  console_script_input("");
  std::ofstream("earlier.txt", std::ios::binary) << "earlier\n";
  int done = open_unit(FileRole::output, "done.txt");
  put(done, "complete\n");
  close_unit(done);
  // Both stay open: after end_run, earlier.txt holds its earlier text again and new.txt is gone.
  put(open_unit(FileRole::output, "earlier.txt"), "partial");
  put(open_unit(FileRole::output, "new.txt"), "partial");
  console.clear();
  EXPECT_THROW(end_run(1), ProgramExit);
  EXPECT_EQ(console, "\nPress Enter to Close\n");
  EXPECT_EQ(folder_names(), (std::set<std::string>{"done.txt", "earlier.txt"}));
  EXPECT_EQ(flowpack_test::read_file("earlier.txt"), "earlier\n");
  EXPECT_EQ(flowpack_test::read_file("done.txt"), "complete\n");
}

// A batch run neither waits nor asks, and the files' dialogue knows it:
// the answers waiting are never read.
TEST_F(RunEnd, BatchRunNeverWaits) {
  console_script_input("there.txt\n\n");
  set_batch(true);
  EXPECT_TRUE(batch_run());
  EXPECT_FALSE(dialogue_asks());
  pause_to_continue();
  // A batch run has no dialogue, so a missing input ends the run instead of reading "there.txt" as
  // a new name.
  EXPECT_THROW(open_unit(FileRole::input, "gone.txt"), ProgramExit);
  console.clear();
  EXPECT_THROW(end_run(1), ProgramExit);
  EXPECT_EQ(console, "");
  std::string unread;
  EXPECT_TRUE(console_read_line(unread));
  EXPECT_EQ(unread, "there.txt");
  set_batch(false);
  EXPECT_TRUE(dialogue_asks());
}

}  // namespace
}  // namespace flowpack
