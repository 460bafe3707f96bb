#pragma once
// Text and number routines shared by the command line, the readers, the file
// opener and the messages. Texts follow one convention throughout: trailing
// blanks are never significant, a tab is not a blank, characters are single
// bytes and only ASCII letters take part in case folding.

#include <cstdint>
#include <string>
#include <string_view>

#include "flowpack/date_time.h"

namespace flowpack {

// Character classes and case folding of ASCII only, so that bytes of other
// code pages pass through untouched.
constexpr bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
constexpr bool is_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr char to_upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
constexpr char to_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// The view without its trailing blanks (blank = code 32 only).
std::string_view rtrim(std::string_view text);

// Without leading and trailing blanks; a leading tab stays.
std::string_view trim(std::string_view text);
// Every tab deleted (from the first to the last non-blank character).
std::string remove_tabs(std::string_view text);
// Every double quote and apostrophe deleted.
std::string remove_quotes(std::string_view text);
std::string uppercase(std::string_view text);
std::string lowercase(std::string_view text);

// The same word: quotes, tabs, outer blanks and ASCII letter case ignored.
bool same_text(std::string_view a, std::string_view b);
// The normalised form same_text compares; equal keys mean same_text is true.
std::string same_text_key(std::string_view text);
// The flag occurs anywhere in the text, ASCII case ignored. Leading blanks of
// the flag count; trailing blanks of both are dropped; a blank flag is always found.
bool has_flag(std::string_view text, std::string_view flag);

// Nothing but blanks once tabs are deleted. Replaces the line by its tab-free form.
bool blank(std::string& line);
// Starts, after its leading blanks, with a digit, '-' or '.': the one test of
// "this line holds values" (a leading tab or '+' does not count).
bool starts_like_number(std::string_view text);
// Empty, or starts like a number. Replaces the line by its trimmed form.
bool is_number_line(std::string& line);
// Signed count of numeric fields (see the routine for the exact rules).
int count_numbers(std::string_view line);
// One 4-byte integer as the first free-format field of the text.
bool leading_int4(std::string_view text, std::int32_t& value);

std::string integer_text(std::int32_t n);
std::string zero_padded_integer_text(std::int32_t n, int digits);
// Short fixed-point text for console listings: 12.5 -> "12.5", 10 -> "10.".
std::string real_text(float x);

// Calendar routines for date columns.
// Gregorian from year 1 on; every year before 1 counts as a leap year (such
// dates only come from damaged files, and the rule keeps day counts simple).
bool is_leap_year(std::int32_t year);
std::int32_t days_in_month(std::int32_t month, std::int32_t year);
std::int32_t days_in_year(std::int32_t year);
// Days from the first day of year y1 to the first day of year y2, negative
// when y2 comes first: the year-by-year sum in closed form, so that a far-off
// date read from a damaged file costs no more than a near one.
std::int64_t days_between_years(std::int64_t y1, std::int64_t y2);
double hours_since_1900(const DateTime& date);
// The date `days` days after the first day of `year` (before it where
// negative), at midnight.
DateTime date_after_days(std::int32_t year, std::int64_t days);
// The moment `hours` hours after the start of 1900, to the minute: the
// inverse of hours_since_1900 for the times it gives.
DateTime date_of_hours_since_1900(double hours);

}  // namespace flowpack
