#include "support/fixed_field.h"

#include "support/free_format.h"

namespace flowpack {

namespace {

// The field's characters without its blanks; a field that closes up to more
// than the buffer holds is no number either reader accepts.
template <typename T, typename Parse>
bool read_closed_up(std::string_view field, T& value, Parse parse) {
  std::size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    value = T{0};
    return true;
  }
  std::size_t last = field.find_last_not_of(' ');
  field = field.substr(first, last - first + 1);
  if (field.find(' ') == std::string_view::npos) {
    return parse(field, value);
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
  return parse(std::string_view(packed, n), value);
}

}  // namespace

bool fixed_real4(std::string_view field, float& value) {
  return read_closed_up(field, value, parse_real4);
}

bool fixed_int4(std::string_view field, std::int32_t& value) {
  return read_closed_up(field, value, parse_int4);
}

}  // namespace flowpack
