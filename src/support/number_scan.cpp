/*
 * Judges a text by its first character after trimming alone: "-", "." and "1abc" pass, while "+1"
 * does not.
 */
#include "support/number_scan.h"

#include "support/text.h"

namespace flowpack {

bool starts_like_number(std::string_view text) {
  const std::string_view t = trimf(text);
  if (t.empty()) {
    return false;
  }
  const char c = t.front();
  return (c >= '0' && c <= '9') || c == '-' || c == '.';
}

}  // namespace flowpack
