/*
 * Checks the text and calendar helpers in support/text.h against tables of cases, and each failure
 * prints the input that caused it. The trimming, tab and quote helpers come first. Then come the
 * comparisons and line classifiers built from the same rules: quotes and tabs are deleted, only
 * blanks are trimmed, and only ASCII letters change case. Helpers that take a std::string by
 * reference are also checked for how they rewrite it. The calendar tests check day counts, hour
 * counts and dates against one another and against their inverses.
 */
#include "support/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace flowpack {
namespace {

struct TextCase {
  std::string_view input;
  std::string_view expected;
};

// Only the blank counts as trimmable, so "a\t " keeps its tab and loses just the final blank, and
// an all-blank input comes back empty.
TEST(Trimming, RtrimAndTrimDropBlanksButNotTabs) {
  const TextCase rtrim_cases[] = {
      {"ab  ", "ab"},
      {"  ab", "  ab"},
      {"   ", ""},
      {"a\t ", "a\t"},
  };
  for (const auto& c : rtrim_cases) {
    EXPECT_EQ(rtrim(c.input), c.expected) << '"' << c.input << '"';
  }
  // trim strips both ends but keeps inner blanks, and a leading tab shields the blank behind it,
  // so "\t ab" is returned unchanged.
  const TextCase trimf_cases[] = {
      {"  ab  ", "ab"}, {" a b ", "a b"}, {"\t ab", "\t ab"}, {"   ", ""}, {"", ""},
  };
  for (const auto& c : trimf_cases) {
    EXPECT_EQ(trim(c.input), c.expected) << '"' << c.input << '"';
  }
}

// Both removers give right-trimmed text: "\t a\t\tb " keeps its leading blank but not its trailing
// one.
TEST(Trimming, RemoveTabsAndRemoveQuotesDeleteWithoutReplacing) {
  const TextCase removetabs_cases[] = {
      {"a\tb", "ab"},
      {"\t a\t\tb ", " ab"},
      {"a \t", "a"},  // the blank in front of the deleted tab becomes trailing
      {" \t ", ""},
  };
  for (const auto& c : removetabs_cases) {
    EXPECT_EQ(remove_tabs(c.input), c.expected) << '"' << c.input << '"';
  }
  // Quotes of either kind go, while tabs stay, as "a\t'" becoming "a\t" shows.
  const TextCase removequotes_cases[] = {
      {"'wbnm'", "wbnm"},
      {R"( say "hi" 'x')", " say hi x"},
      {"a\t'", "a\t"},
      {"a '", "a"},
  };
  for (const auto& c : removequotes_cases) {
    EXPECT_EQ(remove_quotes(c.input), c.expected) << '"' << c.input << '"';
  }
}

// The input's leading blanks survive and its trailing two are trimmed in both directions.
TEST(CaseFolding, OnlyAsciiLettersChange) {
  // '@' '[' '`' '{' border the letter ranges; 0xE9/0xC9 are non-ASCII letters in Latin-1.
  EXPECT_EQ(uppercase("  az@[`{\xe9\xc9 9  "), "  AZ@[`{\xe9\xc9 9");
  EXPECT_EQ(lowercase("  AZ@[`{\xe9\xc9 9  "), "  az@[`{\xe9\xc9 9");
}

// same_text deletes quotes and tabs, trims blanks and folds ASCII case before comparing, so inner
// blanks still count ("ts1" is not "ts 1") and Latin-1 letters are never folded.
TEST(SameText, IgnoresQuotesTabsOuterBlanksAndCase) {
  const struct {
    std::string_view a;
    std::string_view b;
    bool expected;
  } cases[] = {
      {" 'wbnm'", "WBNM", true},
      {"ts1", "ts 1", false},
      {"   ", "", true},
      {"a\tb", "ab", true},
      {R"("Outlet"  )", "outlet", true},
      {"' a'", "A", true},  // quotes go before trimming
      {"\t a", "a", true},  // tabs go before trimming
      {"ab", "abc", false},
      {"a\xe9", "A\xc9", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(same_text(c.a, c.b), c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
    // Equal keys must match same_text exactly, so the key is the form same_text compares: "
    // 'Hyd\t1' " becomes "HYD1".
    EXPECT_EQ(same_text_key(c.a) == same_text_key(c.b), c.expected) << '"' << c.a << '"';
  }
  EXPECT_EQ(same_text_key(" 'Hyd\t1' "), "HYD1");
}

// The flag is matched as a case-folded substring, blanks included, so " abc" needs a blank before
// "abc". The flag's trailing blanks need no match, which lets an all-blank flag match any text. A
// tab in the text never matches a blank.
TEST(HasFlag, FindsFlagAnywhereIgnoringCase) {
  const struct {
    std::string_view text;
    std::string_view flag;
    bool expected;
  } cases[] = {
      {"Hyd001 Outlet", "hyd001", true},
      {"PEAK FLOW", "k f", true},
      {"abc", " abc", false},  // a leading blank of the flag must be matched
      {"x abc", " abc", true},
      {"anything", "   ", true},
      {"", "", true},
      {"", "a", false},
      {"abc", "c  ", true},
      {"abc", "abcd", false},
      {"ababc", "abc", true},  // the match starts inside an earlier partial match
      {"a\tb", "a b", false},
      {"abc\xe9", "ABC\xc9", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(has_flag(c.text, c.flag), c.expected)
        << '"' << c.text << "\" flag \"" << c.flag << '"';
  }
}

// blank deletes the line's tabs and right-trims it whatever the answer, so " \tx\t" becomes " x"
// and is not blank.
TEST(LineClassification, BlankLeavesTheLineWithoutTabs) {
  const struct {
    std::string_view line;
    bool expected;
    std::string_view after;
  } cases[] = {
      {"\t \t ", true, ""},
      {"", true, ""},
      {"x", false, "x"},
      {" \tx\t", false, " x"},
  };
  for (const auto& c : cases) {
    std::string line(c.line);
    EXPECT_EQ(blank(line), c.expected) << '"' << c.line << '"';
    EXPECT_EQ(line, c.after) << '"' << c.line << '"';
  }
}

// The line is trimmed of blanks in place, then accepted if empty or if it opens with a digit, '.'
// or '-'. '+' is refused. A leading tab is neither trimmed nor a digit, so "\t1" fails and stays
// as it was.
TEST(LineClassification, IsNumberLineLooksAtTheFirstNonBlank) {
  const struct {
    std::string_view line;
    bool expected;
    std::string_view after;
  } cases[] = {
      {"   -3.5 4", true, "-3.5 4"}, {"    ", true, ""},  {" .5", true, ".5"},
      {"7 days", true, "7 days"},    {"+3", false, "+3"}, {"Time", false, "Time"},
      {"\t1", false, "\t1"},
  };
  for (const auto& c : cases) {
    std::string line(c.line);
    EXPECT_EQ(is_number_line(line), c.expected) << '"' << c.line << '"';
    EXPECT_EQ(line, c.after) << '"' << c.line << '"';
    // The same test without the trimming, where an empty line holds no values.
    EXPECT_EQ(starts_like_number(c.line), c.expected && !c.after.empty()) << '"' << c.line << '"';
  }
}

// Fields are classed by their characters, not parsed: 'e' and '-' count as numeric, so "e" and
// "1-2" make one field each. "1.5d3" or a word after numbers gives -1, and a line opening with a
// word, '!' or '+' gives 0. Comma runs hold empty fields ("1,,3" is 3), but a leading or trailing
// comma adds none.
TEST(LineClassification, CountNumbersCountsFieldsByCharacterClass) {
  const struct {
    std::string_view line;
    int expected;
  } cases[] = {
      {"1 2 3", 3},  {"\t1\t2  ", 2},    {"1,,3", 3},  // an empty field between commas counts
      {"1, ,3", 3},  {",1", 1},          {"1,2,", 2},   {", ,", 1},   {"1 , 2", 2}, {"12 abc", -1},
      {"abc 12", 0}, {"1 2 ! three", 2}, {"1 2 #x", 2}, {"! 1 2", 0}, {"", 0},      {"1.5e3 -2", 2},
      {"1.5d3", -1}, {"1-2", 1},         {"e", 1},      {"+5", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(count_numbers(c.line), c.expected) << '"' << c.line << '"';
  }
}

// The first field, ended by a blank or comma, must be one optional sign and digits within int32.
// Otherwise the call returns false and leaves the value untouched, as "12x", "3*4", "-" and
// 2147483648 show.
TEST(LeadingInt4, ReadsTheFirstFieldAsA32BitInteger) {
  constexpr std::int32_t kUntouched = 99;
  const struct {
    std::string_view text;
    bool ok;
    std::int32_t value;
  } cases[] = {
      {"  17", true, 17},
      {"12 storms", true, 12},
      {" 12,13", true, 12},
      {"+5", true, 5},
      {"-0", true, 0},
      {"007", true, 7},
      {"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
      {"2147483647", true, std::numeric_limits<std::int32_t>::max()},
      {"", false, kUntouched},
      {"   ", false, kUntouched},
      {"x", false, kUntouched},
      {"12x", false, kUntouched},
      {"1.5", false, kUntouched},
      {",5", false, kUntouched},
      {"-", false, kUntouched},
      {"+-5", false, kUntouched},
      {"3*4", false, kUntouched},
      {"2147483648", false, kUntouched},
      {"-2147483649", false, kUntouched},
      {"99999999999999999999", false, kUntouched},
  };
  for (const auto& c : cases) {
    std::int32_t value = kUntouched;
    EXPECT_EQ(leading_int4(c.text, value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

// zero_padded_integer_text pads only non-negative numbers, writes a number wider than the width in
// full, and leaves -7 unpadded.
TEST(IntegerText, IntegerTextAndZeroPadding) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const struct {
    std::int32_t n;
    std::string_view expected;
  } ainteger_cases[] = {{42, "42"}, {-7, "-7"}, {0, "0"}, {kMin, "-2147483648"}};
  for (const auto& c : ainteger_cases) {
    EXPECT_EQ(integer_text(c.n), c.expected);
  }
  const struct {
    std::int32_t n;
    int digits;
    std::string_view expected;
  } padded_cases[] = {
      {7, 5, "00007"},
      {0, 5, "00000"},
      {12345, 5, "12345"},
      {123456, 5, "123456"},
      {-7, 5, "-7"},
      {42, 1, "42"},
      {kMax, 20, "00000000002147483647"},
  };
  for (const auto& c : padded_cases) {
    EXPECT_EQ(zero_padded_integer_text(c.n, c.digits), c.expected) << c.n << " p=" << c.digits;
  }
}

TEST(RealText, RealTextChoosesDecimalsByMagnitude) {
  const struct {
    float x;
    std::string_view expected;
  } cases[] = {
      {12.5f, "12.5"},
      {10.0f, "10."},
      {2.0f, "2."},
      {-2.25f, "-2.25"},
      {0.0f, "0."},
      {0.00123f, "0.00123"},
      {0.0012346f, "0.001235"},
      {0.0123456f, "0.01235"},
      {0.123456f, "0.1235"},
      {1.234567f, "1.235"},
      {12.34567f, "12.35"},
      {123.4567f, "123.5"},
      {9.9996f, "10."},  // rounds up with the decimals of its own band
      {999.96f, "1000."},
      {1000.0f, "1000."},
      {1234.56f, "1235."},
      {1.0e19f, "9999999980506447872."},  // exactly 20 characters with the point
      {-1.0e19f, "********************"},
      {1.0e25f, "********************"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(real_text(c.x), c.expected) << c.x;
  }
}

// 1900 and 2100 are centuries not divisible by 400 and so common, while 1600 and 2000 are leap.
// Months outside 1 to 12 have 0 days.
TEST(Calendar, LeapYearsAndMonthLengths) {
  const struct {
    std::int32_t year;
    bool leap;
  } year_cases[] = {{1900, false}, {2000, true}, {1600, true}, {2100, false}, {2024, true},
                    {2023, false}, {4, true},    {1, false},   {0, true},     {-3, true}};
  for (const auto& c : year_cases) {
    EXPECT_EQ(is_leap_year(c.year), c.leap) << c.year;
    EXPECT_EQ(days_in_year(c.year), c.leap ? 366 : 365) << c.year;
  }
  const struct {
    std::int32_t month;
    std::int32_t year;
    std::int32_t days;
  } month_cases[] = {
      {2, 1900, 28}, {2, 2000, 29},  {2, 2023, 28}, {1, 2023, 31},
      {4, 2023, 30}, {12, 2023, 31}, {13, 2000, 0}, {0, 2000, 0},
  };
  for (const auto& c : month_cases) {
    EXPECT_EQ(days_in_month(c.month, c.year), c.days) << c.month << '/' << c.year;
  }
}

// Summing days_in_year over the span makes days_between_years(from, to) the days from 1 January of
// from to 1 January of to, negated when swapped. ASSERT stops at the first of many mismatches.
TEST(Calendar, DaysBetweenYearsAddUpTheYearLengths) {
  for (std::int32_t from : {-7, 0, 1, 99, 100, 1899, 1900, 2000}) {
    std::int64_t days = 0;
    for (std::int32_t to = from; to <= 2101; ++to) {
      ASSERT_EQ(days_between_years(from, to), days) << from << " to " << to;
      ASSERT_EQ(days_between_years(to, from), -days) << to << " to " << from;
      days += days_in_year(to);
    }
  }
}

// 1900 is common, so 1 March 1900 06:30 is (31 + 28) * 24 + 6.5 = 1422.5 hours.
TEST(Calendar, HoursSince1900) {
  const struct {
    DateTime date;
    double hours;
  } cases[] = {
      {{1900, 1, 1, 0, 0, 0}, 0.0},
      {{1901, 1, 1, 0, 0, 0}, 8760.0},
      {{1900, 3, 1, 6, 30, 0}, 1422.5},
      {{1904, 3, 1, 0, 0, 0}, (4 * 365 + 31 + 29) * 24.0},
      {{2000, 1, 1, 0, 0, 0}, (100 * 365 + 24) * 24.0},
      // Minute and second fractions are single-precision quotients.
      {{1900, 1, 1, 0, 0, 1}, static_cast<double>(1.0f / 3600.0f)},
      {{1900, 1, 2, 0, 1, 0}, 24.0 + static_cast<double>(1.0f / 60.0f)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hours_since_1900(c.date), c.hours)
        << c.date.year << '-' << c.date.month << '-' << c.date.day << ' ' << c.date.hour << ':'
        << c.date.minute << ':' << c.date.second;
  }
}

// Dates from day counts, against hours_since_1900 and the day numbers
// SWMM 5 files use (days from 30 December 1899).
TEST(Calendar, DatesFromDayCountsAndHours) {
  // Counting from 1 January of the year, 1900 + 59 lands on 1 March because 1900 has no 29
  // February, while 2000 + 59 is 29 February. Negative counts go backwards.
  const struct {
    std::int32_t year;
    std::int64_t days;
    DateTime date;
  } days[] = {
      {1900, 0, {1900, 1, 1}},        {1900, 59, {1900, 3, 1}},
      {2000, 59, {2000, 2, 29}},      {2000, 365, {2000, 12, 31}},
      {1900, -2, {1899, 12, 30}},     {1900, 36524, {2000, 1, 1}},
      {1993, 365, {1994, 1, 1}},      {2004, 118, {2004, 4, 28}},
      {1900, -36524, {1800, 1, 1}},   {1, 730485, {2001, 1, 1}},
  };
  for (const auto& c : days) {
    const DateTime got = date_after_days(c.year, c.days);
    EXPECT_EQ(std::vector<std::int32_t>({got.year, got.month, got.day, got.hour}),
              std::vector<std::int32_t>({c.date.year, c.date.month, c.date.day, 0}))
        << c.year << " + " << c.days;
  }
  // Each date goes to hours and back and must match to the minute.
  for (const DateTime date : {DateTime{2001, 1, 31, 23, 0, 0}, DateTime{2000, 2, 29, 0, 5, 0},
                              DateTime{1900, 1, 1, 0, 0, 0}, DateTime{2099, 12, 31, 23, 59, 0}}) {
    const DateTime got = date_of_hours_since_1900(hours_since_1900(date));
    EXPECT_EQ(std::vector<std::int32_t>({got.year, got.month, got.day, got.hour, got.minute}),
              std::vector<std::int32_t>({date.year, date.month, date.day, date.hour, date.minute}));
  }
}

}  // namespace
}  // namespace flowpack
