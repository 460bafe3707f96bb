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
    EXPECT_EQ(column[0].q, 7.0f) << keep;
    EXPECT_EQ(column[0].file, 2) << keep;
    EXPECT_EQ(column[1].q, -1.0f) << keep;
    EXPECT_EQ(column[1].file, 1) << keep;
    if (keep) {
      // File 2 alone: its first value stands until a larger one comes, as in
      // a run over that file only; not-a-number is never exceeded.
      ASSERT_EQ(store.file_peaks.size(), 2u);
      EXPECT_TRUE(std::isnan(store.file_peaks[0].q));
      EXPECT_EQ(store.file_peaks[1].q, -2.0f);
      EXPECT_EQ(store.file_peaks[1].file, 2);
    } else {
      EXPECT_TRUE(store.file_peaks.empty());
    }
  }
}

// The line under an input error that says where it is.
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
