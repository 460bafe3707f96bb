#include "analysis/storm_duration.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "analysis/storm_pattern.h"
#include "support/text.h"

namespace flowpack {

namespace {


// Twelve digits are more than any duration needs and keep the scaled value
// exact in 8-byte arithmetic.
constexpr int k_max_digits = 12;

struct Number {
  std::uint64_t mantissa = 0;
  int decimals = 0;
  std::size_t end = 0;  // one past the number
  bool usable = true;   // false when it has too many digits
};

// The number that starts at `from` (a digit): digits, then optionally "." or
// "p" and more digits.
Number read_number(std::string_view text, std::size_t from) {
  Number n;
  int digits = 0;
  std::size_t i = from;
  auto take_digits = [&](bool after_point) {
    while (i < text.size() && is_digit(text[i])) {
      if (++digits > k_max_digits) {
        n.usable = false;
      } else {
        n.mantissa = n.mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
        n.decimals += after_point ? 1 : 0;
      }
      ++i;
    }
  };
  take_digits(false);
  if (i + 1 < text.size() && (text[i] == '.' || to_lower(text[i]) == 'p') && is_digit(text[i + 1])) {
    ++i;
    take_digits(true);
  }
  n.end = i;
  return n;
}

// The digits after the lone point of ".5": a number below one, with no
// second point.
Number read_fraction(std::string_view text, std::size_t from) {
  Number n;
  std::size_t i = from;
  while (i < text.size() && is_digit(text[i])) {
    if (n.decimals >= k_max_digits) {
      n.usable = false;
    } else {
      n.mantissa = n.mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
      ++n.decimals;
    }
    ++i;
  }
  n.end = i;
  return n;
}

// The exact decimal value times the unit, rounded once to 8 bytes, so that
// "0p1h" is exactly 6 minutes.
double minutes_of(const Number& n, int minutes_per_unit) {
  double scaled = static_cast<double>(n.mantissa * static_cast<std::uint64_t>(minutes_per_unit));
  double divisor = 1.0;
  for (int d = 0; d < n.decimals; ++d) {
    divisor *= 10.0;
  }
  return scaled / divisor;
}

struct Unit {
  std::string_view name;
  int minutes;
};

// Longer spellings first; a shorter one that matches inside a longer word is
// then refused because a letter follows it.
constexpr std::array<Unit, 13> k_units{{
    {"minutes", 1},
    {"minute", 1},
    {"mins", 1},
    {"min", 1},
    {"m", 1},
    {"hours", 60},
    {"hour", 60},
    {"hrs", 60},
    {"hr", 60},
    {"h", 60},
    {"days", 1440},
    {"day", 1440},
    {"d", 1440},
}};

struct UnitMatch {
  int minutes = 0;  // per unit; 0 when no unit starts there
  std::size_t end = 0;
};

// The unit that starts at `from`.
UnitMatch unit_at(std::string_view text, std::size_t from) {
  for (const Unit& unit : k_units) {
    if (text.size() - from < unit.name.size()) {
      continue;
    }
    bool same = true;
    for (std::size_t c = 0; c < unit.name.size(); ++c) {
      same = same && to_lower(text[from + c]) == unit.name[c];
    }
    std::size_t after = from + unit.name.size();
    if (same &&
        (after == text.size() || !is_letter(text[after]) || pattern_at(text, after).length > 0)) {
      return UnitMatch{unit.minutes, after};
    }
  }
  return UnitMatch{};
}

void note(StormDuration& result, double minutes, std::size_t begin, std::size_t end) {
  switch (result.found) {
    case StormDuration::Found::none:
      result.found = StormDuration::Found::one;
      result.minutes = minutes;
      result.begin = begin;
      result.end = end;
      break;
    case StormDuration::Found::one:
      if (minutes != result.minutes) {
        result.found = StormDuration::Found::several;
        result.other = minutes;
      }
      break;
    case StormDuration::Found::several:
      break;
  }
}

}  // namespace

StormDuration duration_in_name(std::string_view name, bool plain_number_is_minutes) {
  StormDuration result;
  if (plain_number_is_minutes && !name.empty() && is_digit(name[0])) {
    Number n = read_number(name, 0);
    if (n.end == name.size()) {
      if (n.usable) {
        note(result, minutes_of(n, 1), 0, n.end);
      }
      return result;
    }
  }
  std::size_t i = 0;
  while (i < name.size()) {
    if (!is_digit(name[i])) {
      ++i;
      continue;
    }
    // Here name[i - 1] is never a digit: a number is read whole. After a
    // "." it is the fraction of ".5h", unless that point follows a digit
    // ("1.2.5h"), when it is no duration at all.
    const bool fraction = i > 0 && name[i - 1] == '.';
    if (fraction && i > 1 && is_digit(name[i - 2])) {
      while (i < name.size() && is_digit(name[i])) {
        ++i;
      }
      continue;
    }
    const std::size_t begin = fraction ? i - 1 : i;
    Number n = fraction ? read_fraction(name, i) : read_number(name, i);
    i = n.end;
    if (i < name.size() && n.usable) {
      if (UnitMatch unit = unit_at(name, i); unit.minutes > 0) {
        note(result, minutes_of(n, unit.minutes), begin, unit.end);
      }
    }
  }
  return result;
}

std::string minutes_text(double minutes) {
  std::array<char, 64> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), minutes,
                                    std::chars_format::fixed);
  if (error != std::errc{}) {
    return "?";
  }
  return std::string(buffer.data(), end);
}

}  // namespace flowpack
