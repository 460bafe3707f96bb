#include "readers/wbnm.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <string_view>

#include "readers/read_in_parts.h"
#include "readers/wbnm_layout.h"
#include "readers/wbnm_simulations.h"
#include "support/free_format.h"
#include "support/text.h"

namespace flowpack {

namespace {

constexpr LimitTexts k_limits{" WBNM time-series allowed.", " points in a WBNM time-series.",
                              " WBNM maximum/minimum records allowed."};
constexpr std::string_view k_hydrographs = "#####START_HYDROGRAPHS_";
constexpr std::string_view k_storm = "#####START_STORM#";
constexpr std::string_view k_results = "#####START_RESULTS_STORM_";

bool is_marker(std::string_view line) { return !line.empty() && line[0] == '#'; }

std::string storm_marker(std::int32_t k) {
  return std::string(k_storm) + integer_text(k);
}

// Reads on to the first marker line holding the flag; false at the end of the file.
bool find_marker(LineReader& lines, std::string_view flag) {
  std::string_view line;
  return lines.find([&](std::string_view l) { return is_marker(l) && has_flag(l, flag); }, line);
}

// The markers where storm k's part of the file begins. WBNM lists every
// storm ("#####START_STORM#k") in its storm block before the results, and
// then writes each storm's results under "#####START_RESULTS_STORM_k"; a
// file may also give a storm's results right after its own storm marker.
struct StormMarkers {
  std::string storm;
  std::string results;

  explicit StormMarkers(std::int32_t k)
      : storm(storm_marker(k)), results(std::string(k_results) + integer_text(k)) {}
  bool start(std::string_view line) const {
    return is_marker(line) && (has_flag(line, storm) || has_flag(line, results));
  }
};

// What one run has met, for the checks at its end.
struct RunState {
  // A block was closed by "#####END_HYDROGRAPHS_": the model writes every
  // block whole, so one that the end of the file cuts off was cut short.
  bool closes_blocks = false;
  bool peak_table = false;
  // Simulation markers met in a run over a storm, and the first one's tag.
  std::int32_t simulations = 0;
  std::string first_tag;
  long first_line = 0;
};

// A block read apart from the blocks before it (a part of a large file) does
// not have their times, which a data line with its time left empty takes,
// nor an earlier storm's values: a field that would take them reads
// k_not_at_hand instead.

// Reads one hydrograph block whose marker line is the current line. True when
// a marker line ended it (that line is then the reader's current line).
// `apart`: the store holds only the blocks of the block's own part.
bool read_hydrograph_block(ReaderRun& run, std::string_view marker, RunState& state,
                           bool apart = false) {
  LineReader& lines = *run.lines;
  const long first_line = lines.line_number();
  const bool tagged = !tag_of(marker).empty();
  std::string_view name = marker.size() > k_hydrographs.size() ? marker.substr(k_hydrographs.size())
                                                               : std::string_view{};
  Series& series = start_series(run.store, name_before_tag(name), k_limits);
  run.say("...Reading WBNM Hydrograph: " + std::string(rtrim(series.id)) + "\n");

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
    std::int32_t j = series.count + 1;
    const bool time_at_hand = static_cast<std::size_t>(j - 1) < run.store.read_times.size();
    numbers[0] = time_at_hand ? run.store.read_times[static_cast<std::size_t>(j - 1)]
                 : apart      ? std::bit_cast<float>(k_not_at_hand)
                              : 0.0f;
    // Apart, the series is new: what an earlier storm left in its slot is
    // not at hand either.
    numbers[8] = apart ? std::bit_cast<float>(k_not_at_hand) : series.value(j);
    if (read_reals(line, numbers, 9) != ListStatus::ok) {
      read_error(lines);
    }
    if (apart && (std::bit_cast<std::uint32_t>(numbers[0]) == k_not_at_hand ||
                  std::bit_cast<std::uint32_t>(numbers[8]) == k_not_at_hand)) {
      throw ReadInOrder{};
    }
    append_value(run.store, series, numbers[8], numbers[5] + numbers[6], numbers[0], k_limits);
  }
  if (ended && is_hydrograph_end_marker(line)) {
    state.closes_blocks = true;
  }
  if (!ended && (state.closes_blocks || tagged)) {
    wbnm_block_cut_off(lines, "WBNM hydrograph " + std::string(rtrim(series.id)), first_line);
  }
  if (series.count == 0) {
    expected_after_line(lines, lines.line_number() - (ended ? 1 : 0),
                        "A data line of WBNM hydrograph " + std::string(rtrim(series.id)));
  }
  close_series(run.store, series);
  return ended;
}

// Reads the storm's peak summary block. True when a marker line ended it.
bool read_peak_summary(ReaderRun& run, RunState& state) {
  LineReader& lines = *run.lines;
  const long first_line = lines.line_number();
  const bool tagged = !tag_of(lines.current()).empty();
  state.peak_table = true;
  std::string_view line;
  for (int skip = 0; skip < 6; ++skip) {
    if (!lines.next(line)) {
      expected_after_line(lines, lines.line_number(), "A header line of the WBNM peak summary");
    }
    // The header states the units: "(Discharges in m3/s)".
    constexpr std::string_view k_units = "Discharges in ";
    if (std::size_t at = line.find(k_units); at != std::string_view::npos) {
      std::string_view units = line.substr(at + k_units.size());
      note_flow_units(run.store, rtrim(units.substr(0, units.find(')'))));
    }
  }
  while (lines.next(line)) {
    if (is_marker(line)) {
      return true;
    }
    std::string_view name = trim(name_before_tag(line.substr(0, 12)));
    std::int32_t k = find_or_add_peak(run.store, name, same_text_key(name), k_limits);
    float numbers[8] = {};
    std::string_view rest = line.size() > 12 ? line.substr(12) : std::string_view{};
    if (read_reals(rest, numbers, 8) != ListStatus::ok) {
      read_error(lines);
    }
    offer_location_peak(run.store, k, numbers[7]);
  }
  if (state.closes_blocks || tagged) {
    wbnm_block_cut_off(lines, "WBNM peak summary", first_line);
  }
  return false;
}

// Reads the blocks from the current line on, up to the marker line where
// `ends` holds (left to be read again by the next run) or the end of the file.
template <typename Ends>
void read_blocks(ReaderRun& run, RunState& state, Ends ends) {
  LineReader& lines = *run.lines;
  std::string_view line;
  while (lines.next(line)) {
    if (!is_marker(line)) {
      continue;
    }
    // The marker line that ends a block may itself start the next one.
    for (;;) {
      bool ended = false;
      if (has_flag(line, k_hydrographs)) {
        ended = read_hydrograph_block(run, line, state, run.apart);
      } else if (is_peak_summary_marker(line)) {
        ended = read_peak_summary(run, state);
      } else {
        break;
      }
      if (!ended) {
        return;
      }
      line = lines.current();
    }
    if (ends(line)) {
      lines.step_back();
      return;
    }
  }
}

// A large file's hydrograph blocks are parsed on worker threads, a part of a
// few blocks to a job (read_in_parts.h). Only the blocks' lines are handed
// out: the thread that finds them reads everything else as read_blocks does.
// A block that follows another in a part's chain starts at the marker line
// that ended the one before.
class WbnmPart final : public FilePart {
 public:
  // Whether a block before the part was closed by an end marker.
  bool closes_blocks_before = false;

  void read(ReaderRun& run, bool apart) override {
    LineReader& lines = *run.lines;
    RunState state;
    state.closes_blocks = closes_blocks_before;
    std::string_view line;
    for (const BlockChain& chain : chains) {
      lines.set_line_number(chain.first_line - 1);
      lines.next(line);
      for (std::int32_t b = 0; b < chain.blocks; ++b) {
        if (!read_hydrograph_block(run, line, state, apart)) {
          return;
        }
        line = lines.current();
      }
    }
  }
};

// Hands the hydrograph block at the current marker line to the part (whose
// chain counts it already), up to
// the marker line that ends it (included, and then the current line). True
// when a marker line ended it. The column header is taken whatever it holds,
// as the block's reader takes it; the data lines are passed over in bulk.
bool hand_out_block(LineReader& lines, std::string_view marker, WbnmPart& part,
                    RunState& state) {
  // A block that follows another in the part's chain starts at the line that
  // ended that one, which the part holds already.
  if (part.chains.back().blocks == 1) {
    append_line(part.text, marker);
  }
  std::string_view line;
  if (!lines.next(line)) {
    return false;
  }
  append_line(part.text, line);
  const long header_line = lines.line_number();
  const bool ended = lines.copy_lines_before('#', part.text);
  if (part.values_hint == 0) {
    part.values_hint = static_cast<std::int32_t>(lines.line_number() - header_line);
  }
  if (!ended) {
    return false;
  }
  lines.next(line);
  append_line(part.text, line);
  if (is_hydrograph_end_marker(line)) {
    state.closes_blocks = true;
  }
  return true;
}

// read_blocks with the hydrograph blocks parsed on `threads` threads.
template <typename Ends>
void read_blocks_in_parts(ReaderRun& run, RunState& state, Ends ends, int threads) {
  LineReader& lines = *run.lines;
  PartPipeline pipeline(run, threads);
  PartUnderWay<WbnmPart> part(pipeline);
  std::string_view line;
  while (lines.next(line)) {
    if (!is_marker(line)) {
      continue;
    }
    bool in_chain = false;
    for (;;) {
      bool ended = false;
      if (has_flag(line, k_hydrographs)) {
        if (part.empty()) {
          part.get().closes_blocks_before = state.closes_blocks;
          in_chain = false;
        }
        if (!in_chain) {
          part.get().chains.push_back({lines.line_number(), 0});
          in_chain = true;
        }
        ++part.get().chains.back().blocks;
        ended = hand_out_block(lines, line, part.get(), state);
        part.send_if_full();
      } else if (is_peak_summary_marker(line)) {
        part.finish();
        ended = read_peak_summary(run, state);
      } else {
        break;
      }
      if (!ended) {
        part.finish();
        return;
      }
      line = lines.current();
    }
    if (ends(line)) {
      part.finish();
      lines.step_back();
      return;
    }
  }
  part.finish();
}

// The blocks from the current line on, as read_blocks reads them: in parts
// on several threads where the run has them and the file is large.
template <typename Ends>
void read_blocks_on_threads(ReaderRun& run, RunState& state, Ends ends) {
  const PartThreads threads(run);
  if (threads.count() > 1) {
    read_blocks_in_parts(run, state, ends, threads.count());
    return;
  }
  read_blocks(run, state, ends);
}

// A storm or simulation whose hydrographs came whole but whose peak table
// never came: its locations would be missing from the summary unnoticed.
void check_peak_table(ReaderRun& run, const RunState& state, const std::string& what) {
  if (state.closes_blocks && !state.peak_table && run.store.series_count > 0) {
    run.warn("\nWARNING - No peak summary for " + what + " of " + std::string(run.input_name) +
             ": its peaks are missing from the summary.\n");
    run.store.input_warning = true;
  }
}

// Notes a simulation marker met while looking for a storm's first
// hydrograph; one met after another means the earlier held no hydrographs.
void note_simulation(ReaderRun& run, RunState& state, std::string_view marker) {
  if (state.simulations > 0) {
    run.warn("\nWARNING - Simulation ::" + state.first_tag + " (storm " + integer_text(run.storm) +
                 ", line " + integer_text(static_cast<std::int32_t>(state.first_line)) + ") of " +
                 std::string(run.input_name) + " holds no hydrographs.\n",
             state.first_line);
    run.store.input_warning = true;
  }
  ++state.simulations;
  state.first_tag = std::string(tag_of(marker));
  state.first_line = run.lines->line_number();
}

// A file converted as one output whose storm 1 gave no hydrograph: most
// likely a file of another kind, which is told as such.
[[noreturn]] void no_hydrographs_in_storm_1(LineReader& lines) {
  lines.rewind();
  if (!find_marker(lines, k_hydrographs)) {
    nothing_of_kind("WBNM hydrograph", "no #####START_HYDROGRAPHS_ line");
  }
  nothing_of_kind("WBNM hydrograph of storm 1",
                  "no #####START_HYDROGRAPHS_ line after #####START_STORM#1");
}

// The rest of a file converted as one output, read to its end: the
// simulations its first storm's first one leaves out, and whether it is
// complete.
void check_rest_of_file(ReaderRun& run, const RunState& state, bool meta_file) {
  WbnmFileEnd end;
  end.meta_file = meta_file;
  end.simulations = state.simulations;
  end.last_tag = state.first_tag;
  scan_to_file_end(*run.lines, end);
  if (state.simulations > 0 && end.simulations > 1) {
    // With -crit the file would be one storm named after the file, which
    // gives no duration: what is missing is -mw, and that is said first.
    const std::string held = "\nWARNING - " + std::string(run.input_name) + " holds " +
                             integer_text(end.simulations) + " simulations; ";
    const std::string first = "::" + state.first_tag;
    run.warn(run.options.crit ? held + "-crit needs each as a storm of its own: add -mw. Only the "
                                       "first, " + first + ", was converted.\n"
                              : held + "only the first, " + first +
                                    ", was converted. Use -mw to convert each to an output of "
                                    "its own.\n");
    run.store.input_warning = true;
    run.store.simulations_left_out = true;
  }
  SilentSink silent;
  if (warn_if_cut_short(run.input_name, end, run.messages != nullptr ? *run.messages : silent)) {
    run.store.input_warning = true;
  }
}

// Event e of a multi-storm run whose events are simulations: from its marker
// line, found by the storm list, to the next simulation or storm.
void read_simulation(ReaderRun& run, long first_line) {
  LineReader& lines = *run.lines;
  std::string_view line;
  if (!lines.find([&](std::string_view) { return lines.line_number() >= first_line; }, line) ||
      lines.line_number() != first_line) {
    return;
  }
  const std::string tag(tag_of(line));
  RunState state;
  read_blocks(run, state, [](std::string_view l) {
    return is_simulation_marker(l) || has_flag(l, k_storm) || has_flag(l, k_results);
  });
  check_peak_table(run, state, "simulation ::" + tag);
}

// Storms that hold simulations give an event per simulation, named from its
// tag.
std::vector<StormExtent> list_simulations(const WbnmLayout& layout, LineReader& lines,
                                          std::string_view input_name, HydrographStore& store,
                                          MessageSink& messages) {
  std::vector<StormExtent> storms;
  std::vector<std::string> names;
  std::vector<long> starts;
  if (!wbnm_simulation_events(layout, lines, input_name, messages, names, starts)) {
    store.input_warning = true;
  }
  messages.progress("\nA total of " + integer_text(static_cast<std::int32_t>(names.size())) +
                    " simulations were identified as events.\n");
  storms.reserve(names.size());
  // The events' simulations, in the order of the layout's.
  auto simulation = layout.simulations.begin();
  for (std::size_t e = 0; e < names.size(); ++e) {
    messages.progress("\nEvent " + names[e] + " was identified.\n");
    StormExtent storm;
    storm.event = std::move(names[e]);
    storm.first_line = starts[e];
    while (simulation != layout.simulations.end() && simulation->line < starts[e]) {
      ++simulation;
    }
    if (simulation != layout.simulations.end() && simulation->line == starts[e]) {
      storm.first_byte = simulation->offset;
    }
    storm.event_carries_unit = true;
    storms.push_back(std::move(storm));
  }
  return storms;
}

}  // namespace

void read_wbnm(ReaderRun& run) {
  if (run.extent != nullptr && run.extent->first_line > 0) {
    read_simulation(run, static_cast<long>(run.extent->first_line));
    return;
  }
  LineReader& lines = *run.lines;
  const StormMarkers this_storm(run.storm);
  const StormMarkers next_storm(run.storm + 1);
  RunState state;
  // Converted as one output, the file is read from its start here and not
  // again, so here its end is checked; a multi-storm run checks it as the
  // storms are listed.
  const bool whole_file = !run.options.multi_event;
  const bool meta_file = whole_file && opens_as_meta_file(lines);
  std::string_view line;
  if (!lines.find([&](std::string_view l) { return this_storm.start(l); }, line) ||
      !lines.find(
          [&](std::string_view l) {
            if (is_marker(l) && is_simulation_marker(l)) {
              note_simulation(run, state, l);
            }
            return is_marker(l) && has_flag(l, k_hydrographs);
          },
          line)) {
    if (!run.options.multi_event) {
      no_hydrographs_in_storm_1(lines);
    }
    return;
  }
  lines.step_back();

  // A storm of simulations gives its first one: the next simulation marker
  // ends the run like the next storm's.
  // The closing line of a meta file is left for the check of its end.
  read_blocks_on_threads(run, state, [&](std::string_view l) {
    return next_storm.start(l) || (state.simulations > 0 && is_simulation_marker(l)) ||
           is_meta_file_end(l);
  });
  check_peak_table(run, state,
                   state.simulations == 0 ? "storm " + integer_text(run.storm)
                                          : "simulation ::" + state.first_tag);
  if (whole_file) {
    check_rest_of_file(run, state, meta_file);
  }
}

bool wbnm_event_names(LineReader& lines, std::int32_t count, std::vector<std::string>& events) {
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

std::vector<StormExtent> list_wbnm_storms(LineReader& lines, std::string_view input_name,
                                          HydrographStore& store, MessageSink& messages) {
  const std::string storm_block_issue =
      "\nIssue with Storm Block in file: " + std::string(input_name) + " .\n";
  const bool meta_file = opens_as_meta_file(lines);
  if (!find_marker(lines, "#####START_STORM_BLOCK")) {
    lines.rewind();
    if (!find_marker(lines, k_hydrographs)) {
      nothing_of_kind("WBNM hydrograph", "no #####START_HYDROGRAPHS_ line");
    }
    input_error(
        "\nERROR - #####START_STORM_BLOCK not found, possible format error within wbnm out file "
        "\n" +
            storm_block_issue,
        lines, 0);
  }
  // The number of storms is the line after the marker.
  std::int32_t count = 0;
  std::string_view line;
  if (!lines.next(line) || !leading_int4(line, count) || count < 0) {
    input_error(storm_block_issue, lines);
  }
  messages.progress("\nA total of " + integer_text(count) +
                    " storms were identified in the storm block.\n");
  WbnmLayout layout = scan_wbnm_layout(lines);
  layout.end.meta_file = meta_file;
  if (warn_if_cut_short(input_name, layout.end, messages)) {
    store.input_warning = true;
  }
  if (!layout.simulations.empty()) {
    return list_simulations(layout, lines, input_name, store, messages);
  }
  // Storms without a single hydrograph: a file of another kind, or a run
  // that stopped before its results, told as it is without -mw.
  lines.rewind();
  if (!find_marker(lines, k_hydrographs)) {
    nothing_of_kind("WBNM hydrograph", "no #####START_HYDROGRAPHS_ line");
  }
  lines.rewind();
  std::vector<std::string> events;
  if (!wbnm_event_names(lines, count, events)) {
    input_error("\nIssue with populating event names within: " + std::string(input_name) + " .\n",
                lines, 0);
  }
  // The established wording, misspelling included: scripts match on it.
  messages.progress(" Multiple WBMN Event Names Sucessfully Read:\n");
  std::vector<StormExtent> storms;
  storms.reserve(events.size());
  for (const std::string& event : events) {
    // A storm line right-aligns its duration ("ARI   60 Mins"): the blanks
    // must not end up in file names or summary headers.
    StormExtent storm;
    storm.event = std::string(trim(event));
    messages.progress("\nDuration " + storm.event + " mins was identified.\n");
    storms.push_back(std::move(storm));
  }
  return storms;
}

}  // namespace flowpack
