#include "analysis/storm_name.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "support/text.h"

namespace flowpack {

namespace {

bool is_separator(char c) {
  return c == '_' || c == '-' || c == ' ';
}

// Whether `word` (lower case) stands at `from`, in any letter case.
bool word_at(std::string_view text, std::size_t from, std::string_view word) {
  if (from > text.size() || text.size() - from < word.size()) {
    return false;
  }
  for (std::size_t c = 0; c < word.size(); ++c) {
    if (to_lower(text[from + c]) != word[c]) {
      return false;
    }
  }
  return true;
}

// The digits of a pattern number after `from`, past one optional "_" or "-".
PatternToken pattern_digits(std::string_view name, std::size_t start, std::size_t from) {
  std::size_t i = from;
  if (i < name.size() && (name[i] == '_' || name[i] == '-')) {
    ++i;
  }
  const std::size_t digits = i;
  long number = 0;
  while (i < name.size() && is_digit(name[i])) {
    // A pattern number beyond this is no pattern anyone runs; it is capped
    // rather than overflowed.
    number = number < 100000000 ? number * 10 + (name[i] - '0') : number;
    ++i;
  }
  if (i == digits) {
    return PatternToken{};
  }
  return PatternToken{i - start, number};
}

struct Decimal {
  double value = 0.0;
  std::size_t end = 0;
  bool usable = false;
};

// The number at `from` (a digit): digits, then optionally "." or "p" and
// more digits, as a storm name writes "0.5" or "0p5".
Decimal decimal_at(std::string_view text, std::size_t from) {
  std::size_t i = from;
  std::uint64_t mantissa = 0;
  int digits = 0;
  int decimals = 0;
  auto take = [&](bool after_point) {
    while (i < text.size() && is_digit(text[i])) {
      if (++digits <= 15) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
        decimals += after_point ? 1 : 0;
      }
      ++i;
    }
  };
  take(false);
  if (i + 1 < text.size() && (text[i] == '.' || to_lower(text[i]) == 'p') && is_digit(text[i + 1])) {
    ++i;
    take(true);
  }
  double divisor = 1.0;
  for (int d = 0; d < decimals; ++d) {
    divisor *= 10.0;
  }
  // Past 15 digits the value would no longer be exact; such a number names
  // no probability.
  return Decimal{static_cast<double>(mantissa) / divisor, i, digits <= 15};
}

// Whether a word ends at `at`: the end, a character that is not a letter,
// or an "AEP" that is a word itself ("1pcAEP").
bool word_ends(std::string_view text, std::size_t at) {
  if (at >= text.size() || !is_letter(text[at])) {
    return true;
  }
  return word_at(text, at, "aep") && (at + 3 == text.size() || !is_letter(text[at + 3]));
}

// Whether `word` ends just before `at`, perhaps with one separator between.
bool word_before(std::string_view text, std::size_t at, std::string_view word) {
  std::size_t end = at;
  if (end > 0 && is_separator(text[end - 1])) {
    --end;
  }
  return end >= word.size() && word_at(text, end - word.size(), word) &&
         (end == word.size() || !is_letter(text[end - word.size() - 1]));
}

// A probability a key states, and where its text lies: [begin, end).
struct AepFound {
  double percent = 0.0;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Where `word` ends just before `at`, perhaps with one separator between:
// the position it starts at.
std::size_t word_start_before(std::string_view text, std::size_t at, std::string_view word) {
  std::size_t end = at;
  if (end > 0 && is_separator(text[end - 1])) {
    --end;
  }
  return end - word.size();
}

// The probability in percent the number at `from` states, or none.
std::optional<AepFound> aep_of_number(std::string_view key, std::size_t from, const Decimal& n) {
  const std::size_t at = n.end;
  if (at < key.size() && key[at] == '%') {
    return AepFound{n.value, from, at + 1};
  }
  for (std::string_view unit : {"pct", "pc", "p"}) {
    if (word_at(key, at, unit) && word_ends(key, at + unit.size())) {
      return AepFound{n.value, from, at + unit.size()};
    }
  }
  if (word_at(key, at, "ey") && word_ends(key, at + 2)) {
    return AepFound{100.0 * -std::expm1(-n.value), from, at + 2};
  }
  for (std::string_view in : {"in", "_in_", "-in-", " in "}) {
    if (word_at(key, at, in) && at + in.size() < key.size() && is_digit(key[at + in.size()])) {
      Decimal years = decimal_at(key, at + in.size());
      if (!years.usable || years.value <= 0.0 ||
          (years.end < key.size() && is_digit(key[years.end]))) {
        return std::nullopt;
      }
      return AepFound{100.0 * n.value / years.value, from, years.end};
    }
  }
  for (std::string_view unit : {"yrari", "years", "year", "yr", "y"}) {
    if (word_at(key, at, unit) && word_ends(key, at + unit.size())) {
      return AepFound{100.0 / n.value, from, at + unit.size()};
    }
  }
  if (!word_ends(key, at)) {
    return std::nullopt;
  }
  if (word_before(key, from, "aep")) {
    return AepFound{n.value, word_start_before(key, from, "aep"), at};
  }
  if (word_before(key, from, "ari")) {
    return AepFound{100.0 / n.value, word_start_before(key, from, "ari"), at};
  }
  return std::nullopt;
}

// The one probability the key states, with where its first statement lies.
std::optional<AepFound> aep_in(std::string_view key) {
  std::optional<AepFound> found;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (!is_digit(key[i]) || (i > 0 && is_digit(key[i - 1]))) {
      continue;
    }
    // The digits after a decimal point belong to the number before it.
    if (i > 1 && (key[i - 1] == '.' || to_lower(key[i - 1]) == 'p') && is_digit(key[i - 2])) {
      continue;
    }
    Decimal n = decimal_at(key, i);
    std::optional<AepFound> here;
    if (n.usable && n.value > 0.0) {
      here = aep_of_number(key, i, n);
    }
    if (here && (!(here->percent > 0.0) || here->percent > 100.0)) {
      return std::nullopt;  // "200%" is no probability
    }
    if (here) {
      if (found && found->percent != here->percent) {
        return std::nullopt;
      }
      found = found ? found : here;
    }
    i = n.end - 1;
  }
  return found;
}

}  // namespace

PatternToken pattern_at(std::string_view name, std::size_t from) {
  if (from >= name.size()) {
    return PatternToken{};
  }
  // "tP" is left out: nobody writes a pattern so, and "setP2" is no pattern.
  if (from + 1 < name.size() && (name[from] == 'T' || name[from] == 't') &&
      (name[from + 1] == 'P' || name[from + 1] == 'p') &&
      !(name[from] == 't' && name[from + 1] == 'P')) {
    return pattern_digits(name, from, from + 2);
  }
  if (word_at(name, from, "pattern")) {
    return pattern_digits(name, from, from + 7);
  }
  if (word_at(name, from, "pat")) {
    return pattern_digits(name, from, from + 3);
  }
  return PatternToken{};
}

StormName storm_name_parts(std::string_view name, bool plain_number_is_minutes) {
  StormName parts;
  parts.duration = duration_in_name(name, plain_number_is_minutes);
  std::size_t cut_begin = name.size();
  std::size_t cut_end = name.size();
  if (parts.duration.found != StormDuration::Found::none) {
    cut_begin = parts.duration.begin;
    cut_end = parts.duration.end;
    // RORB writes the duration as "du6hour": the "du" goes with it.
    if (cut_begin >= 2 && word_at(name, cut_begin - 2, "du") &&
        (cut_begin == 2 || !is_letter(name[cut_begin - 3]))) {
      cut_begin -= 2;
    }
  }
  std::size_t pattern_begin = name.size();
  std::size_t pattern_end = name.size();
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (i >= cut_begin && i < cut_end) {
      continue;
    }
    PatternToken token = pattern_at(name, i);
    if (token.length > 0) {
      parts.pattern = token.number;
      pattern_begin = i;
      pattern_end = i + token.length;
      break;
    }
  }
  std::string& key = parts.key;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if ((i >= cut_begin && i < cut_end) || (i >= pattern_begin && i < pattern_end)) {
      continue;
    }
    if (is_separator(name[i]) && (key.empty() || is_separator(key.back()))) {
      continue;
    }
    key.push_back(name[i]);
  }
  while (!key.empty() && is_separator(key.back())) {
    key.pop_back();
  }
  return parts;
}

std::optional<double> aep_percent_in(std::string_view key) {
  std::optional<AepFound> found = aep_in(key);
  return found ? std::optional<double>(found->percent) : std::nullopt;
}

std::string key_without_aep(std::string_view key) {
  std::optional<AepFound> found = aep_in(key);
  if (!found) {
    return std::string(key);
  }
  return std::string(key.substr(0, found->begin)) + "#" + std::string(key.substr(found->end));
}

std::string shortest_text(double value) {
  std::array<char, 64> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return error == std::errc{} ? std::string(buffer.data(), end) : std::string("?");
}

}  // namespace flowpack
