#include "driver/readers_table.h"

#include "readers/kolva.h"
#include "readers/rafts.h"
#include "readers/rorb.h"
#include "readers/rows.h"
#include "readers/urbs.h"
#include "readers/wbnm.h"

namespace flowpack {

namespace {

struct ReaderEntry {
  InputFormat format;
  ReaderFunction read;
};

constexpr ReaderEntry k_readers[] = {
    {InputFormat::kolva, read_kolva},
    {InputFormat::rafts, read_rafts},
    {InputFormat::rorb, read_rorb},
    {InputFormat::rows, read_rows},
    {InputFormat::urbs, read_urbs},
    {InputFormat::wbnm, read_wbnm},
    // Read from the file by name rather than line by line: xpint/xp_input.h,
    // xpint/swmm5_input.h.
    {InputFormat::xp, nullptr},
    {InputFormat::swmm, nullptr},
};

}  // namespace

ReaderFunction reader_for(InputFormat format) {
  for (const auto& entry : k_readers) {
    if (entry.format == format) {
      return entry.read;
    }
  }
  return nullptr;
}

}  // namespace flowpack
