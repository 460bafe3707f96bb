#include "readers/wbnm.h"

#include <string_view>

#include "support/console.h"
#include "support/free_format.h"
#include "support/text.h"

namespace flowpack {

namespace {

constexpr LimitTexts k_limits{" WBNM time-series allowed.", " points in a WBNM time-series.",
                              " WBNM maximum/minimum records allowed."};
constexpr std::string_view k_hydrographs = "#####START_HYDROGRAPHS_";
constexpr std::string_view k_peak_summary = "#####START_PEAK_SUMMARY";
constexpr std::string_view k_storm = "#####START_STORM#";
constexpr std::string_view k_results = "#####START_RESULTS_STORM_";

bool is_marker(std::string_view line) { return !line.empty() && line[0] == '#'; }

std::string storm_marker(std::int32_t k) { return std::string(k_storm) + ainteger(k); }

// Reads on to the first marker line holding the flag; false at the end of the file.
bool find_marker(LineReader& lines, std::string_view flag) {
  std::string_view line;
  return lines.find(
      [&](std::string_view l) { return is_marker(l) && flagexists(l, flag); }, line);
}

// The markers where storm k's part of the file begins. WBNM lists every
// storm ("#####START_STORM#k") in its storm block before the results, and
// then writes each storm's results under "#####START_RESULTS_STORM_k"; a
// file may also give a storm's results right after its own storm marker.
struct StormMarkers {
  std::string storm;
  std::string results;

  explicit StormMarkers(std::int32_t k)
      : storm(storm_marker(k)), results(std::string(k_results) + ainteger(k)) {}
  bool start(std::string_view line) const {
    return is_marker(line) && (flagexists(line, storm) || flagexists(line, results));
  }
};

// Reads one hydrograph block whose marker line is the current line. True when
// a marker line ended it (that line is then the reader's current line).
bool read_hydrograph_block(ReaderRun& run, std::string_view marker) {
  LineReader& lines = *run.lines;
  std::string_view name = marker.size() > k_hydrographs.size() ? marker.substr(k_hydrographs.size())
                                                               : std::string_view{};
  Series& series = start_series(run.store, rtrim(name), k_limits);
  console_write("...Reading WBNM Hydrograph: " + std::string(rtrim(series.id)) + "\n");

  std::string_view line;
  if (!lines.next(line)) {
    expected_after_line(
        lines, lines.line_number(),
        "The column header line of WBNM hydrograph " + std::string(rtrim(series.id)));
  }
  bool ended = false;
  float numbers[9] = {};
  while (lines.next(line)) {
    if (is_marker(line)) {
      ended = true;
      break;
    }
    // Empty fields leave the previous value, as list-directed input does.
    std::int32_t j = series.nval + 1;
    numbers[0] = static_cast<std::size_t>(j - 1) < run.store.t.size()
                     ? run.store.t[static_cast<std::size_t>(j - 1)]
                     : 0.0f;
    numbers[8] = series.value(j);
    if (read_reals(line, numbers, 9) != ListStatus::ok) {
      read_error(lines);
    }
    append_value(run.store, series, numbers[8], numbers[5] + numbers[6], numbers[0], k_limits);
  }
  if (series.nval == 0) {
    expected_after_line(lines, lines.line_number() - (ended ? 1 : 0),
                        "A data line of WBNM hydrograph " + std::string(rtrim(series.id)));
  }
  close_series(run.store, series);
  return ended;
}

// Reads the storm's peak summary block. True when a marker line ended it.
bool read_peak_summary(ReaderRun& run) {
  LineReader& lines = *run.lines;
  std::string_view line;
  for (int skip = 0; skip < 6; ++skip) {
    if (!lines.next(line)) {
      expected_after_line(lines, lines.line_number(), "A header line of the WBNM peak summary");
    }
  }
  while (lines.next(line)) {
    if (is_marker(line)) {
      return true;
    }
    std::string_view name = trimf(line.substr(0, 12));
    std::int32_t k = find_or_add_peak(run.store, name, asame_key(name), k_limits);
    float numbers[8] = {};
    std::string_view rest = line.size() > 12 ? line.substr(12) : std::string_view{};
    if (read_reals(rest, numbers, 8) != ListStatus::ok) {
      read_error(lines);
    }
    offer_location_peak(run.store, k, numbers[7]);
  }
  return false;
}

}  // namespace

void read_wbnm(ReaderRun& run) {
  LineReader& lines = *run.lines;
  const StormMarkers this_storm(run.storm);
  const StormMarkers next_storm(run.storm + 1);
  std::string_view line;
  if (!lines.find([&](std::string_view l) { return this_storm.start(l); }, line) ||
      !find_marker(lines, k_hydrographs)) {
    return;
  }
  lines.step_back();

  while (lines.next(line)) {
    if (!is_marker(line)) {
      continue;
    }
    // The marker line that ends a block may itself start the next one.
    for (;;) {
      bool ended = false;
      if (flagexists(line, k_hydrographs)) {
        ended = read_hydrograph_block(run, line);
      } else if (flagexists(line, k_peak_summary)) {
        ended = read_peak_summary(run);
      } else {
        break;
      }
      if (!ended) {
        return;
      }
      line = lines.current();
    }
    if (next_storm.start(line)) {
      lines.step_back();
      return;
    }
  }
}

bool wbnmeventnames(LineReader& lines, std::int32_t count, std::vector<std::string>& events) {
  // Grown name by name: the count comes from the file and is only believed
  // as far as storm markers back it.
  events.clear();
  std::string_view line;
  for (std::int32_t k = 1; k <= count; ++k) {
    if (!find_marker(lines, storm_marker(k)) || !lines.next(line)) {
      return false;
    }
    // Columns from four after the start of "ARI" up to just before "Mins".
    std::size_t ari = line.find("ARI");
    std::size_t mins = line.find("Mins");
    long p = ari == std::string_view::npos ? 0 : static_cast<long>(ari) + 1;
    long q = mins == std::string_view::npos ? 0 : static_cast<long>(mins) + 1;
    long first = p + 4;
    long last = q - 1;
    events.emplace_back();
    if (last >= first) {
      events.back().assign(line.substr(static_cast<std::size_t>(first - 1),
                                       static_cast<std::size_t>(last - first + 1)));
    }
  }
  return true;
}

}  // namespace flowpack

namespace flowpack {

std::vector<StormExtent> list_wbnm_storms(LineReader& lines, std::string_view input_name) {
  const std::string storm_block_issue =
      "\nIssue with Storm Block in file: " + std::string(input_name) + " .\n";
  if (!find_marker(lines, "#####START_STORM_BLOCK")) {
    input_error(
        "\nERROR - #####START_STORM_BLOCK not found, possible format error within wbnm out file "
        "\n" +
            storm_block_issue,
        lines, 0);
  }
  // The number of storms is the line after the marker.
  std::int32_t count = 0;
  std::string_view line;
  if (!lines.next(line) || !checkint4(line, count) || count < 0) {
    input_error(storm_block_issue, lines);
  }
  console_write("\nA total of " + ainteger(count) +
                " storms were identified in the storm block.\n");
  std::vector<std::string> events;
  if (!wbnmeventnames(lines, count, events)) {
    input_error("\nIssue with populating event names within: " + std::string(input_name) + " .\n",
                lines, 0);
  }
  // The established wording, misspelling included: scripts match on it.
  console_write(" Multiple WBMN Event Names Sucessfully Read:\n");
  std::vector<StormExtent> storms;
  storms.reserve(events.size());
  for (const std::string& event : events) {
    // A storm line right-aligns its duration ("ARI   60 Mins"): the blanks
    // must not end up in file names or summary headers.
    StormExtent storm;
    storm.event = std::string(trimf(event));
    console_write("\nDuration " + storm.event + " mins was identified.\n");
    storms.push_back(std::move(storm));
  }
  return storms;
}

}  // namespace flowpack
