#include "library/readers_table.h"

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

}  // namespace flowpack
