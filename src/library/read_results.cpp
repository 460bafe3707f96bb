// read_results: a file's storms in memory, read by the same readers and
// time base as the program's conversions, with its warnings kept as records
// and its faults thrown to the caller. Every call has a store, a sink and
// open files of its own, so calls on different threads never meet.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "flowpack/flowpack.h"
#include "library/readers_table.h"
#include "library/time_base.h"
#include "readers/binary/swmm5_out.h"
#include "readers/binary/xp_layout.h"
#include "readers/reader.h"
#include "readers/storm_parts.h"
#include "support/errors.h"
#include "support/file_names.h"
#include "support/free_format.h"
#include "support/line_reader.h"
#include "support/platform.h"
#include "support/text.h"

namespace flowpack {

namespace {

// The warnings of one call, as records; progress lines are dropped.
class RecordingSink : public MessageSink {
 public:
  explicit RecordingSink(std::vector<Warning>& warnings) : warnings_(warnings) {}
  void progress(std::string_view) override {}
  void warning(std::string_view text, std::string_view file, long line) override {
    warnings_.push_back(Warning{message_of(text), std::string(file), line});
  }

 private:
  std::vector<Warning>& warnings_;
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

OpenFile open_input(const std::string& path) {
  OpenFile file(open_file(path, "rb"));
  if (!file) {
    const std::string reason = std::strerror(errno);
    const std::string printed = "\nERROR - Cannot open " + path + ": " + reason + "\n";
    throw FileError(message_of(printed), printed, path);
  }
  return file;
}

[[noreturn]] void options_error(const std::string& path, const std::string& message) {
  const std::string printed = "\nERROR - " + message + "\n";
  throw InputError(message_of(printed), printed, path, 0, std::string());
}

RunOptions run_options(const std::string& path, FileKind kind, const ReadOptions& options) {
  RunOptions run;
  run.input_format = kind;
  run.date = options.urbs_dates;
  run.swmm_objects = options.swmm_objects;
  run.swmm_variable = options.swmm_variable;
  if (input_kind(kind).axis_from_step_switch) {
    run.step_minutes = static_cast<float>(options.rorb_step_minutes);
    if (step_missing(input_kind(kind), run.step_minutes)) {
      options_error(path, "RORB results need the minutes between values (rorb_step_minutes).");
    }
  }
  run.multi_wbnm = kind == FileKind::wbnm && options.all_storms;
  run.multi_rafts = kind == FileKind::rafts && !options.event_names_file.empty();
  run.multi_event = run.multi_wbnm || run.multi_rafts;
  run.event_names_file = options.event_names_file;
  run.parse_threads = options.threads > 0
                          ? options.threads
                          : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  return run;
}

// One name per line of the event-names file, in storm order: the first
// item of the line, as the program reads them.
std::vector<std::string> event_names(const std::string& file, std::size_t storms,
                                     const std::string& input) {
  OpenFile stream = open_input(file);
  LineReader lines(stream.get());
  lines.set_name(file);
  std::vector<std::string> names;
  std::string_view line;
  std::string name;
  while (lines.next(line)) {
    name.clear();
    const ListTarget target = text_target(name);
    if (read_list(line, std::span<const ListTarget>(&target, 1)) != ListStatus::ok) {
      throw InputError("Reading an event name", "\nERROR - Reading an event name\n", file,
                       lines.line_number(), std::string(rtrim(line)));
    }
    names.emplace_back(trim(name));
  }
  if (names.size() != storms) {
    options_error(input, std::to_string(storms) + " storms in " + input + " but " +
                             std::to_string(names.size()) + " event names in " + file);
  }
  return names;
}

// The storms of the file as the program's multi-storm run lists them; one
// storm without an extent when the run reads a single storm.
std::vector<StormExtent> list_storms(const InputKind& kind, const RunOptions& run,
                                     LineReader* lines, const std::string& path,
                                     HydrographStore& store, MessageSink& messages,
                                     std::vector<std::string>& names) {
  if (!run.multi_event || kind.storms.list == nullptr || lines == nullptr) {
    names.push_back(file_stem(path));
    return {StormExtent{}};
  }
  std::vector<StormExtent> storms = kind.storms.list(*lines, path, store, messages);
  lines->rewind();
  if (kind.storms.names_from_event_file) {
    names = event_names(run.event_names_file, storms.size(), path);
  } else {
    for (const StormExtent& storm : storms) {
      names.push_back(storm.event);
    }
  }
  // A file of one storm reads as a plain file does, named after the file.
  if (storms.size() == 1 && storms.front().first_line == 0 && !kind.storms.names_from_event_file) {
    names.assign(1, file_stem(path));
  }
  return storms;
}

// Series i on the axis the program writes it on: its value at each step it
// covers (a slot never written reads 0, as in the tables), NaN elsewhere.
std::vector<float> on_axis(const std::vector<float>& values, const Series& series,
                           std::int32_t steps) {
  std::vector<float> placed(static_cast<std::size_t>(steps),
                            std::numeric_limits<float>::quiet_NaN());
  for (std::int32_t p = std::max(1, series.first_step); p <= std::min(steps, series.last_step);
       ++p) {
    const auto k = static_cast<std::size_t>(p - series.first_step);
    placed[static_cast<std::size_t>(p - 1)] = k < values.size() ? values[k] : 0.0f;
  }
  return placed;
}

// Values an input gives as they are written (store.value_source) rather
// than in the series: every series covers every step, so a tile of steps
// at a time is read across the series and handed to each.
void take_streamed_values(HydrographStore& store, std::vector<LocationSeries>& series) {
  constexpr std::int32_t k_tile_rows = 64;
  const std::int32_t steps = store.axis.steps;
  const auto width = static_cast<std::size_t>(store.series_count);
  for (LocationSeries& one : series) {
    one.values.resize(static_cast<std::size_t>(steps));
  }
  std::vector<float> tile(width * k_tile_rows);
  for (std::int32_t first = 1; first <= steps; first += k_tile_rows) {
    const std::int32_t rows = std::min(k_tile_rows, steps - first + 1);
    store.value_source->rows(first, rows, 1, store.series_count, tile.data());
    for (std::size_t i = 0; i < width; ++i) {
      float* values = series[i].values.data() + (first - 1);
      for (std::int32_t r = 0; r < rows; ++r) {
        values[r] = tile[static_cast<std::size_t>(r) * width + i];
      }
    }
  }
  finish_value_source(store);
}

// The storm just read, taken out of the store; each series' memory is given
// back as it is copied, so that the data is held about once.
StormResults take_storm(HydrographStore& store, std::string name, bool local,
                        std::int32_t event) {
  StormResults storm;
  storm.name = std::move(name);
  storm.time_zero = store.time_zero;
  storm.times.reserve(static_cast<std::size_t>(store.axis.steps));
  for (std::int32_t p = 1; p <= store.axis.steps; ++p) {
    storm.times.push_back(store.axis.time_of(p));
  }
  const bool streamed = store.value_source != nullptr;
  for (std::int32_t i = 1; i <= store.series_count; ++i) {
    Series& series = store.at(i);
    LocationSeries out;
    out.location = std::string(trim(series.id));
    if (!streamed) {
      out.values = on_axis(series.values, series, store.axis.steps);
      std::vector<float>().swap(series.values);
    }
    if (local) {
      out.local_values = on_axis(series.local_values, series, store.axis.steps);
      std::vector<float>().swap(series.local_values);
    }
    storm.series.push_back(std::move(out));
  }
  if (streamed) {
    take_streamed_values(store, storm.series);
  }
  // The file's locations the storm gave a peak, in order of first appearance.
  const FilePeaks& peaks = store.peaks;
  for (std::int32_t k = 1; k <= peaks.count(); ++k) {
    if (const PeakCell cell = lone_file_peak(peaks, event, k); cell.file != 0) {
      storm.peaks.push_back(
          LocationPeak{peaks.locations[static_cast<std::size_t>(k - 1)], cell.peak});
    }
  }
  return storm;
}

// The reading itself, its faults naming the file where the code that
// raised them could not.
void read_storms(const std::string& path, const InputKind& kind, const RunOptions& run,
                 Results& results) {
  RecordingSink messages(results.warnings);
  HydrographStore store;
  OpenFile stream;
  std::unique_ptr<LineReader> lines;
  if (kind.line_input) {
    stream = open_input(path);
    lines = std::make_unique<LineReader>(stream.get());
    lines->set_name(path);
  }
  std::vector<std::string> names;
  const std::vector<StormExtent> storms =
      list_storms(kind, run, lines.get(), path, store, messages, names);
  // A large file of many storms has them read ahead on the threads asked for.
  std::optional<StormParts> ahead;
  if (run.multi_event && lines && run.parse_threads > 1 && storms.size() > 1 &&
      storms_can_be_read_ahead(storms) && lines->size() >= k_smallest_file_in_parts) {
    ahead.emplace(*lines, storms, kind.read,
                  ReaderRun{lines.get(), store, run, 1, path, path, nullptr, &messages, true},
                  run.parse_threads);
  }
  for (std::size_t e = 0; e < storms.size(); ++e) {
    store.series_count = 0;
    store.peaks.storm = static_cast<std::int32_t>(e + 1);
    ReaderRun reader{lines.get(),
                     store,
                     run,
                     static_cast<std::int32_t>(e + 1),
                     path,
                     path,
                     run.multi_event ? &storms[e] : nullptr,
                     &messages,
                     true};
    if (ahead) {
      ahead->read(reader);
    } else {
      kind.read(reader);
    }
    // A frame holds every series on the one time axis.
    derive_time_base(store, run, true, messages);
    results.storms.push_back(
        take_storm(store, names[e], kind.total_and_local, static_cast<std::int32_t>(e + 1)));
  }
  results.flow_units = store.peaks.flow_units.units;
  results.values_label = store.values_label;
}

bool starts_with_marker(std::string_view head) {
  for (std::string_view marker :
       {"#####START_META_FILE", "#####START_STORM_BLOCK", "#####START_HYDROGRAPHS_"}) {
    if (head.find(marker) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string kind_name(FileKind kind) {
  if (kind == FileKind::detect) {
    return "detect";
  }
  return std::string(input_kind(kind).switch_name == "row" ? std::string_view("rows")
                                                           : input_kind(kind).switch_name);
}

FileKind kind_from_name(const std::string& name) {
  for (int k = 1; k <= static_cast<int>(FileKind::swmm); ++k) {
    if (same_text(name, kind_name(static_cast<FileKind>(k)))) {
      return static_cast<FileKind>(k);
    }
  }
  return FileKind::detect;
}

FileKind detect_kind(const std::string& path) {
  OpenFile file = open_input(path);
  std::string head(64 * 1024, '\0');
  head.resize(std::fread(head.data(), 1, head.size(), file.get()));
  if (head.size() >= 4) {
    std::int32_t first = 0;
    std::memcpy(&first, head.data(), 4);
    if (first == k_swmm_magic) {
      return FileKind::swmm;
    }
  }
  if (starts_with_marker(head)) {
    return FileKind::wbnm;
  }
  XpHeader header;
  if (detect_xp_layout(path, header) != XpFileLayout::none) {
    return FileKind::xp;
  }
  return FileKind::detect;
}

Results read_results(const std::string& path, const ReadOptions& options) {
  Results results;
  results.file = path;
  results.kind = options.kind == FileKind::detect ? detect_kind(path) : options.kind;
  if (results.kind == FileKind::detect) {
    options_error(path, path + " does not say what kind of results it holds (WBNM, XP and SWMM 5 "
                               "files do); give its kind: wbnm, rafts, rorb, urbs, kolva, rows, "
                               "xp or swmm.");
  }
  const RunOptions run = run_options(path, results.kind, options);
  try {
    read_storms(path, input_kind(run.input_format), run, results);
  } catch (const NothingOfKind& nothing) {
    const std::string message = path + " " + nothing.what() + " read as " +
                                kind_name(results.kind) + "; give it the kind it is";
    throw InputError(message, "\nERROR - " + message + "\n", path, 0, std::string());
  } catch (const InputError& fault) {
    if (!fault.file().empty()) {
      throw;
    }
    throw InputError(fault.what(), fault.console_text(), path, 0, std::string());
  }
  return results;
}

}  // namespace flowpack
