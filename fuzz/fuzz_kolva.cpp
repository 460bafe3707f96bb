// KOLVA fixed-field boundary files (series with their own times).
#include "fuzz_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const flowpack_fuzz::InputKind kind{"-kolva", "q", ".bc", nullptr};
  return flowpack_fuzz::convert(kind, data, size);
}
