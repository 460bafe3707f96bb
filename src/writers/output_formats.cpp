/*
 * Looks up the row of k_output_kinds for a format. From the rows it also derives the console line
 * before an output's name and whether -thour applies.
 */
#include "writers/output_formats.h"

namespace flowpack {

const OutputKind& output_kind(OutputFormat format) {
  for (const auto& kind : k_output_kinds) {
    if (kind.format == format) {
      return kind;
    }
  }
  // Not reached: every format has a row.
  return k_output_kinds[0];
}

std::string output_line(const OutputKind& kind, std::string_view line) {
  return line.empty() ? "   " + std::string(kind.name) + " Output File: " : std::string(line);
}

// Example: -thour with .ts1 output gives false, since of the rows shown only .csv sets
// hours_switch_applies.
bool times_in_hours(const WriterOptions& options) {
  return options.times_in_hours && output_kind(options.output_format).hours_switch_applies;
}

}  // namespace flowpack
