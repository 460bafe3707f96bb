#pragma once
// One conversion run in-process for the fuzz targets: the input's first
// bytes choose the switches, the rest is the file (or, for the storm-names
// target, the event-name file and the model file). Each run works in a
// private folder that is emptied again afterwards.
//
// Switch bytes (the first three bytes of every input):
//   byte 0  bits 0-1  output: 0 none given, 1 -ts1, 2 -csv, 3 -ts2
//           bit 2 -s0, bit 3 -e0, bit 4 -thour
//           bit 5     two copies of the file, converted as one wildcard group
//           bit 6     the kind's own option (-mw for WBNM, -date for URBS)
//           bit 7     -col with byte 1 as the count
//   byte 1  the -col count
//   byte 2  the -dt of RORB runs, in minutes (0 leaves -dt out)
// The storm-names target splits the rest at the first k_events_separator:
// event names before it, the model file after it.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace flowpack_fuzz {

inline constexpr std::string_view k_events_separator = "\n%%EVENTS%%\n";

struct InputKind {
  const char* kind_switch;  // "-wbnm"
  const char* stem;         // the input's name is stem + suffix
  const char* suffix;
  const char* own_option;  // bit 6 of byte 0, or nullptr
  bool dt_from_byte = false;
  bool event_file = false;  // -mr with an event-name file
};

// Converts one input; always returns 0 (a fault shows as a sanitizer report).
int convert(const InputKind& kind, const std::uint8_t* data, std::size_t size);

}  // namespace flowpack_fuzz
