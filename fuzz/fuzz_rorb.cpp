// RORB .out files; the third switch byte gives -dt.
#include "fuzz_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const flowpack_fuzz::InputKind kind{"-rorb", "q", ".out", nullptr, true};
  return flowpack_fuzz::convert(kind, data, size);
}
