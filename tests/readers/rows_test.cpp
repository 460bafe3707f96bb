/*
 * Tests the reader for blocks of numbers laid out in rows. A title line names each block, values
 * run on across rows, and a blank or text line ends a block. The cases check titles, values, step
 * times, one very long line, a title taken from the file name, and refusals at the size limits. A
 * case with no expected names stands for text with no block at all, and only the nothing_of_kind
 * message is checked for it. No run here produces peaks.
 */
#include "readers/rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_harness.h"

namespace flowpack {
namespace {

using flowpack_test::run_reader;
using flowpack_test::values_of;

// Only the format is set; no step or date option is needed, because values stand at steps 1, 2, 3
// and so on.
RunOptions rows_options() {
  RunOptions options;
  options.input_format = FileKind::rows;
  return options;
}

TEST(RowsReader, TitlesAndRows) {
  const struct {
    const char* label;
    std::string text;
    std::vector<std::string> names;
    std::vector<std::vector<float>> values;
  } cases[] = {
      {"values run on from row to row; a blank line ends a block",
       "Inflow A\n1 2 3\n4 5\n\nInflow B\n7,8\n",
       {"Inflow A", "Inflow B"},
       {{1, 2, 3, 4, 5}, {7, 8}}},
      {"without a title the first row names the block", "10 20\n30\n", {"10 20"}, {{10, 20, 30}}},
      {"a line of blanks and tabs is no title; tabs leave the title, leading blanks stay",
       " \t \n  In\tflow\n1\t2\n", {"  Inflow"}, {{1, 2}}},
      {"a text line ends a block and titles the next",
       "A\n1 2\nSecond block\n3\n", {"A", "Second block"}, {{1, 2}, {3}}},
      {"a comment after the numbers is passed over; text after them ends the block",
       "A\n1 2 ! peak\n3 # late\n4 x\n5\n", {"A", "4 x"}, {{1, 2, 3}, {5}}},
      {"an empty field between commas keeps the cleared 0", "A\n1,,3\n", {"A"}, {{1, 0, 3}}},
      {"a row that is the last line, without a line break, is kept", "A\n1\n\nB\n-1.5e1 .5",
       {"A", "B"}, {{1}, {-15, 0.5f}}},
      {"a title but no rows", "Only a title\n\n", {}, {}},
      {"a first row must start like a number", "A\n+1 2\n", {}, {}},
  };
  for (const auto& c : cases) {
    auto outcome = run_reader(read_rows, c.text, rows_options());
    // An empty name list means the reader should find nothing to convert. The exit status is not
    // checked for these cases.
    if (c.names.empty()) {
      EXPECT_EQ(outcome.nothing_of_kind, "block of numbers in rows: no line starting with a number")
          << c.label;
      continue;
    }
    ASSERT_EQ(outcome.exit_status, -1) << c.label << "\n" << outcome.console;
    const HydrographStore& store = outcome.store;
    ASSERT_EQ(store.series_count, static_cast<std::int32_t>(c.names.size())) << c.label;
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      auto n = static_cast<std::int32_t>(i + 1);
      EXPECT_EQ(store.at(n).id, c.names[i]) << c.label;
      EXPECT_EQ(values_of(store, n), c.values[i]) << c.label << " series " << n;
      // No times in the file: the values stand at steps 1, 2, 3, ...
      EXPECT_EQ(store.at(n).first_time, 1.0f) << c.label;
      // With steps starting at 1, the last time equals the value count: five values end at 5.
      EXPECT_EQ(store.at(n).last_time, static_cast<float>(c.values[i].size())) << c.label;
    }
    // This format never yields a peak record in these cases.
    EXPECT_EQ(store.peaks.count(), 0) << c.label;
  }
}

TEST(RowsReader, ALineOfThousandsOfValuesIsReadWhole) {
  // 2000 values on one line of about 13,000 characters, as a spreadsheet
  // exports a long series: none may be lost or cut in the middle.
  std::string row;
  std::vector<float> expected;
  // Each value is j plus one half, which a float holds exactly, so the exact comparison at the end
  // is sound. The longest cell, "2000.5 ", is seven characters.
  for (int j = 1; j <= 2000; ++j) {
    row += std::to_string(j) + ".5 ";
    expected.push_back(static_cast<float>(j) + 0.5f);
  }
  auto outcome = run_reader(read_rows, "Long inflow\n" + row + "\n", rows_options());
  ASSERT_EQ(outcome.exit_status, -1) << outcome.console;
  ASSERT_EQ(outcome.store.series_count, 1);
  EXPECT_EQ(values_of(outcome.store, 1), expected);
}

TEST(RowsReader, ABlankTitleGivesTheFileName) {
  // The only line is a row whose 101 leading blanks leave a title of blanks only. Its values 1 2
  // and the 3 on the next line form one block.
  const std::string text = std::string(101, ' ') + "1 2\n3\n";
  // The file name is passed so the blank title can fall back to it. The id keeps only the stem,
  // "flows".
  auto outcome = run_reader(read_rows, text, rows_options(), {}, "flows.txt");
  ASSERT_EQ(outcome.exit_status, -1) << outcome.console;
  ASSERT_EQ(outcome.store.series_count, 1);
  EXPECT_EQ(outcome.store.at(1).id, "flows");
  EXPECT_EQ(values_of(outcome.store, 1), (std::vector<float>{1, 2, 3}));
  // The console line is printed with the blank title, which leaves nothing between "for" and the
  // line break.
  EXPECT_EQ(outcome.console, "Extracting row data for \n");
}

TEST(RowsReader, RefusesWhatItCannotConvert) {
  std::string many_blocks;
  // The loop runs from 0 to 10000 inclusive, giving 10001 one-value blocks, one past the limit.
  for (int b = 0; b <= 10000; ++b) {
    many_blocks += "Block\n1\n";
  }
  std::string long_block = "Long\n";
  // There are 101 rows of 100 values, 10100 in all. Because values run on from row to row, they
  // all land in one series over its 10000 limit.
  for (int row = 0; row < 101; ++row) {
    for (int j = 0; j < 100; ++j) {
      long_block += "1 ";
    }
    long_block += '\n';
  }
  const struct {
    const char* label;
    std::string text;
    std::string message;
  } cases[] = {
      {"a row of number characters that is no number", "A\n1 2\n3 - 4\n",
       "ERROR - Reading input file at line           3\n"},
      {"more values than a series holds", long_block,
       "\nERROR - Exceeded maximum number of 10000 points in a row block time-series.\n"},
      {"more blocks than the store holds", many_blocks,
       "\nERROR - Exceeded maximum number of 10000 row block time-series allowed.\n"},
  };
  for (const auto& c : cases) {
    auto outcome = run_reader(read_rows, c.text, rows_options());
    EXPECT_EQ(outcome.exit_status, 1) << c.label;
    // Here every expected message is in the console, so nothing_of_kind is not searched.
    EXPECT_NE(outcome.console.find(c.message), std::string::npos)
        << c.label << "\n" << outcome.console;
  }
}

}  // namespace
}  // namespace flowpack
