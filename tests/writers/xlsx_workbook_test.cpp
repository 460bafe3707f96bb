/*
 * Checks the workbook writer. sheet_name must fit a wished name to Excel's rules and avoid the
 * names already used. write_workbook must cut a table past its row limit and report what it kept,
 * and must fail on a path whose folder is missing. The read-back runs only when the build names a
 * python3 with openpyxl.
 */
#include "writers/xlsx_workbook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../run_flowpack.h"

namespace fs = std::filesystem;

namespace flowpack {
namespace {

// All rows share one used list, so the second long key gets " (2)" because the first result was
// recorded. The base is cut to 27 so the name still fits 31 characters.
TEST(XlsxWorkbook, SheetNamesExcelAccepts) {
  std::vector<std::string> used{"History"};
  const std::string long_key(40, 'k');
  const struct {
    std::string wished;
    std::string name;
  } cases[] = {
      {"Q1p_Meta", "Q1p_Meta"},
      {"q1P_meta", "q1P_meta (2)"},  // Excel ignores letter case
      {"a[b]c:d*e?f/g\\h", "a_b_c_d_e_f_g_h"},
      {long_key, std::string(31, 'k')},
      {long_key, std::string(27, 'k') + " (2)"},
      {"'quoted'", "quoted"},
      {"", "Sheet"},
      {"history", "history (2)"},
      // 30 letters and a 2-byte character: cut by characters, not bytes.
      {std::string(30, 'x') + "\xC3\xA9" + "tail", std::string(30, 'x') + "\xC3\xA9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sheet_name(c.wished, used), c.name) << c.wished;
  }
}

// Row r reads "L<r>" and "<r>.500", so row 3 comes back as L3 and 3.5.
ResultTable numbered_rows(std::size_t rows) {
  ResultTable table;
  table.title = "Peaks";
  table.columns = {{"ID", CellKind::text, "a location"}, {"Peak", CellKind::number, "a peak"}};
  for (std::size_t r = 0; r < rows; ++r) {
    table.add("L" + std::to_string(r));
    table.add(std::to_string(r) + ".500");
  }
  return table;
}

TEST(XlsxWorkbook, TablePastTheRowLimitKeepsWhatFitsAndSaysSo) {
  flowpack_test::TempFolder folder;
  const fs::path path = folder.path() / "cut.xlsx";
  Workbook book;
  book.sheets.push_back({numbered_rows(10), "flowpack_peaks.csv", true});
  book.sheets.push_back({numbered_rows(3), "", false});
  const WorkbookResult result = write_workbook(path.string(), book, 6);
  ASSERT_TRUE(result.written) << result.reason;
  // A note, the headings and four rows fill the six; the short table fits.
  ASSERT_EQ(result.cut.size(), 1u);
  EXPECT_EQ(result.cut[0].sheet, "Peaks");
  EXPECT_EQ(result.cut[0].kept, 4u);
  EXPECT_EQ(result.cut[0].rows, 10u);
  EXPECT_EQ(result.cut[0].whole_in, "flowpack_peaks.csv");
  // An empty command means nothing can read the workbook back.
  if (std::string(FLOWPACK_PYTHON_OPENPYXL).empty()) {
    GTEST_SKIP() << "no python3 with openpyxl to read the workbook back";
  }
  // The second table must get "Peaks (2)", an About sheet follows, and panes freeze below the note
  // and the headings at A3.
  const std::string script =
      "import openpyxl,sys\n"
      "b=openpyxl.load_workbook(sys.argv[1])\n"
      "rows=[list(r) for r in b['Peaks'].iter_rows(values_only=True)]\n"
      "assert b.sheetnames==['Peaks','Peaks (2)','About'], b.sheetnames\n"
      "assert rows[0][0].startswith('This sheet holds the first 4 of 10 rows'), rows[0]\n"
      "assert 'flowpack_peaks.csv holds them all' in rows[0][0], rows[0]\n"
      "assert rows[1]==['ID','Peak'] and rows[2]==['L0',0.5] and rows[5]==['L3',3.5], rows\n"
      "assert len(rows)==6 and b['Peaks'].freeze_panes=='A3', b['Peaks'].freeze_panes\n";
  flowpack_test::write_file(folder.path() / "check.py", script);
  const std::string command = std::string(FLOWPACK_PYTHON_OPENPYXL) + " '" +
                              (folder.path() / "check.py").string() + "' '" + path.string() + "'";
  // A failed assert makes Python exit nonzero, which fails this check.
  EXPECT_EQ(std::system(command.c_str()), 0);
}

// The folder "missing" is never created, so the write must fail with a reason and leave no file.
TEST(XlsxWorkbook, UnwritablePathGivesTheReasonAndLeavesNothing) {
  flowpack_test::TempFolder folder;
  const fs::path path = folder.path() / "missing" / "study.xlsx";
  Workbook book;
  book.sheets.push_back({numbered_rows(2), "", true});
  const WorkbookResult result = write_workbook(path.string(), book);
  EXPECT_FALSE(result.written);
  EXPECT_NE(result.reason, "");
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace flowpack
