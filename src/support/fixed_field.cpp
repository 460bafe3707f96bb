#include "support/fixed_field.h"

#include "support/free_format.h"

namespace flowpack {

bool fixed_real4(std::string_view field, float& value) {
  std::size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    value = 0.0f;
    return true;
  }
  std::size_t last = field.find_last_not_of(' ');
  field = field.substr(first, last - first + 1);
  if (field.find(' ') == std::string_view::npos) {
    return parse_real4(field, value);
  }
  // Inner blanks are rare: squeeze them out into a small buffer.
  char packed[64];
  std::size_t n = 0;
  for (char c : field) {
    if (c != ' ') {
      if (n == sizeof packed) {
        return false;
      }
      packed[n++] = c;
    }
  }
  return parse_real4(std::string_view(packed, n), value);
}

}  // namespace flowpack
