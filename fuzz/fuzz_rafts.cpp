// XP-RAFTS .loc/.tot files, one output per file.
#include "fuzz_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const flowpack_fuzz::InputKind kind{"-rafts", "q", ".tot", nullptr};
  return flowpack_fuzz::convert(kind, data, size);
}
