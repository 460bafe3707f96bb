#include "library/readers_table.h"

#include <vector>

namespace flowpack {

const InputKind& input_kind(InputFormat format) {
  for (const auto& kind : k_input_kinds) {
    if (kind.format == format) {
      return kind;
    }
  }
  // Not reached: every format has a row.
  return k_input_kinds[0];
}

std::string other_kind_switches(const InputKind& kind) {
  std::vector<std::string_view> others;
  for (const auto& other : k_input_kinds) {
    if (other.format != kind.format) {
      others.push_back(other.shown);
    }
  }
  std::string text;
  for (std::size_t i = 0; i < others.size(); ++i) {
    if (i > 0) {
      text += i + 1 == others.size() ? " or " : ", ";
    }
    text += others[i];
  }
  return text;
}

}  // namespace flowpack
