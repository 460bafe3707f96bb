#pragma once
// What every text reader is given for one run (one output file, or one
// storm of a multi-storm file), and the messages they share.

#include <cstdint>
#include <span>
#include <string_view>

#include "store/hydrograph_store.h"
#include "store/run_options.h"
#include "support/free_format.h"
#include "support/line_reader.h"

namespace flowpack {

struct ReaderRun {
  LineReader& lines;
  HydrographStore& store;
  const RunOptions& options;
  std::int32_t storm = 1;  // the storm (event) this run reads
  // The matched input file name; row blocks without a title are named after it.
  std::string_view input_name = {};
};

using ReaderFunction = void (*)(ReaderRun& run);

// "ERROR - Reading input file at line" and the number of the line read last.
[[noreturn]] void read_error(const LineReader& lines);
// The same message for a line other than the one read last.
[[noreturn]] void read_error(long line_number);

// The file ended (or a block was empty) where `what` had to follow line
// `line_number`.
[[noreturn]] void expected_after_line(long line_number, std::string_view what);

// Time j (1-based) of the scratch axis, in minutes; the axis grows as needed.
void set_step_time(HydrographStore& store, std::int32_t j, float minutes);

// Enters the peak of a series into the current peak column. A location
// seen for the first time starts from the series' first value; a known one
// keeps its record unless a value is strictly larger, so a not-a-number
// never replaces a record.
void enter_series_peak(HydrographStore& store, const Series& series, const LimitTexts& limits);
// The same for every series of the store.
void enter_series_peaks(HydrographStore& store, const LimitTexts& limits);

}  // namespace flowpack
