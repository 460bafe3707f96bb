// SWMM 5 binary results files; bit 6 of the first byte asks for link flows.
#include "fuzz_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const flowpack_fuzz::InputKind kind{"-swmm", "model", ".out", "-links"};
  return flowpack_fuzz::convert(kind, data, size);
}
