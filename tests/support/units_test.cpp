#include "support/units.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <set>
#include <system_error>

#include "../run_flowpack.h"
#include "../units_fixture.h"
#include "support/console.h"

namespace flowpack {
namespace {

using Units = flowpack_test::UnitsInFolder;
using flowpack_test::folder_names;

TEST_F(Units, LowestFreeUnitFirst) {
  console_script_input("");
  std::ofstream("in.txt", std::ios::binary) << "x\n";
  int a = open_unit(FileRole::input, "  in.txt ");
  int b = open_unit(FileRole::output, "out1.txt");
  EXPECT_EQ(a, 1001);
  EXPECT_EQ(b, 1002);
  close_unit(a);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(open_unit(FileRole::output, "out2.txt"), 1001);
  EXPECT_EQ(open_unit(FileRole::output, "out3.txt"), 1003);
  int outside = 5;
  close_unit(outside);  // not a unit of the table: nothing happens
  EXPECT_EQ(outside, 5);
  EXPECT_EQ(console,
            "\nTrying to open file in.txt...OK.\nOpened File Unit:1001\n"
            "\nTrying to open file out1.txt...OK.  File Unit:1002\n"
            "...Closed File Unit:1001\n"
            "\nTrying to open file out2.txt...OK.  File Unit:1001\n"
            "\nTrying to open file out3.txt...OK.  File Unit:1003\n");
}

TEST_F(Units, MissingInputPromptsForAnotherName) {
  std::ofstream("there.txt", std::ios::binary) << "x\n";
  // Enter alone retries the same name; then a better name is typed.
  console_script_input("\nthere.txt\n");
  EXPECT_EQ(open_unit(FileRole::input, "data//gone.txt"), 1001);
  EXPECT_EQ(console,
            "\nTrying to open file data/gone.txt...\nCHECK 0008 - \"data/gone.txt\" cannot be found\n"
            "\nCheck file exists and press enter or enter another file name: "
            "\nNo file name entered.  Trying file again...\n"
            "\nTrying to open file data/gone.txt...\nCHECK 0008 - \"data/gone.txt\" cannot be found\n"
            "\nCheck file exists and press enter or enter another file name: "
            "\nTrying to open file there.txt...OK.\nOpened File Unit:1001\n");
}

TEST_F(Units, OutputAlreadyOpenInThisRunIsClosedOnYes) {
  std::ofstream("same.txt", std::ios::binary) << "x\n";
  console_script_input("y\n");
  int in = open_unit(FileRole::input, "same.txt");
  EXPECT_NE(unit_stream(in), nullptr);
  EXPECT_EQ(open_unit(FileRole::output, "./same.txt"), 1002);
  EXPECT_EQ(unit_stream(in), nullptr);  // closed, though its entry stays taken
  EXPECT_NE(console.find("\n./same.txt is already open, close it? OK.  File Unit:1002\n"),
            std::string::npos);
  console_script_input("n\n");  // anything else asks for another name, which never comes
  EXPECT_THROW(open_unit(FileRole::output, "same.txt"), ProgramExit);
}

TEST_F(Units, OutputThatCannotBeOpenedEndsWhenNobodyCanAnswer) {
  console_script_input("");
  EXPECT_THROW(open_unit(FileRole::output, "no-such-folder/out.txt"), ProgramExit);
  EXPECT_NE(console.find("Can't Open\n \n Can't open: no-such-folder/out.txt\n"), std::string::npos);
  EXPECT_NE(console.find("ERROR - Cannot open output file: no-such-folder/out.txt\n"),
            std::string::npos);
}

// The names in the working folder.
void put(int unit, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), unit_stream(unit));
}

TEST_F(Units, OutputTakesItsNameOnlyWhenClosed) {
  console_script_input("");
  std::ofstream("out.txt", std::ios::binary) << "earlier\n";
  int unit = open_unit(FileRole::output, "out.txt");
  put(unit, "new\n");
  // Meanwhile the earlier file is intact and the new text waits beside it
  // under a name that is neither an output's nor found by a wildcard.
  EXPECT_EQ(flowpack_test::read_file("out.txt"), "earlier\n");
  std::set<std::string> names = folder_names();
  ASSERT_EQ(names.size(), 2u);
  const std::string temp = *names.begin();
  EXPECT_TRUE(temp.starts_with(".flowpack-") && temp.ends_with(".tmp")) << temp;
  close_unit(unit);
  EXPECT_EQ(flowpack_test::read_file("out.txt"), "new\n");
  EXPECT_EQ(folder_names(), std::set<std::string>{"out.txt"});
}

// Answers are there to be read, but a batch run takes none: no prompt for
// another name, no question, no pause.
TEST_F(Units, BatchRunNeverAsks) {
  console_script_input("there.txt\ny\n\n\n");
  set_dialogue_asks(false);
  EXPECT_THROW(open_unit(FileRole::input, "gone.txt"), ProgramExit);
  EXPECT_EQ(console, "\nTrying to open file gone.txt...\nCHECK 0008 - \"gone.txt\" cannot be found\n"
                     "\nERROR - Cannot open input file: gone.txt\n        " +
                         std::generic_category().message(ENOENT) + "\n");
  console.clear();
  open_unit(FileRole::output, "new.txt");
  EXPECT_THROW(open_unit(FileRole::output, "./new.txt"), ProgramExit);
  EXPECT_EQ(console, "\nTrying to open file new.txt...OK.  File Unit:1001\n"
                     "\nTrying to open file ./new.txt...\nERROR - File already open in this run: "
                     "./new.txt\n");
  std::string unread;
  EXPECT_TRUE(console_read_line(unread));
  EXPECT_EQ(unread, "there.txt");
}

TEST_F(Units, NewOutputAlreadyBeingWrittenIsNoticed) {
  // No file of that name exists yet, only its temporary file.
  console_script_input("n\n");
  open_unit(FileRole::output, "new.txt");
  EXPECT_THROW(open_unit(FileRole::output, "./new.txt"), ProgramExit);
  EXPECT_NE(console.find("\n./new.txt is already open, close it? "), std::string::npos);
  EXPECT_TRUE(folder_names().empty());
}

// Outputs that cannot be replaced are found when they are opened, with the
// dialogue that lets the user mend it; nobody answers here, so the run ends.
TEST_F(Units, OutputThatCannotBeReplacedIsRefusedWhenOpened) {
  std::filesystem::create_directory("folder.txt");
  std::ofstream("read-only.txt", std::ios::binary) << "earlier\n";
  std::filesystem::permissions("read-only.txt", std::filesystem::perms::owner_read);
  std::filesystem::create_directory("read-only-folder");
  std::filesystem::permissions(
      "read-only-folder", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Each name with the system's reason the run reports.
  std::vector<std::pair<std::string, int>> names = {{"folder.txt", EISDIR}};
  // Permissions do not hold the superuser back, and a read-only folder takes
  // new files on Windows: only what the system refuses here is tried.
  auto refused = [](const char* name, const char* mode) {
    std::FILE* stream = std::fopen(name, mode);
    if (stream != nullptr) {
      std::fclose(stream);
    }
    return stream == nullptr;
  };
  if (refused("read-only.txt", "ab")) {
    names.emplace_back("read-only.txt", EACCES);
  }
  if (refused("read-only-folder/probe", "wb")) {
    names.emplace_back("read-only-folder/out.txt", EACCES);
  }
  std::filesystem::remove("read-only-folder/probe");
  for (const auto& [name, error] : names) {
    const std::string reason = "        " + std::generic_category().message(error) + "\n";
    console.clear();
    console_script_input("");
    EXPECT_THROW(open_unit(FileRole::output, name), ProgramExit);
    EXPECT_EQ(console, "\nTrying to open file " + name + "...Can't Open\n \n Can't open: " + name +
                           "\n" + reason +
                           " \n Another application or user maybe using it,\n"
                           "    or the file's folder does not exist.\n"
                           " If so, close the file or create file path.\n\n"
                           "Press Enter to Continue\n"
                           "\nERROR - Cannot open output file: " +
                           name + "\n" + reason + "\nPress Enter to Close\n");
    // A batch run asks nobody: the ERROR with the reason, and the run is over.
    console.clear();
    console_script_input("\n\n");
    set_dialogue_asks(false);
    EXPECT_THROW(open_unit(FileRole::output, name), ProgramExit);
    set_dialogue_asks(true);
    EXPECT_EQ(console, "\nTrying to open file " + name + "...Can't Open\n" +
                           "\nERROR - Cannot open output file: " + name + "\n" + reason);
  }
  EXPECT_EQ(flowpack_test::read_file("read-only.txt"), "earlier\n");
  EXPECT_TRUE(std::filesystem::is_empty("read-only-folder"));
  std::filesystem::permissions("read-only-folder", std::filesystem::perms::owner_all);
  EXPECT_EQ(folder_names(),
            (std::set<std::string>{"folder.txt", "read-only.txt", "read-only-folder"}));
}

}  // namespace
}  // namespace flowpack
