// The workbook of a study read back: the golden case wbnm_study_workbook run
// again, and its workbook's sheets checked against the .csv tables the run
// wrote beside it (tests/check_workbook.py, with python3 and openpyxl).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../run_flowpack.h"

namespace fs = std::filesystem;

namespace {

TEST(StudyWorkbook, SheetsHoldTheNumbersOfTheTables) {
  if (std::string(FLOWPACK_PYTHON_OPENPYXL).empty()) {
    GTEST_SKIP() << "no python3 with openpyxl to read the workbook back";
  }
  const fs::path source = fs::path(FLOWPACK_SOURCE_DIR);
  flowpack_test::TempFolder work;
  for (const auto& entry :
       fs::directory_iterator(source / "tests" / "golden" / "wbnm_study_workbook" / "input")) {
    fs::copy_file(entry.path(), work.path() / entry.path().filename());
  }
  const auto result =
      flowpack_test::run_flowpack(work.path(), {"-b", "-crit", "-xlsx", "*_Meta.out"});
  ASSERT_EQ(result.status, 0) << result.console;
  const std::string command = std::string(FLOWPACK_PYTHON_OPENPYXL) + " '" +
                              (source / "tests" / "check_workbook.py").string() + "' '" +
                              work.path().string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
