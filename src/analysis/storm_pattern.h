#pragma once
// The temporal pattern in a design storm's name: "TP", "tp" or "Tp", or
// "pattern"/"pat" in any case, then digits, with an optional "_" or "-"
// between ("TP03", "pattern_2"). Both the duration's reader and the name's
// parts look for it.

#include <cstddef>
#include <string_view>

namespace flowpack {

struct PatternToken {
  std::size_t length = 0;  // 0: no pattern token here
  long number = 0;
};

// The pattern token that starts at `from`.
PatternToken pattern_at(std::string_view name, std::size_t from);

// Whether `word` (lower case) stands at `from`, in any letter case.
bool word_at(std::string_view text, std::size_t from, std::string_view word);

}  // namespace flowpack
