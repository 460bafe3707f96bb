/*
 * Looks up input-kind table rows, checks whether a kind that builds its axis from -dt lacks a
 * usable step, and joins the other kinds' usage names into a message phrase.
 */
#include "library/readers_table.h"

#include <cmath>
#include <vector>

namespace flowpack {

const InputKind& input_kind(FileKind file_kind) {
  for (const auto& kind : k_input_kinds) {
    if (kind.file_kind == file_kind) {
      return kind;
    }
  }
  // Not reached: the caller has detected the kind first.
  return k_input_kinds[0];
}

bool step_missing(const InputKind& kind, float step_minutes) {
  // Zero, negative, NaN or infinite steps count as missing.
  return kind.axis_from_step_switch && !(step_minutes > 0.0f && std::isfinite(step_minutes));
}

std::string other_kind_switches(const InputKind& kind) {
  std::vector<std::string_view> others;
  for (const auto& other : k_input_kinds) {
    if (other.file_kind != kind.file_kind) {
      others.push_back(other.usage_name);
    }
  }
  std::string text;
  for (std::size_t i = 0; i < others.size(); ++i) {
    if (i > 0) {
      // Three names give "-a, -b or -c".
      text += i + 1 == others.size() ? " or " : ", ";
    }
    text += others[i];
  }
  return text;
}

}  // namespace flowpack
