#include "analysis/storm_pattern.h"

#include "support/text.h"

namespace flowpack {

namespace {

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

}  // namespace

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

}  // namespace flowpack
