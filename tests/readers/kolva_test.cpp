#include "readers/kolva.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unordered_map>
#include <string>
#include <vector>

#include "reader_harness.h"

namespace flowpack {
namespace {

using flowpack_test::run_reader;
using flowpack_test::values_of;

RunOptions kolva_options() {
  RunOptions options;
  options.input_format = FileKind::kolva;
  return options;
}

// The lines of n numbers in fields of 10 characters, eight a line.
std::string field_lines(const std::vector<float>& numbers) {
  std::string text;
  char field[32];
  for (std::size_t j = 0; j < numbers.size(); ++j) {
    std::snprintf(field, sizeof field, "%10.3f", static_cast<double>(numbers[j]));
    text += field;
    if (j % 8 == 7 || j + 1 == numbers.size()) {
      text += '\n';
    }
  }
  return text;
}

TEST(KolvaReader, HeaderLinesAndSeriesNames) {
  const std::string two_values = "       0.0       1.0\n       5.0       6.0\n";
  const struct {
    const char* header;
    const char* name;  // "" when the line is no header
  } cases[] = {
      {"QT      12    2", "QT00012"},
      {"ht   GATE1    2", "HTGATE1"},  // the type in any case
      {"RF            2", "RF00000"},  // an empty name reads as 0
      {"QT   -3       2", "QT-3"},     // negative numbers are not padded
      {"HQ    1 2     2", "HQ00012"},  // blanks inside the number close up
      {"QH     +5     2", "QH+5"},     // starts like no number: kept as written
      {"HTR  GATE1    2", ""},  // an R after the type
      {"QTr  GATE1    2", ""},
      {"XY   GATE1    2", ""},
      {"Q", ""},
  };
  for (const auto& c : cases) {
    auto outcome = run_reader(read_kolva, std::string(c.header) + "\n" + two_values,
                              kolva_options());
    if (*c.name == '\0') {
      EXPECT_EQ(outcome.nothing_of_kind,
                "KOLVA block: no line starting with QT, HT, HQ, QH or RF")
          << c.header;
      continue;
    }
    ASSERT_EQ(outcome.exit_status, -1) << c.header << "\n" << outcome.console;
    ASSERT_EQ(outcome.store.series_count, 1) << c.header;
    EXPECT_EQ(outcome.store.at(1).id, c.name) << c.header;
    EXPECT_EQ(outcome.console, "Extracting KOLVA data for " + std::string(c.name) +
                                   " [2 values]\n...Finished Extracting Data\n")
        << c.header;
  }
}

TEST(KolvaReader, EveryBlockKeepsItsOwnTimes) {
  std::vector<float> hours(25);
  std::vector<float> flows(25);
  for (int j = 0; j < 25; ++j) {
    hours[static_cast<std::size_t>(j)] = 0.25f * static_cast<float>(j);
    flows[static_cast<std::size_t>(j)] = static_cast<float>(j % 7);
  }
  const std::string text = "! boundaries of the creek model\n"
                           "QT      12   25\n" + field_lines(hours) + field_lines(flows) +
                           "comment lines between blocks are passed over\n"
                           "HT   GATE1    3\n"
                           "       0.0       1.5       3.0\n"
                           "      1.25                1.75\n";  // a blank field is 0
  auto outcome = run_reader(read_kolva, text, kolva_options());
  ASSERT_EQ(outcome.exit_status, -1) << outcome.console;
  const HydrographStore& store = outcome.store;
  ASSERT_EQ(store.series_count, 2);
  EXPECT_EQ(store.at(1).hours, hours);  // 25 values on 4 lines of times (8, 8, 8, 1)
  EXPECT_EQ(values_of(store, 1), flows);
  EXPECT_EQ(store.at(1).first_time, 0.0f);
  EXPECT_EQ(store.at(1).last_time, 360.0f);  // minutes
  EXPECT_EQ(store.at(2).hours, (std::vector<float>{0.0f, 1.5f, 3.0f}));
  EXPECT_EQ(values_of(store, 2), (std::vector<float>{1.25f, 0.0f, 1.75f}));
  EXPECT_EQ(store.at(2).first_time, 0.0f);
  EXPECT_EQ(store.at(2).last_time, 180.0f);
}

TEST(KolvaReader, BlocksOfOneNameShareTheirPeakRecord) {
  const std::string text = "QT   INFL1    2\n       0.0       0.5\n      -4.0      -6.0\n"
                           "QT   inFL2    2\n       0.0       0.5\n       1.0       2.0\n"
                           "QT   INFL1    2\n       0.0       0.5\n      -5.0      -3.0\n";
  auto outcome = run_reader(read_kolva, text, kolva_options());
  ASSERT_EQ(outcome.exit_status, -1) << outcome.console;
  EXPECT_EQ(outcome.store.series_count, 3);
  const FilePeaks& peaks = outcome.store.peaks;
  ASSERT_EQ(peaks.count(), 2);
  // Every flow lies far above the empty cell, so the record must start from
  // the first value to come out below zero.
  EXPECT_EQ(peaks.locations[0], "QTINFL1");
  EXPECT_EQ(lone_file_peak(peaks, 1, 1).peak, -3.0f);
  EXPECT_EQ(lone_file_peak(peaks, 1, 1).file, 1);
  EXPECT_EQ(lone_file_peak(peaks, 1, 2).peak, 2.0f);
}

TEST(KolvaReader, RefusesWhatItCannotConvert) {
  std::string many_blocks;
  for (int b = 0; b <= 10000; ++b) {
    many_blocks += "QT   INFL1    1\n       0.0\n       1.0\n";
  }
  const std::string ten = "QT   INFL1   10\n";  // two lines of times, two of values
  const struct {
    const char* label;
    std::string text;
    std::string message;
  } cases[] = {
      {"a name that starts like a number", "QT   1A       2\n       0.0       1.0\n",
       "ERROR - Reading input file at line           1\n"},
      // A line follows each header: a header on the last line starts no block.
      {"a count with a decimal point", "QT   INFL1  2.5\n\n",
       "ERROR - Reading input file at line           1\n"},
      {"no values", "\nQT   INFL1     \n\n",
       "\nERROR - KOLVA block QTINFL1 at line 2 gives 0 values; at least 1 expected\n"},
      // A bad field is reported at its own line, the first of two here; a
      // file cut short at the line where the block should have ended.
      {"a time that is no number", ten + "       0.0       abc\n\n\n\n",
       "ERROR - Reading input file at line           2\n"},
      {"a value that is no number", ten + "\n\n       1.0      1..5\n\n",
       "ERROR - Reading input file at line           4\n"},
      {"a file cut short inside the values", ten + "\n\n       1.0\n",
       "ERROR - Reading input file at line           5\n"},
      {"more values than a series holds", "QT   INFL110001\n\n",
       "\nERROR - Exceeded maximum number of 10000 points in a KOLVA FF time-series.\n"},
      {"more blocks than the store holds", many_blocks,
       "\nERROR - Exceeded maximum number of 10000 KOLVA FF blocks in one file allowed.\n"},
  };
  for (const auto& c : cases) {
    auto outcome = run_reader(read_kolva, c.text, kolva_options());
    EXPECT_EQ(outcome.exit_status, 1) << c.label;
    EXPECT_NE(outcome.console.find(c.message), std::string::npos)
        << c.label << "\n" << outcome.console;
  }
  // A header on the file's last line starts no block, with or without a
  // line break after it: nothing follows that could be its values.
  for (const char* last : {"HT   GATE1    2", "HT   GATE1    2\n"}) {
    auto outcome = run_reader(read_kolva,
                              std::string("QT   INFL1    2\n       0.0\n       1.0\n") + last,
                              kolva_options());
    EXPECT_EQ(outcome.exit_status, -1) << outcome.console;  // the reader returned
    EXPECT_EQ(outcome.store.series_count, 1);
  }
}

// The limit counts the locations of the files the file is read among.
TEST(KolvaReader, PeakTableLimitHasItsOwnWording) {
  std::unordered_map<std::string, std::int32_t> run_locations;
  for (int k = 1; k <= k_max_peaks; ++k) {
    run_locations.emplace("L" + std::to_string(k), k);
  }
  HydrographStore earlier;
  earlier.peaks.room = LocationRoom{&run_locations, k_max_peaks, false};
  auto outcome = run_reader(read_kolva, "QT   INFL1    1\n       0.0\n       1.0\n",
                            kolva_options(), std::move(earlier));
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_NE(outcome.console.find(
                "\nERROR - Exceeded maximum number of 10000 KOLVA FF time-series allowed.\n"),
            std::string::npos)
      << outcome.console;
}

}  // namespace
}  // namespace flowpack
