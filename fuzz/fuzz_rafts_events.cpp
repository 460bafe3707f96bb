// XP-RAFTS files with -mr: the storm names file comes first in the input.
#include "fuzz_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const flowpack_fuzz::InputKind kind{"-rafts", "q", ".loc", nullptr, false, true};
  return flowpack_fuzz::convert(kind, data, size);
}
