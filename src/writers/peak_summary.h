#pragma once
// Peak-flow summaries in .csv form, from which the user picks the critical
// storm duration: one per input argument (a peak per location, and for a
// wildcard group the file that gave it), and one per multi-storm file with a
// column per storm.
//
//   "ID","Q Peak","File"
//   "Outlet",          12.345,"Q100_60m"

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/file_peaks.h"
#include "store/run_options.h"

namespace flowpack {

// The peaks a summary is written from: the locations (1-based k, in the
// run's order), columns of cells by k (an argument's, or a multi-storm
// file's storms'), and the name part of each converted file, which a cell's
// `file` numbers.
struct PeakTable {
  std::span<const std::string> locations;
  std::span<const std::vector<PeakCell>> columns;
  std::span<const std::string> file_parts;
};

// Writes the summary of input argument a (1-based) as `file_name`, over the
// locations its files hold in the run's order; with
// `with_file` (a pattern's group) each peak also names the file it came from.
// `value_header` heads the column of peaks: what they are, where the series
// are not flows ("Max depth").
void write_argument_summary(const PeakTable& table, std::string_view file_name, bool with_file,
                            std::int32_t a, std::string_view value_header = "Q Peak");

// Writes the per-storm summary of one multi-storm file (a column per
// storm), over the locations the file holds; a storm without a location
// gives it -99999.000.
void write_event_summary(const PeakTable& table, const WriterOptions& options,
                         std::string_view file_name, const std::vector<std::string>& events);

}  // namespace flowpack
