#include "support/units.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../run_flowpack.h"
#include "support/console.h"

namespace flowpack {
namespace {

class Units : public ::testing::Test {
 protected:
  void SetUp() override {
    console_capture(&console);
    INITUNITS(1000);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(tmp.path());
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    INITUNITS(1000);
    console_capture(nullptr);
    console_use_stdin();
  }
  std::string console;
  flowpack_test::TempFolder tmp;

 private:
  std::filesystem::path old_;
};

TEST_F(Units, LowestFreeUnitFirst) {
  console_script_input("");
  std::ofstream("in.txt") << "x\n";
  int a = OPENFREE(OpenKind::input, "  in.txt ");
  int b = OPENFREE(OpenKind::output, "out1.txt");
  EXPECT_EQ(a, 1001);
  EXPECT_EQ(b, 1002);
  CLOSER(a);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(OPENFREE(OpenKind::output, "out2.txt"), 1001);
  EXPECT_EQ(OPENFREE(OpenKind::output, "out3.txt"), 1003);
  int outside = 5;
  CLOSER(outside);  // not a unit of the table: nothing happens
  EXPECT_EQ(outside, 5);
  EXPECT_EQ(console,
            "\nTrying to open file in.txt...OK.\nOpened File Unit:1001\n"
            "\nTrying to open file out1.txt...OK.  File Unit:1002\n"
            "...Closed File Unit:1001\n"
            "\nTrying to open file out2.txt...OK.  File Unit:1001\n"
            "\nTrying to open file out3.txt...OK.  File Unit:1003\n");
}

TEST_F(Units, MissingInputPromptsForAnotherName) {
  std::ofstream("there.txt") << "x\n";
  // Enter alone retries the same name; then a better name is typed.
  console_script_input("\nthere.txt\n");
  EXPECT_EQ(OPENFREE(OpenKind::input, "data//gone.txt"), 1001);
  EXPECT_EQ(console,
            "\nTrying to open file data/gone.txt...\nCHECK 0008 - \"data/gone.txt\" cannot be found\n"
            "\nCheck file exists and press enter or enter another file name: "
            "\nNo file name entered.  Trying file again...\n"
            "\nTrying to open file data/gone.txt...\nCHECK 0008 - \"data/gone.txt\" cannot be found\n"
            "\nCheck file exists and press enter or enter another file name: "
            "\nTrying to open file there.txt...OK.\nOpened File Unit:1001\n");
}

TEST_F(Units, OutputAlreadyOpenInThisRunIsClosedOnYes) {
  std::ofstream("same.txt") << "x\n";
  console_script_input("y\n");
  int in = OPENFREE(OpenKind::input, "same.txt");
  EXPECT_NE(unit_stream(in), nullptr);
  EXPECT_EQ(OPENFREE(OpenKind::output, "./same.txt"), 1002);
  EXPECT_EQ(unit_stream(in), nullptr);  // closed, though its entry stays taken
  EXPECT_NE(console.find("\n./same.txt is already open, close it? OK.  File Unit:1002\n"),
            std::string::npos);
  console_script_input("n\n");  // anything else asks for another name, which never comes
  EXPECT_THROW(OPENFREE(OpenKind::output, "same.txt"), ProgramExit);
}

TEST_F(Units, OutputThatCannotBeOpenedEndsWhenNobodyCanAnswer) {
  console_script_input("");
  EXPECT_THROW(OPENFREE(OpenKind::output, "no-such-folder/out.txt"), ProgramExit);
  EXPECT_NE(console.find("Can't Open\n \n Can't open: no-such-folder/out.txt\n"), std::string::npos);
  EXPECT_NE(console.find("ERROR - Cannot open output file: no-such-folder/out.txt\n"),
            std::string::npos);
}

}  // namespace
}  // namespace flowpack
