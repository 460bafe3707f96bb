#include "readers/rafts.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "support/fixed_field.h"
#include "support/free_format.h"
#include "support/text.h"

namespace flowpack {

namespace {

constexpr LimitTexts k_limits{" RAFTS time-series allowed.", " points in a RAFTS time-series.",
                              " RAFTS maximum/minimum records allowed."};
constexpr std::size_t k_name_column = 10;  // 0-based start of columns 11-110
constexpr std::size_t k_name_width = 100;
constexpr std::int32_t k_values_per_line = 5;

struct StormHeader {
  std::int32_t storm = 0;
  std::int32_t catchments = 0;
  std::int32_t increments = 0;
  float increment = 0.0f;
};

bool only_blanks(std::string_view line) {
  return line.find_first_not_of(" \t") == line.npos;
}

[[noreturn]] void header_error(const LineReader& lines, const std::string& what) {
  input_error("\nERROR - RAFTS storm header at line " +
                  integer_text(static_cast<std::int32_t>(lines.line_number())) + " " + what + "\n",
              lines);
}

// Reads the storm header that starts on `line`; like any free-format read
// from the file it runs on over following lines until its four numbers are
// read. A storm needs at least one flow per catchment, and no more than a
// series holds.
StormHeader read_header(LineReader& lines, std::string_view line) {
  StormHeader header;
  const ListTarget targets[] = {int4_target(header.storm), int4_target(header.catchments),
                                int4_target(header.increments), real4_target(header.increment)};
  if (read_list(line, targets, &lines) != ListStatus::ok) {
    read_error(lines);
  }
  if (header.increments < 1) {
    header_error(lines, "gives " + integer_text(header.increments) +
                            " time increments; at least 1 expected");
  }
  if (header.increments > k_max_values) {
    limit_exceeded(k_max_values, k_limits.values);
  }
  return header;
}

// The next line that is not blank, for a storm header; false at the end of
// the file (blank lines after the last storm end it like the file's end).
bool next_header_line(LineReader& lines, std::string_view& line) {
  do {
    if (!lines.next(line)) {
      return false;
    }
  } while (only_blanks(line));
  return true;
}

// A storm header is read in free format, where a tab separates like a
// blank: its first number may follow tabs, and may carry a sign.
bool starts_with_header_number(std::string_view line) {
  const std::size_t at = line.find_first_not_of(" \t");
  return at != std::string_view::npos &&
         (is_digit(line[at]) || line[at] == '-' || line[at] == '+' || line[at] == '.');
}

// The file's first storm header: a file that has none, or whose first line
// is not even a number, is no RAFTS file at all.
std::string_view first_header_line(LineReader& lines) {
  std::string_view line;
  if (!next_header_line(lines, line) || !starts_with_header_number(line)) {
    nothing_of_kind("RAFTS storm", "no storm header line of numbers at its start");
  }
  return line;
}

// Walks the storm headers of a multi-storm file from the top, jumping from
// each header over its catchments' lines to the next header. The storms
// must be numbered 1, 2, ... in file order: output names, event names and
// peak columns are all matched up by that number. Each storm is handed on
// with the number of its header's first line and where that line begins.
template <typename OnStorm>
void scan_storms(LineReader& lines, OnStorm&& on_storm) {
  std::string_view line = first_header_line(lines);
  for (std::int32_t expected = 1; expected == 1 || next_header_line(lines, line); ++expected) {
    const long header_line = lines.line_number();
    const std::int64_t header_byte = lines.line_offset();
    StormHeader header = read_header(lines, line);
    if (header.storm != expected) {
      header_error(lines, "gives storm number " + integer_text(header.storm) + "; storm " +
                              integer_text(expected) + " expected");
    }
    if (header.catchments < 0) {
      header_error(lines,
                   "gives " + integer_text(header.catchments) + " catchments; 0 or more expected");
    }
    std::int64_t lines_per_catchment =
        1 + (header.increments + k_values_per_line - 1) / k_values_per_line;
    std::int64_t last_line = lines.line_number() + header.catchments * lines_per_catchment;
    on_storm(header, header_line, header_byte, last_line);
    if (!lines.skip_to(last_line)) {
      return;
    }
  }
}

// Reads the catchment whose name line is `name_line`: n flows on the common
// axis (store.read_times). False when the name line is a blank last line of the file,
// which holds no catchment.
bool read_catchment(ReaderRun& run, std::string_view name_line, std::int32_t n) {
  LineReader& lines = *run.lines;
  HydrographStore& store = run.store;
  // Copied: the next read may move the line's text.
  const std::string name(rtrim(fixed_field(name_line, k_name_column, k_name_width)));
  const bool blank_line = rtrim(name_line).empty();

  std::string_view line;
  if (!lines.next(line)) {
    if (blank_line) {
      return false;
    }
    expected_after_line(lines, lines.line_number(), "A value line of RAFTS catchment " + name);
  }
  const int width = rafts_field_width(line);
  lines.step_back();

  Series& series = start_series(store, name, k_limits);
  run.say("...Reading RAFTS Hydrograph: " + name + " (5g" + std::to_string(width) +
                " format)...\n");
  auto count = static_cast<std::size_t>(n);
  float* values = append_values(series, n, false, k_limits).values.data();
  const auto w = static_cast<std::size_t>(width);
  if (!read_fixed_fields(lines, values, n, k_values_per_line, w)) {
    expected_after_line(lines, lines.line_number(), "A value line of RAFTS catchment " + name);
  }
  close_series(store, series);

  std::int32_t k = find_or_add_peak(store, name, same_text_key(name), k_limits);
  offer_location_peaks(store, k, {values, count});
  return true;
}

}  // namespace

int rafts_field_width(std::string_view first_value_line) {
  std::size_t length = rtrim(first_value_line).size();
  if (length > 80) {
    return 20;
  }
  return length > 60 ? 16 : 12;
}

void read_rafts(ReaderRun& run) {
  LineReader& lines = *run.lines;
  HydrographStore& store = run.store;
  std::string_view line;
  if (run.storm == 1) {
    line = first_header_line(lines);
  } else if (!next_header_line(lines, line)) {
    expected_after_line(lines, lines.line_number(), "A RAFTS storm header");
  }
  StormHeader header = read_header(lines, line);
  const StormExtent* storm = nullptr;
  std::int32_t n = header.increments;
  float dt = header.increment;
  if (run.options.multi_event) {
    if (run.extent == nullptr) {
      expected_after_line(lines, lines.line_number(), "RAFTS storm " + integer_text(run.storm));
    }
    storm = run.extent;
    n = storm->steps;
    dt = storm->step;
  }

  // One axis for every catchment of the storm: flow j at j × dt.
  auto count = static_cast<std::size_t>(n);
  if (store.read_times.size() < count) {
    store.read_times.resize(count);
  }
  for (std::int32_t j = 1; j <= n; ++j) {
    store.read_times[static_cast<std::size_t>(j - 1)] = static_cast<float>(j) * dt;
  }

  if (storm == nullptr) {
    while (lines.next(line) && read_catchment(run, line, n)) {
    }
    run.say("...Finished Extracting Data\n");
    return;
  }
  // The storm's catchments end at its last line; a file that ends before
  // that has lost catchments the header promises.
  while (lines.line_number() < storm->last_line) {
    if (!lines.next(line)) {
      expected_after_line(lines, lines.line_number(),
                          "A catchment name line of RAFTS storm " + integer_text(run.storm));
    }
    read_catchment(run, line, n);
  }
  run.say("...Finished Extracting Data for storm: " + integer_text(run.storm) + "\n");
}

std::vector<StormExtent> rafts_storm_extents(LineReader& lines) {
  std::vector<StormExtent> storms;
  scan_storms(lines, [&](const StormHeader& header, long header_line, std::int64_t header_byte,
                         std::int64_t last_line) {
    storms.push_back(StormExtent{{}, header.catchments, header.increments, header.increment,
                                 last_line, header_line, header_byte});
  });
  return storms;
}

std::vector<StormExtent> list_rafts_storms(LineReader& lines, std::string_view /*input_name*/,
                                           HydrographStore& /*store*/, MessageSink& messages) {
  // One pass over the file both counts the storms and notes where each ends.
  std::vector<StormExtent> storms = rafts_storm_extents(lines);
  messages.progress("\nA total of " + integer_text(static_cast<std::int32_t>(storms.size())) +
                " storms were identified in the rafts loc or tot file.\n");
  return storms;
}

void report_rafts_storms(const std::vector<StormExtent>& storms, MessageSink& messages) {
  messages.progress("\nAllocated RAFTS Storm Information Arrays - Successful.\n");
  for (std::size_t k = 0; k < storms.size(); ++k) {
    const StormExtent& storm = storms[k];
    messages.progress("\nStorm: " + integer_text(static_cast<std::int32_t>(k + 1)) +
                  " - Number of Subcatchments = " + integer_text(storm.series) +
                  " Number of Time Increments = " + integer_text(storm.steps) +
                  " Time Increment = " + real_text(storm.step) + ".\n");
  }
}

}  // namespace flowpack
