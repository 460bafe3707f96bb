// XP-SWMM binary interface files, any of their layouts.
#include "fuzz_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const flowpack_fuzz::InputKind kind{"-xp", "q", ".int", nullptr};
  return flowpack_fuzz::convert(kind, data, size);
}
