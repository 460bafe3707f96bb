#include "readers/reader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/free_format.h"

namespace flowpack {
namespace {

// Hands out the given lines one by one, as the file does.
class Lines final : public LineSource {
 public:
  explicit Lines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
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
  Lines more({rows.begin() + 1, rows.end()});
  r.status = reader(rows[0], std::span<const ListTarget>(targets), from_file ? &more : nullptr);
  r.lines_taken = more.taken();
  return r;
}

TEST(ReadRow, GivesWhatTheFullFreeFormatReaderGives) {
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
    Read fast = read_with(read_row, c.rows, c.from_file);
    Read full = read_with(read_list, c.rows, c.from_file);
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

// Short decimals skip the general number parser; they must still round
// once, straight to the 4-byte real, as the general parser does.
TEST(ReadRow, ShortDecimalsRoundCorrectly) {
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
