// WBNM result files; bit 6 of the switch byte gives -mw (every storm to its own output).
#include "fuzz_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const flowpack_fuzz::InputKind kind{"-wbnm", "q", "_Meta.out", "-mw"};
  return flowpack_fuzz::convert(kind, data, size);
}
