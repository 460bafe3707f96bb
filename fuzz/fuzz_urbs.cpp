// URBS .q files; bit 6 of the switch byte gives -date.
#include "fuzz_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const flowpack_fuzz::InputKind kind{"-urbs", "q", ".q", "-date"};
  return flowpack_fuzz::convert(kind, data, size);
}
