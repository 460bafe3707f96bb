// Blocks of numbers in rows.
#include "fuzz_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const flowpack_fuzz::InputKind kind{"-rows", "q", ".txt", nullptr};
  return flowpack_fuzz::convert(kind, data, size);
}
