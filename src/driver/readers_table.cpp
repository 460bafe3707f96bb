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
  const char* name;
  ReaderFunction read;
};

constexpr ReaderEntry k_readers[] = {
    {InputFormat::kolva, "KOLVA fixed field", read_kolva},
    {InputFormat::rafts, "XP-RAFTS", read_rafts},
    {InputFormat::rorb, "RORB", read_rorb},
    {InputFormat::rows, "row block", read_rows},
    {InputFormat::urbs, "URBS", read_urbs},
    {InputFormat::wbnm, "WBNM", read_wbnm},
    // Read from the file by name rather than line by line: xpint/xp_input.h.
    {InputFormat::xp, "XP interface", nullptr},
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

const char* input_format_name(InputFormat format) {
  for (const auto& entry : k_readers) {
    if (entry.format == format) {
      return entry.name;
    }
  }
  return "";
}

}  // namespace flowpack
