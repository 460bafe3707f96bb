#include "support/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace flowpack {

namespace {

// Number texts are laid out in a field of this width; wider values do not fit.
constexpr std::size_t kFieldWidth = 20;

constexpr char kBlank = ' ';
constexpr char kTab = '\t';


std::string without(std::string_view text, auto is_dropped) {
  const std::string_view kept = rtrim(text);
  std::string result;
  result.reserve(kept.size());
  for (const char c : kept) {
    if (!is_dropped(c)) {
      result.push_back(c);
    }
  }
  // Deleting a final tab or quote can expose the blanks before it; results stay unpadded.
  result.resize(rtrim(result).size());
  return result;
}

}  // namespace

std::string_view rtrim(std::string_view text) {
  const std::size_t last = text.find_last_not_of(kBlank);
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::string_view trim(std::string_view text) {
  const std::string_view trimmed = rtrim(text);
  const std::size_t first = trimmed.find_first_not_of(kBlank);
  return first == std::string_view::npos ? std::string_view{} : trimmed.substr(first);
}

std::string remove_tabs(std::string_view text) {
  return without(text, [](char c) { return c == kTab; });
}

std::string remove_quotes(std::string_view text) {
  return without(text, [](char c) { return c == '"' || c == '\''; });
}

std::string uppercase(std::string_view text) {
  std::string result(rtrim(text));
  std::transform(result.begin(), result.end(), result.begin(), to_upper);
  return result;
}

std::string lowercase(std::string_view text) {
  std::string result(rtrim(text));
  std::transform(result.begin(), result.end(), result.begin(), to_lower);
  return result;
}

std::string same_text_key(std::string_view text) {
  // Quotes go first so that a quoted name with blanks inside the quotes still trims.
  return uppercase(trim(remove_tabs(remove_quotes(text))));
}

bool same_text(std::string_view a, std::string_view b) {
  return same_text_key(a) == same_text_key(b);
}

bool has_flag(std::string_view text, std::string_view flag) {
  const std::string_view haystack = rtrim(text);
  const std::string_view needle = rtrim(flag);
  if (needle.empty()) {
    return true;
  }
  // Compared in place: this runs on every marker line of large model outputs.
  const auto found = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                                 [](char x, char y) { return to_upper(x) == to_upper(y); });
  return found != haystack.end();
}

bool blank(std::string& line) {
  line = remove_tabs(line);
  return line.empty();
}

bool starts_like_number(std::string_view text) {
  const std::string_view t = trim(text);
  return !t.empty() && (is_digit(t.front()) || t.front() == '-' || t.front() == '.');
}

bool is_number_line(std::string& line) {
  line = std::string(trim(line));
  return line.empty() || starts_like_number(line);
}

int count_numbers(std::string_view line) {
  int count = 0;
  bool in_number = false;
  bool after_comma = false;
  for (const char c : rtrim(line)) {
    if (is_digit(c) || c == '-' || c == '.' || c == 'e' || c == 'E') {
      if (!in_number) {
        ++count;
        in_number = true;
        after_comma = false;
      }
    } else if (c == '!' || c == '#') {
      break;
    } else if (c == kBlank || c == kTab) {
      // Blanks after a comma still belong to the same field, so ", ," holds an empty field.
      if (!after_comma) {
        in_number = false;
      }
    } else if (c == ',') {
      if (!in_number && after_comma) {
        ++count;
      }
      in_number = false;
      after_comma = true;
    } else {
      return -count;
    }
  }
  return count;
}

bool leading_int4(std::string_view text, std::int32_t& value) {
  const std::string_view rest = trim(text);
  const std::string_view field = rest.substr(0, rest.find_first_of(" ,"));
  // from_chars rejects a plus sign, so it is checked and skipped here.
  const std::size_t digits_start = (!field.empty() && (field[0] == '+' || field[0] == '-')) ? 1 : 0;
  const std::string_view digits = field.substr(digits_start);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), is_digit)) {
    return false;
  }
  const std::string_view number = field[0] == '+' ? digits : field;
  std::int32_t parsed = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
  if (error != std::errc{} || end != number.data() + number.size()) {
    return false;
  }
  value = parsed;
  return true;
}

std::string integer_text(std::int32_t n) {
  std::array<char, kFieldWidth> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), n);
  return std::string(buffer.data(), result.ptr);
}

std::string zero_padded_integer_text(std::int32_t n, int digits) {
  std::string text = integer_text(n);
  if (n < 0) {
    return text;
  }
  // The units digit always fills the last field position, so at most 20 digits are possible.
  const std::size_t width = static_cast<std::size_t>(std::clamp(digits, 1, 20));
  if (text.size() < width) {
    text.insert(0, width - text.size(), '0');
  }
  return text;
}

std::string real_text(float x) {
  if (std::isnan(x)) {
    return "NaN";
  }
  if (std::isinf(x)) {
    return x < 0 ? "-Infinity" : "Infinity";
  }
  // Fewer decimals for larger values keeps the listing short. The bands are compared in float so
  // that a value read as 0.01 falls in the 0.01 band: 0.01f lies just below the double 0.01.
  const float a = std::fabs(x);
  int decimals = 0;
  if (a < 0.01f) {
    decimals = 6;
  } else if (a < 0.1f) {
    decimals = 5;
  } else if (a < 1.0f) {
    decimals = 4;
  } else if (a < 10.0f) {
    decimals = 3;
  } else if (a < 100.0f) {
    decimals = 2;
  } else if (a < 1000.0f) {
    decimals = 1;
  }

  // Large enough for any float in fixed notation; the field width is enforced afterwards.
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x,
                                    std::chars_format::fixed, decimals);
  if (result.ec != std::errc{}) {
    return std::string(kFieldWidth, '*');
  }
  std::string text(buffer.data(), result.ptr);
  if (decimals == 0) {
    text.push_back('.');
  }
  if (text.size() > kFieldWidth) {
    return std::string(kFieldWidth, '*');
  }
  // The decimal point stops the removal, so whole numbers keep it ("10.").
  text.resize(text.find_last_not_of('0') + 1);
  return text;
}

bool is_leap_year(std::int32_t year) {
  return year < 1 || year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

namespace {

// Leap years counted from year 0: those in [0, y) for y >= 0, and minus
// those in [y, 0) for y < 0.
std::int64_t leap_years_below(std::int64_t y) {
  if (y <= 0) {
    return y;
  }
  std::int64_t m = y - 1;
  return 1 + m / 4 - m / 100 + m / 400;
}

}  // namespace

std::int64_t days_between_years(std::int64_t y1, std::int64_t y2) {
  return 365 * (y2 - y1) + leap_years_below(y2) - leap_years_below(y1);
}

std::int32_t days_in_month(std::int32_t month, std::int32_t year) {
  static constexpr std::array<std::int32_t, 12> kDays = {31, 28, 31, 30, 31, 30,
                                                         31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) {
    return 0;
  }
  if (month == 2 && is_leap_year(year)) {
    return 29;
  }
  return kDays[static_cast<std::size_t>(month - 1)];
}

std::int32_t days_in_year(std::int32_t year) {
  return is_leap_year(year) ? 366 : 365;
}

double hours_since_1900(const DateTime& date) {
  double hours = 0.0;
  if (date.year > 1900) {
    hours += static_cast<double>(days_between_years(1900, date.year) * 24);
  }
  for (std::int32_t month = 1; month < date.month; ++month) {
    hours += days_in_month(month, date.year) * 24;
  }
  hours += (date.day - 1) * 24;
  hours += date.hour;
  // The fractions are divided in float on purpose so that output times are reproducible to the
  // last bit: one second adds 2.7777778e-4f, not the exact 1/3600.
  hours += static_cast<float>(date.minute) / 60.0f;
  hours += static_cast<float>(date.second) / 3600.0f;
  return hours;
}

DateTime date_after_days(std::int32_t year, std::int64_t days) {
  // A whole number of years that never passes the date, then year by year
  // and month by month.
  std::int64_t y = year + days / 366;
  days -= days_between_years(year, y);
  while (days < 0) {
    --y;
    days += days_in_year(static_cast<std::int32_t>(y));
  }
  while (days >= days_in_year(static_cast<std::int32_t>(y))) {
    days -= days_in_year(static_cast<std::int32_t>(y));
    ++y;
  }
  DateTime date;
  date.year = static_cast<std::int32_t>(y);
  date.month = 1;
  while (days >= days_in_month(date.month, date.year)) {
    days -= days_in_month(date.month, date.year);
    ++date.month;
  }
  date.day = static_cast<std::int32_t>(days) + 1;
  return date;
}

DateTime date_of_hours_since_1900(double hours) {
  const double days = std::floor(hours / 24.0);
  auto minutes = static_cast<std::int64_t>(std::llround((hours - days * 24.0) * 60.0));
  auto day = static_cast<std::int64_t>(days);
  if (minutes >= 24 * 60) {
    ++day;
    minutes -= 24 * 60;
  }
  DateTime date = date_after_days(1900, day);
  date.hour = static_cast<std::int32_t>(minutes / 60);
  date.minute = static_cast<std::int32_t>(minutes % 60);
  return date;
}

}  // namespace flowpack
