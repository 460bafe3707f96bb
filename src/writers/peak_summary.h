#pragma once
// Peak-flow summaries in .csv form, from which the user picks the critical
// storm duration: one per input argument (a peak per location, and for a
// wildcard group the file that gave it), and one per multi-storm file with a
// column per storm.
//
//   "ID","Q Peak","File"
//   "Outlet",          12.345,"Q100_60m"

#include <string>
#include <string_view>
#include <vector>

#include "store/hydrograph_store.h"
#include "store/run_options.h"

namespace flowpack {

// The summary's file name for input argument `pattern`: the peak base name
// + "_peak_Q.csv", or for a wildcard pattern the text before the first '*'
// + "_peak_Q_" + the text after it + ".csv".
std::string argument_summary_name(std::string_view pattern, std::string_view peak_base_name);
// The same name with `tag` in place of "_peak_Q", for the files that
// accompany the summary.
std::string argument_file_name(std::string_view pattern, std::string_view peak_base_name,
                               std::string_view tag);

// Writes the summary of input argument a (1-based).
void write_argument_summary(const HydrographStore& store, std::string_view pattern,
                            std::string_view peak_base_name, std::int32_t a);

// Writes the per-storm summary of one multi-storm file.
void write_event_summary(const HydrographStore& store, const RunOptions& options,
                         std::string_view file_name, const std::vector<std::string>& events);

}  // namespace flowpack
