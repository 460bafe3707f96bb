#include "readers/reader.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "../console_fixture.h"
#include "readers/error_place.h"
#include "support/line_reader.h"

namespace flowpack {
namespace {

constexpr LimitTexts k_limits{" series.", " values.", " records."};

Series series_of(std::string id, std::initializer_list<float> values) {
  Series series;
  series.id = std::move(id);
  series.values = values;
  series.count = static_cast<std::int32_t>(series.values.size());
  return series;
}

// Keeping each file's own peaks (-crit) must leave the argument's summary
// exactly as it is without them, even where a file's first value is not a
// number: such a value never replaces an earlier file's peak there, but a
// later larger value still does.
TEST(EnterSeriesPeak, FilePeaksLeaveTheArgumentColumnAlone) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (bool keep : {false, true}) {
    HydrographStore store;
    store.current_arg = 1;
    store.keep_file_peaks = keep;
    store.file_count = 1;
    enter_series_peak(store, series_of("A", {1, 5, 2}), k_limits);
    enter_series_peak(store, series_of("B", {-3, -1}), k_limits);
    store.file_peaks.clear();
    store.file_count = 2;
    enter_series_peak(store, series_of("A", {nan, 7, 3}), k_limits);
    enter_series_peak(store, series_of("B", {-4, -2}), k_limits);

    const std::vector<PeakCell>& column = store.argument_peaks[0];
    EXPECT_EQ(column[0].peak, 7.0f) << keep;
    EXPECT_EQ(column[0].file, 2) << keep;
    EXPECT_EQ(column[1].peak, -1.0f) << keep;
    EXPECT_EQ(column[1].file, 1) << keep;
    if (keep) {
      // File 2 alone: its first value stands until a larger one comes, as in
      // a run over that file only; not-a-number is never exceeded.
      ASSERT_EQ(store.file_peaks.size(), 2u);
      EXPECT_TRUE(std::isnan(store.file_peaks[0].peak));
      EXPECT_EQ(store.file_peaks[1].peak, -2.0f);
      EXPECT_EQ(store.file_peaks[1].file, 2);
    } else {
      EXPECT_TRUE(store.file_peaks.empty());
    }
  }
}

// The line under an input error that says where it is.
// What a file does to the peak tables, step by step: a whole series
// entered, or one value offered to a named location, or flow units stated.
struct PeakStep {
  enum Kind { series, value, units } kind;
  std::string name;
  std::vector<float> values;
};

void apply(HydrographStore& store, const PeakStep& step) {
  switch (step.kind) {
    case PeakStep::series: {
      Series series;
      series.id = step.name;
      series.values = step.values;
      series.count = static_cast<std::int32_t>(series.values.size());
      // A series without values reads as 9 at step 1: what an earlier storm
      // of the file left there.
      if (series.values.empty()) {
        series.values = {9.0f};
      }
      enter_series_peak(store, series, k_limits);
      break;
    }
    case PeakStep::value:
      offer_location_peak(store, find_or_add_peak(store, step.name, step.name, k_limits),
                          step.values.front());
      break;
    case PeakStep::units:
      note_flow_units(store, step.name);
      break;
  }
}

std::string cells_text(const std::vector<PeakCell>& cells) {
  std::string text;
  for (const PeakCell& cell : cells) {
    text += std::to_string(cell.peak) + (std::signbit(cell.peak) ? "-" : "+") + "@" +
            std::to_string(cell.file) + " ";
  }
  return text;
}

// Everything the run's tables hold, written out so that two runs compare.
std::string tables_text(const HydrographStore& store) {
  std::string text = store.flow_units + (store.flow_units_differ ? " (differ)\n" : "\n");
  for (const std::string& id : store.peak_locations) {
    text += id + " ";
  }
  for (const auto& column : store.argument_peaks) {
    text += "\n" + cells_text(column);
  }
  return text;
}

// A file converted on a worker thread (a store of its own) and merged in
// its turn must leave the run's tables, and its own peaks with -crit, as
// converting it in the run does: whichever locations the run has already,
// in either argument, whatever its first values are.
TEST(MergeFilePeaks, LeavesTheTablesOfAFileConvertedInTheRun) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  using S = PeakStep;
  // Files of argument 1, then argument 2.
  const std::vector<std::vector<std::vector<PeakStep>>> arguments = {
      {{{S::series, "A", {1, 5, 2}}, {S::series, "B", {-3, -1}}, {S::units, "m3/s", {}}},
       {{S::series, "A", {nan, 7, 3}}, {S::series, "C", {nan, 2}}, {S::series, "B", {}}},
       {{S::series, "C", {4}}, {S::series, "D", {-0.0f, 0.0f}}, {S::series, "C", {6, 1}}},
       {{S::value, "E", {nan}}, {S::value, "E", {2}}, {S::value, "A", {7}}},
       {{S::value, "E", {3}}, {S::series, "D", {0.0f}}, {S::units, "CFS", {}}}},
      {{{S::series, "B", {-99999.0f, -100000.0f}}, {S::value, "A", {nan}}},
       {{S::value, "A", {1}}, {S::series, "F", {}}, {S::value, "E", {-99999.0f}}},
       {{S::series, "B", {2}}, {S::value, "A", {0.5f}}, {S::units, "CFS", {}}}},
  };
  HydrographStore in_run;
  HydrographStore merged;
  std::int32_t file = 0;
  for (std::size_t a = 0; a < arguments.size(); ++a) {
    in_run.current_arg = merged.current_arg = static_cast<std::int32_t>(a + 1);
    for (const auto& steps : arguments[a]) {
      SCOPED_TRACE("file " + std::to_string(file + 1));
      in_run.file_count = ++file;
      in_run.keep_file_peaks = true;
      in_run.file_peaks.clear();
      HydrographStore own_store;
      own_store.merged_later = true;
      own_store.keep_file_peaks = true;
      own_store.current_arg = 1;
      own_store.file_count = file;
      for (const PeakStep& step : steps) {
        apply(in_run, step);
        apply(own_store, step);
      }
      std::vector<PeakCell> own;
      ASSERT_TRUE(merge_file_peaks(merged, own_store, own));
      // Cells without a value at the end are as good as none.
      while (!in_run.file_peaks.empty() && in_run.file_peaks.back().file == 0) {
        in_run.file_peaks.pop_back();
      }
      EXPECT_EQ(cells_text(in_run.file_peaks), cells_text(own));
      EXPECT_EQ(tables_text(in_run), tables_text(merged));
    }
  }
}

// Past the limit of locations only together with the run's: the file is
// then converted in the run, where the limit ends it at the right place.
TEST(MergeFilePeaks, RefusesAFileThatTakesTheRunPastTheLimitOfLocations) {
  HydrographStore run;
  run.current_arg = 1;
  for (std::int32_t k = 0; k < k_max_peaks - 1; ++k) {
    find_or_add_peak(run, "L" + std::to_string(k), "L" + std::to_string(k), k_limits);
  }
  HydrographStore own_store;
  own_store.merged_later = true;
  own_store.current_arg = 1;
  own_store.file_count = 1;
  apply(own_store, {PeakStep::series, "L0", {1}});
  apply(own_store, {PeakStep::series, "new", {1}});
  std::vector<PeakCell> own;
  ASSERT_TRUE(merge_file_peaks(run, own_store, own));
  apply(own_store, {PeakStep::series, "newer", {1}});
  const std::string before = tables_text(run);
  EXPECT_FALSE(merge_file_peaks(run, own_store, own));
  EXPECT_EQ(tables_text(run), before);
}

TEST(ErrorPlace, NamesTheFileTheLineAndItsText) {
  const std::string long_text = "1" + std::string(98, ' ') + "23456";
  const std::string exact = long_text.substr(0, 100);
  const struct {
    std::string_view file;
    long line;
    const char* text;  // nullptr: the text is not at hand
    std::string place;
  } cases[] = {
      {"Q100_Meta.out", 34, "     10.0    0.83  x.42   ",
       "   Q100_Meta.out, line 34: \"     10.0    0.83  x.42\"\n"},
      // Cut after 100 characters, however long the line.
      {"a.q", 7, long_text.c_str(), "   a.q, line 7: \"" + exact + "...\"\n"},
      {"a.q", 7, exact.c_str(), "   a.q, line 7: \"" + exact + "\"\n"},
      {"dir/a.q", 3, "", "   dir/a.q, line 3: \"\"\n"},
      {"a.q", 12, nullptr, "   a.q, line 12\n"},    // a line past the one read last
      {"storm.int", 0, nullptr, "   storm.int\n"},  // the file as a whole (binary)
      {"", 5, "x", ""},                             // no file name, no place
  };
  for (const auto& c : cases) {
    std::string_view text = c.text == nullptr ? std::string_view{} : c.text;
    EXPECT_EQ(error_place(c.file, c.line, c.text == nullptr ? nullptr : &text), c.place)
        << c.file << " " << c.line;
  }
}

class InputError : public flowpack_test::ConsoleTest {};

TEST_F(InputError, TheMessageKeepsItsTextAndGetsThePlaceBelow) {
  LineReader lines(std::string_view("title\n  1.0  x.5\n"));
  lines.set_name("in.txt");
  std::string_view line;
  lines.next(line);
  lines.next(line);
  EXPECT_EQ(flowpack_test::run_to_end([&] { read_error(lines); }), 1);
  EXPECT_EQ(console.substr(0, console.find("\nPress Enter")),
            "ERROR - Reading input file at line           2\n"
            "   in.txt, line 2: \"  1.0  x.5\"\n");
  console.clear();
  EXPECT_EQ(flowpack_test::run_to_end([&] { expected_after_line(lines, 1, "A value line"); }), 1);
  EXPECT_EQ(console.substr(0, console.find("\nPress Enter")),
            "\nERROR - A value line expected after line 1\n   in.txt, line 1\n");
}

}  // namespace
}  // namespace flowpack
