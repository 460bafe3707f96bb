#pragma once
// Text and number routines shared by the command line, the readers, the file
// opener and the messages. Texts follow one convention throughout: trailing
// blanks are never significant, a tab is not a blank, characters are single
// bytes and only ASCII letters take part in case folding.

#include <cstdint>
#include <string>
#include <string_view>

namespace flowpack {

// The view without its trailing blanks (blank = code 32 only).
std::string_view rtrim(std::string_view text);

// Without leading and trailing blanks; a leading tab stays.
std::string_view trimf(std::string_view text);
// Every tab deleted (from the first to the last non-blank character).
std::string removetabs(std::string_view text);
// Every double quote and apostrophe deleted.
std::string removequotes(std::string_view text);
std::string uppercase(std::string_view text);
std::string lowercase(std::string_view text);

// The same word: quotes, tabs, outer blanks and ASCII letter case ignored.
bool asame(std::string_view a, std::string_view b);
// The normalised form asame compares; equal keys mean asame is true.
std::string asame_key(std::string_view text);
// The flag occurs anywhere in the text, ASCII case ignored. Leading blanks of
// the flag count; trailing blanks of both are dropped; a blank flag is always found.
bool flagexists(std::string_view text, std::string_view flag);

// Nothing but blanks once tabs are deleted. Replaces the line by its tab-free form.
bool blank(std::string& line);
// Starts, after its leading blanks, with a digit, '-' or '.': the one test of
// "this line holds values" (a leading tab or '+' does not count).
bool starts_like_number(std::string_view text);
// Empty, or starts like a number. Replaces the line by its trimmed form.
bool numberline(std::string& line);
// Signed count of numeric fields (see the routine for the exact rules).
int numberofnumbers(std::string_view line);
// One 4-byte integer as the first free-format field of the text.
bool checkint4(std::string_view text, std::int32_t& value);

std::string ainteger(std::int32_t n);
std::string aintegerprec0(std::int32_t n, int digits);
// Short fixed-point text for console listings: 12.5 -> "12.5", 10 -> "10.".
std::string areal(float x);

// Calendar routines for date columns.
struct DateParts {
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;
  std::int32_t hour = 0;
  std::int32_t minute = 0;
  std::int32_t second = 0;
};
// Gregorian from year 1 on; every year before 1 counts as a leap year (such
// dates only come from damaged files, and the rule keeps day counts simple).
bool isleapyear(std::int32_t year);
std::int32_t daysinmonth(std::int32_t month, std::int32_t year);
std::int32_t daysinyear(std::int32_t year);
// Days from the first day of year y1 to the first day of year y2, negative
// when y2 comes first: the year-by-year sum in closed form, so that a far-off
// date read from a damaged file costs no more than a near one.
std::int64_t days_between_years(std::int64_t y1, std::int64_t y2);
double hourssince1900(const DateParts& date);

}  // namespace flowpack
