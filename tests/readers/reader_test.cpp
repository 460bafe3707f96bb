#include "readers/reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "../console_fixture.h"
#include "readers/error_place.h"
#include "store/file_peaks.h"
#include "store/hydrograph_store.h"
#include "support/line_reader.h"
#include "support/text.h"

namespace flowpack {
namespace {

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

// A series' peak is entered at one call a series; the offer must come out
// as offering each value in turn leaves it: the first value, the largest
// number, the first of equal largest ones (0 against -0), NaNs passed over,
// and a 0 for values never written.
TEST(SeriesPeak, EntersWhatOfferingEveryValueInTurnWould) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    std::vector<float> values;
    std::int32_t count;  // the series' count; past the values they read as 0
    const char* what;
  } cases[] = {
      {{1.5f, 3.0f, 2.0f}, 3, "plain"},
      {{nan, 2.0f, nan, 7.0f}, 4, "NaN first and between"},
      {{nan, nan}, 2, "no number"},
      {{-0.0f, 0.0f, -1.0f}, 3, "-0 before 0"},
      {{0.0f, -0.0f}, 2, "0 before -0"},
      {{-3.0f, -2.0f}, 4, "values never written"},
      {{}, 2, "none written"},
      {{4.0f, 9.0f, 1.0f}, 2, "values past the count"},
  };
  for (const auto& c : cases) {
    for (const float before : {nan, -5.0f, 0.0f, 8.0f}) {
      HydrographStore store;
      store.peaks.storm = 1;
      const LimitTexts limits{"", "", "", false};
      Series& series = start_series(store, "Loc", limits);
      series.values = c.values;
      series.count = c.count;
      const std::int32_t k = find_or_add_peak(store, "Loc", same_text_key("Loc"), limits);
      // A value offered before, as a storm with two blocks of the location offers.
      if (before == before) {
        offer_location_peak(store, k, before);
      }
      OfferedPeak expected = offered_peak(store.peaks, k);
      enter_series_peak(store, series, limits);
      if (!expected.offered) {
        expected.offered = true;
        expected.whole_series = true;
        expected.first = series.value(1);
      }
      const std::size_t written = std::min(c.values.size(), static_cast<std::size_t>(c.count));
      for (std::size_t j = 0; j < written; ++j) {
        note_offer(expected, c.values[j]);
      }
      if (written < static_cast<std::size_t>(c.count)) {
        note_offer(expected, 0.0f);
      }
      const OfferedPeak& got = offered_peak(store.peaks, k);
      SCOPED_TRACE(std::string(c.what) + ", offered before " + std::to_string(before));
      EXPECT_EQ(got.has_own, expected.has_own);
      EXPECT_EQ(got.has_largest, expected.has_largest);
      EXPECT_EQ(std::memcmp(&got.own_first, &expected.own_first, sizeof(float)), 0);
      EXPECT_EQ(std::memcmp(&got.largest, &expected.largest, sizeof(float)), 0);
      EXPECT_EQ(std::memcmp(&got.first, &expected.first, sizeof(float)), 0);
    }
  }
}

}  // namespace
}  // namespace flowpack
