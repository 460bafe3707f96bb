#include "support/free_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <span>
#include <limits>
#include <string>
#include <vector>

namespace flowpack {
namespace {

constexpr float k_unchanged = -7.0f;  // what a target holds before the read

struct RealsCase {
  const char* text;
  int count;
  ListStatus status;
  std::vector<float> expected;  // the targets afterwards
};

TEST(FreeFormat, ReadsRealsByListRules) {
  const RealsCase cases[] = {
      {"1 2 3", 3, ListStatus::ok, {1, 2, 3}},
      {"  1.5,2.5 , 3", 3, ListStatus::ok, {1.5f, 2.5f, 3}},
      {"1\t2\t3", 3, ListStatus::ok, {1, 2, 3}},              // a tab separates like a blank
      {"1,,3", 3, ListStatus::ok, {1, k_unchanged, 3}},       // empty field leaves the target
      {",2,3", 3, ListStatus::ok, {k_unchanged, 2, 3}},       // so does a leading comma
      {"1 , , 3", 3, ListStatus::ok, {1, k_unchanged, 3}},
      {"3*2.5", 3, ListStatus::ok, {2.5f, 2.5f, 2.5f}},
      {"2* 9", 3, ListStatus::ok, {k_unchanged, k_unchanged, 9}},
      {"1 2 / 4", 3, ListStatus::ok, {1, 2, k_unchanged}},    // a slash ends the list
      {"1 2 3 4 5", 3, ListStatus::ok, {1, 2, 3}},            // later fields are ignored
      {"1 2 abc", 2, ListStatus::ok, {1, 2}},
      {"1,2,", 3, ListStatus::short_line, {1, 2, k_unchanged}},  // a trailing comma is no null
      {"1 2", 3, ListStatus::short_line, {1, 2, k_unchanged}},
      {"", 1, ListStatus::short_line, {k_unchanged}},
      {"1 x 3", 3, ListStatus::bad_value, {1, k_unchanged, k_unchanged}},
      {"'1' 2", 2, ListStatus::bad_value, {k_unchanged, k_unchanged}},
      {"1.5d3 1.5D-1 2q2", 3, ListStatus::ok, {1500, 0.15f, 200}},
      {"1.5+3 1-2 +4. .5 5.", 5, ListStatus::ok, {1500, 0.01f, 4, 0.5f, 5}},
      {"1e 2", 2, ListStatus::bad_value, {k_unchanged, k_unchanged}},
      {"1.2.3", 1, ListStatus::bad_value, {k_unchanged}},
  };
  for (const auto& c : cases) {
    std::vector<float> values(static_cast<std::size_t>(c.count), k_unchanged);
    EXPECT_EQ(read_reals(c.text, values.data(), c.count), c.status) << c.text;
    EXPECT_EQ(values, c.expected) << c.text;
  }
}

TEST(FreeFormat, SpecialRealValues) {
  float v = 0;
  ASSERT_TRUE(parse_real4("Infinity", v));
  EXPECT_EQ(v, std::numeric_limits<float>::infinity());
  ASSERT_TRUE(parse_real4("-inf", v));
  EXPECT_EQ(v, -std::numeric_limits<float>::infinity());
  ASSERT_TRUE(parse_real4("NaN", v));
  EXPECT_TRUE(std::isnan(v));
  ASSERT_TRUE(parse_real4("1e39", v));  // too large for 4 bytes
  EXPECT_EQ(v, std::numeric_limits<float>::infinity());
  ASSERT_TRUE(parse_real4("-1d400", v));
  EXPECT_EQ(v, -std::numeric_limits<float>::infinity());
  ASSERT_TRUE(parse_real4("1e-60", v));
  EXPECT_EQ(v, 0.0f);
  // Rounded once, straight to the 4-byte real: this text lies just above the
  // half-way point between two floats, and rounding through a double first
  // would land on the half-way point and round down.
  ASSERT_TRUE(parse_real4("1.00000005960464477539062500000001", v));
  EXPECT_EQ(v, std::nextafter(1.0f, 2.0f));
}

TEST(FreeFormat, IntegersRefuseDecimalsAndRange) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t value;
  };
  const Case cases[] = {
      {"42", true, 42},          {"+7", true, 7},      {"-2147483648", true, -2147483648},
      {"2147483648", false, 0},  {"1.0", false, 0},    {"1e2", false, 0},
      {"12abc", false, 0},       {"", false, 0},       {"+-1", false, 0},
  };
  for (const auto& c : cases) {
    std::int32_t v = 0;
    EXPECT_EQ(parse_int4(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(FreeFormat, MixedTargetsAndQuotedText) {
  std::int32_t n = 0;
  float x = 0;
  std::string name;
  const ListTarget targets[] = {int4_target(n), text_target(name), real4_target(x)};
  EXPECT_EQ(read_list("3 'It''s, here' 2.5", targets), ListStatus::ok);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(name, "It's, here");
  EXPECT_EQ(x, 2.5f);
  EXPECT_EQ(read_list("4 word,7", targets), ListStatus::ok);
  EXPECT_EQ(name, "word");
  EXPECT_EQ(read_list("4.5 word 7", targets), ListStatus::bad_value);
}

// Lines of a file, for reads that continue past the end of a line.
class Lines : public LineSource {
 public:
  explicit Lines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  bool next_line(std::string_view& line) override {
    if (next_ >= lines_.size()) {
      return false;
    }
    line = lines_[next_++];
    return true;
  }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

TEST(FreeFormat, ContinuesOnFollowingLinesWhenReadingAFile) {
  float v[5] = {};
  std::vector<ListTarget> targets;
  for (float& x : v) {
    targets.push_back(real4_target(x));
  }
  Lines more({"", "   ", "3 4", "5 6"});
  EXPECT_EQ(read_list("1 2", targets, &more), ListStatus::ok);
  EXPECT_EQ(v[4], 5.0f);  // blank lines passed over, the rest of "5 6" ignored
  Lines none({});
  EXPECT_EQ(read_list("1 2", targets, &none), ListStatus::short_line);
  // A comma that opens the next line still separates the previous value.
  Lines comma({",3,4,5"});
  v[2] = k_unchanged;
  EXPECT_EQ(read_list("1 2", targets, &comma), ListStatus::ok);
  EXPECT_EQ(v[2], 3.0f);
}

}  // namespace
}  // namespace flowpack

namespace flowpack {
namespace {

// Hands out the given lines one by one, as the file does.
class FileLines final : public LineSource {
 public:
  explicit FileLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  bool next_line(std::string_view& line) override {
    if (next_ >= lines_.size()) {
      return false;
    }
    line = lines_[next_++];
    return true;
  }
  std::size_t taken() const { return next_; }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

struct Read {
  ListStatus status;
  std::int32_t step;
  float values[3];
  std::size_t lines_taken;
};

// An integer and three reals, every target starting at 7 so that a target
// left unchanged shows.
template <typename Reader>
Read read_with(Reader reader, const std::vector<std::string>& rows, bool from_file) {
  Read r{ListStatus::ok, 7, {7.0f, 7.0f, 7.0f}, 0};
  const ListTarget targets[] = {int4_target(r.step), real4_target(r.values[0]),
                                real4_target(r.values[1]), real4_target(r.values[2])};
  FileLines more({rows.begin() + 1, rows.end()});
  r.status = reader(rows[0], std::span<const ListTarget>(targets), from_file ? &more : nullptr);
  r.lines_taken = more.taken();
  return r;
}

TEST(FreeFormat, PlainFieldShortcutGivesWhatTheGeneralReaderGives) {
  const struct {
    std::vector<std::string> rows;
    bool from_file;
  } cases[] = {
      {{"1 0.25 4.5 -3"}, false},
      {{"  12\t0.5\t1.5e2  2.5d1   trailing words"}, false},
      {{"1,0.5,,9"}, false},          // an empty field keeps its target
      {{"1 2*0.5 9"}, false},         // repeat count
      {{"1 0.5 / 9"}, false},         // a slash ends the list
      {{"1 0.5 'x' 9"}, false},       // a quoted text is not a real
      {{"1.0 0.5 3 4"}, false},       // the step must be an integer
      {{"1 0.5 x 4"}, false},
      {{"1 0.5 3"}, false},           // short, in memory
      {{"1 0.5", "3 4"}, true},       // runs on over the next line
      {{"1 0.5", ", 3 4"}, true},     // a comma opening the next line only separates
      {{"1 0.5,", ",4"}, true},       // ...but after a comma it is an empty field
      {{"1 0.5", "", "3", "4 5"}, true},
      {{"1 0.5", "3 2*4"}, true},     // the full reader takes over on the second line
      {{"1 0.5", "3"}, true},         // the file ends short
      {{"", "1 0.5 3 4"}, true},
  };
  for (const auto& c : cases) {
    Read fast = read_with(read_list, c.rows, c.from_file);
    Read full = read_with(read_list_general, c.rows, c.from_file);
    std::string label = c.rows[0] + (c.rows.size() > 1 ? " / " + c.rows[1] : "");
    EXPECT_EQ(fast.status, full.status) << label;
    EXPECT_EQ(fast.step, full.step) << label;
    EXPECT_EQ(fast.lines_taken, full.lines_taken) << label;
    for (int q = 0; q < 3; ++q) {
      EXPECT_EQ(std::memcmp(&fast.values[q], &full.values[q], sizeof(float)), 0)
          << label << " value " << q << ": " << fast.values[q] << " vs " << full.values[q];
    }
  }
}

// read_reals takes plain lines itself and hands the first other line, from
// its start, to the list reader: the results must not show where.
TEST(FreeFormat, RealsOverLinesGiveWhatTheGeneralReaderGives) {
  const std::vector<std::string> cases[] = {
      {"1 0.5 3 4"},
      {"1 0.5", "3 4 5"},           // the rest of the last line ignored
      {"1 0.5", ", 3 4"},           // a comma opening a line only separates
      {"1 0.5,", ",4 5"},           // ...but after a comma it is an empty field
      {", 0.5 3 4"},                // a comma opening the first line is an empty field
      {"", "  ", ",1 2 3 4"},
      {"1 0.5", "3 2*4"},           // plain values, then a repeat count
      {"1 2.5e1", "3 4"},           // an exponent halfway along a line
      {"1 0.5", "3 x"},
      {"1 0.5", "3 / 9"},
      {"1 0.5", "3"},               // the file ends short
      {"12345678 0.5 3 4"},         // more digits than the plain path takes
      {"1           \t     0.5", "                3           ,4"},  // long runs of blanks, a tab
  };
  for (const auto& rows : cases) {
    const std::string label = rows[0] + (rows.size() > 1 ? " / " + rows[1] : "");
    float fast[4] = {7, 7, 7, 7};
    float full[4] = {7, 7, 7, 7};
    FileLines fast_more({rows.begin() + 1, rows.end()});
    FileLines full_more({rows.begin() + 1, rows.end()});
    const ListTarget targets[] = {real4_target(full[0]), real4_target(full[1]),
                                  real4_target(full[2]), real4_target(full[3])};
    EXPECT_EQ(read_reals(rows[0], fast, 4, &fast_more),
              read_list_general(rows[0], targets, &full_more))
        << label;
    EXPECT_EQ(fast_more.taken(), full_more.taken()) << label;
    EXPECT_EQ(std::memcmp(fast, full, sizeof fast), 0) << label;
  }
}

// A row of plain numbers is counted and read at once; anything else is
// refused so that the caller counts and reads it by the general rules.
TEST(FreeFormat, PlainRowsCountedAndReadInOnePass) {
  const struct {
    const char* text;
    int count;
    std::vector<float> values;
  } cases[] = {
      {"0.000 0.143\t-1.5 7.", 4, {0.0f, 0.143f, -1.5f, 7.0f}},
      {"   ", 0, {}},
      {"", 0, {}},
      {"1 2 3 4 5", -1, {}},        // more than the room given
      {"1,2", -1, {}},
      {"1 2e3", -1, {}},
      {"1 - 2", -1, {}},
      {"1 2 ! note", -1, {}},
  };
  for (const auto& c : cases) {
    float values[4] = {};
    ASSERT_EQ(read_plain_reals(c.text, values, 4), c.count) << c.text;
    for (std::size_t q = 0; q < c.values.size(); ++q) {
      EXPECT_EQ(values[q], c.values[q]) << c.text;
    }
  }
}

// Short decimals skip the general number parser; they must still round
// once, straight to the 4-byte real, as the general parser does.
TEST(FreeFormat, ShortDecimalsRoundCorrectly) {
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> length(1, 8);
  for (int n = 0; n < 200000; ++n) {
    std::string text = n % 3 == 0 ? "-" : "";
    int digits = length(random);
    int point = std::uniform_int_distribution<int>(0, digits)(random);
    for (int i = 0; i < digits; ++i) {
      if (i == point) {
        text.push_back('.');
      }
      text.push_back(static_cast<char>('0' + digit(random)));
    }
    float expected = 0.0f;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    float got = 1.0f;
    ASSERT_TRUE(parse_real4(text, got)) << text;
    ASSERT_EQ(std::memcmp(&got, &expected, sizeof(float)), 0) << text << ": " << got;
  }
}

}  // namespace
}  // namespace flowpack
