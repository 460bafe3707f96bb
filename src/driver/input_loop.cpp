#include "driver/input_loop.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#include "analysis/critical_duration.h"
#include "driver/console_sink.h"
#include "driver/critical_groups.h"
#include "driver/multi_event.h"
#include "driver/output_names.h"
#include "driver/run_peaks.h"
#include "driver/run_report.h"
#include "driver/run_end.h"
#include "driver/storm_hydrographs.h"
#include "driver/storm_writer.h"
#include "library/readers_table.h"
#include "library/time_base.h"
#include "readers/storm_parts.h"
#include "support/console.h"
#include "support/file_names.h"
#include "support/file_search.h"
#include "support/line_reader.h"
#include "support/ordered_work.h"
#include "support/thread_budget.h"
#include "support/platform.h"
#include "support/text.h"
#include "support/units.h"
#include "writers/output_formats.h"
#include "writers/peak_summary.h"

namespace flowpack {

namespace {

// The rows of the run's input kind and output format, looked up once: every
// step of a file asks them what differs between kinds and formats.
struct Rows {
  const InputKind& kind;
  const OutputKind& format;
};

// The files an argument names. A plain name is searched for like a pattern:
// one that does not exist is reported and passed over like a pattern that
// matches nothing, so the arguments after it are still converted rather
// than the run ending at the file opener's question.
std::vector<FoundFile> files_named_by(const std::string& argument) {
  std::string_view pattern = rtrim(argument);
  std::vector<FoundFile> found;
  bool searched = false;
  try {
    searched = find_files(pattern, found);
  } catch (const std::bad_alloc&) {
    console_write(" ERROR - Out of memory.  Contact " + std::string(k_support_email) + "\n");
    end_run(1);
  }
  if (!searched) {
    console_write(" ERROR - Invalid file or pathname specified\n");
    end_run(1);
  }
  return found;
}

// What the outputs of the run carry in their names after the input's stem:
// the kind and variable of a SWMM 5 file, so that reading another of its
// kinds or variables never replaces them.
std::string output_tag(const RunOptions& options, const InputKind& kind) {
  return kind.output_tag != nullptr ? kind.output_tag(options) : std::string();
}

// The summary's column of peaks says what it holds where it is not flows.
std::string summary_value_header(const RunOptions& options, const InputKind& kind) {
  return kind.peak_heading != nullptr ? kind.peak_heading(options) : "Q Peak";
}

// Output names of a file converted as one output. They follow from its name
// alone, so a run can claim them before the file is converted.
FileOutputs single_output_names(const std::string& file_name, const RunOptions& options,
                                const Rows& rows) {
  FileOutputs outputs;
  std::string matched = without_wildcards(file_name);
  if (const std::string tag = output_tag(options, rows.kind); !tag.empty()) {
    matched = path_without_extension(matched) + tag + file_extension(matched);
  }
  const InputKind& kind = rows.kind;
  const OutputKind& format = rows.format;
  const std::string extension(format.extension);
  std::string out = matched + extension;
  std::string loc;
  if (kind.total_and_local) {
    const std::string stem =
        format.total_and_local_keep_extension ? matched : path_without_extension(matched);
    out = stem + "_tot" + extension;
    loc = stem + "_loc" + extension;
  }
  outputs.main.push_back(out);
  outputs.local.push_back(loc);
  if (options.page) {
    outputs.page = page_output_name(matched);
  }
  return outputs;
}

// The files written for output o: its main file and, where there is one,
// its local one.
std::vector<std::string> files_of_output(const FileOutputs& outputs, std::size_t o) {
  std::vector<std::string> files;
  for (const std::vector<std::string>* names : {&outputs.main, &outputs.local}) {
    if (o < names->size() && !(*names)[o].empty()) {
      files.push_back((*names)[o]);
    }
  }
  return files;
}

// The console lines naming those outputs.
void announce_single_output(const FileOutputs& outputs, const Rows& rows) {
  const OutputKind& format = rows.format;
  if (rows.kind.total_and_local) {
    console_write(output_line(format, format.total_line) + outputs.main.front() + "\n");
    console_write(output_line(format, format.local_line) + outputs.local.front() + "\n");
  } else {
    console_write(output_line(format) + outputs.main.front() + "\n");
  }
  if (!outputs.page.empty()) {
    console_write("   Page Output File: " + outputs.page + "\n");
  }
}

// Everything converting the file writes: its outputs, and for a multi-storm
// file its summary and critical duration table and page.
std::vector<std::string> names_written_for(const FoundFile& found, const RunOptions& options,
                                           const FileOutputs& outputs) {
  std::vector<std::string> names = outputs.main;
  names.insert(names.end(), outputs.local.begin(), outputs.local.end());
  if (!outputs.page.empty()) {
    names.push_back(outputs.page);
  }
  if (options.multi_event) {
    names.push_back(storm_file_name(found.name, "_peak_Q"));
    if (options.crit) {
      names.push_back(storm_file_name(found.name, "_critical"));
      names.push_back(critical_page_name(names.back()));
    }
  }
  return names;
}

// How a file's outputs are claimed: against the run's register as the file
// is converted, or, for a file converted on a worker thread, as the run
// decided before it started.
struct OutputClaim {
  WrittenOutputs* written = nullptr;
  std::optional<Collision> decided;
};

// Outputs are named from the bare file name in the working folder, so two
// folders holding the same name, or a file given twice, would have the later
// file replace the earlier one's outputs without a word.
bool outputs_still_free(const OutputClaim& claim, const FoundFile& found,
                        const RunOptions& options, const FileOutputs& outputs) {
  auto collision = claim.written != nullptr
                       ? claim_outputs(*claim.written, names_written_for(found, options, outputs),
                                       found.path)
                       : claim.decided;
  if (collision) {
    console_write("\nWARNING - " + found.path + " not converted: its output " + collision->output +
                  " was already written in this run from " + collision->earlier_input + "\n");
  }
  return !collision;
}

// The file's part in its name in the summaries.
std::string file_part(const FoundFile& found) {
  return file_stem(found.name).substr(0, 40);
}

// The file's place in the run (`run`; null for a file converted apart, on a
// worker thread): its number, its name in the summaries, and a store
// without the values and peaks of the file before, its locations limited
// beside the run's.
void start_file(const FoundFile& found, const OutputKind& format, RunPeaks* run,
                HydrographStore& store) {
  if (run != nullptr) {
    if (run->file_count >= k_max_files) {
      limit_exceeded(k_max_files, " converted files allowed.");
    }
    ++run->file_count;
    run->file_parts.push_back(file_part(found));
  }
  store.input_warning = false;
  store.simulations_left_out = false;
  clear_series_values(store);
  clear_file_peaks(store.peaks);
  store.peaks.room = run != nullptr ? room_in(*run) : LocationRoom{nullptr, 0, true};
  console_write("\nConverting to " + std::string(format.extension) + ": " + found.name + "\n");
}

// The file's outputs, one (or a total and a local one) per storm. The storms
// are listed and named first; only then are the outputs named, which is
// where .ts2 output is refused.
FileOutputs name_outputs(const FoundFile& found, const RunOptions& options, const Rows& rows,
                         HydrographStore& store) {
  const InputKind& kind = rows.kind;
  FileOutputs outputs;
  if (options.multi_event) {
    outputs = prepare_events(found, options, kind, store);
  }
  if (const OutputKind& format = rows.format;
      !format.common_axis && (kind.total_and_local || options.multi_event)) {
    console_write("   " + std::string(format.name) +
                  " Output Format not supported for WBNM format or multiple event switch.\n");
    end_run(1);
  }
  if (options.multi_event) {
    name_event_outputs(found, options, kind, outputs);
    if (options.page) {
      outputs.page = single_output_names(found.name, options, rows).page;
      console_write("   Page Output File: " + outputs.page + "\n");
    }
  } else {
    outputs = single_output_names(found.name, options, rows);
    announce_single_output(outputs, rows);
  }
  return outputs;
}

// .ts1 and .csv rows are periods, written in turn: their values can be read
// as they are written. Other outputs, and zeros added before or after,
// need the series whole.
bool values_read_as_written(const RunOptions& options, const OutputKind& format) {
  return format.common_axis && !options.zero_start && !options.zero_end;
}

// The input as the reader is handed it: its lines from a unit opened here,
// or for a binary input only its name.
class InputLines {
 public:
  InputLines(const InputKind& kind, const FoundFile& found)
      : unit_(kind.line_input ? open_unit(FileRole::input, found.path) : 0) {
    if (unit_ != 0) {
      lines_.emplace(unit_stream(unit_));
      lines_->set_name(found.path);
    }
  }
  InputLines(const InputLines&) = delete;
  InputLines& operator=(const InputLines&) = delete;
  LineReader* lines() { return lines_ ? &*lines_ : nullptr; }
  void close() {
    if (unit_ != 0) {
      close_unit(unit_);
    }
  }

 private:
  int unit_;
  std::optional<LineReader> lines_;
};

// Reads storm o of the file into the store and derives its time base.
void read_storm(const FoundFile& found, const RunOptions& options, const Rows& rows,
                const FileOutputs& outputs, std::size_t o, bool values_may_stay,
                InputLines& input, HydrographStore& store, StormParts* ahead = nullptr) {
  console_write("\nConverting...\n");
  store.series_count = 0;
  store.peaks.storm = static_cast<std::int32_t>(o + 1);
  ConsoleSink messages;
  ReaderRun run{input.lines(),
                store,
                options,
                static_cast<std::int32_t>(o + 1),
                found.name,
                found.path,
                o < outputs.storms.size() ? &outputs.storms[o] : nullptr,
                &messages,
                values_may_stay};
  if (ahead != nullptr) {
    ahead->read(run);
  } else {
    rows.kind.read(run);
  }
  derive_time_base(store, options, rows.format.common_axis, messages);
}

// What converting storm o ends with, once it is read: its hydrographs kept
// where the run keeps them.
void keep_storm(const RunOptions& options, const FileOutputs& outputs, std::size_t o,
                const HydrographStore& store, std::vector<PageStorm>& kept) {
  if (keeps_hydrographs(options)) {
    keep_storm_hydrographs(store, options, o < outputs.events.size() ? outputs.events[o] : "",
                           kept);
  }
}

// The outputs of storm o, opened in the order a one-at-a-time run opens them.
std::pair<int, int> open_storm_outputs(const Rows& rows, const FileOutputs& outputs,
                                       std::size_t o) {
  const int main_unit = open_unit(FileRole::output, outputs.main[o]);
  const int local_unit =
      rows.kind.total_and_local ? open_unit(FileRole::output, outputs.local[o]) : 0;
  return {main_unit, local_unit};
}

// Reads, derives the time base and writes each output of the file in turn.
void convert_storms_in_turn(const FoundFile& found, const RunOptions& options, const Rows& rows,
                            const FileOutputs& outputs, InputLines& input, HydrographStore& store,
                            std::vector<PageStorm>& kept) {
  for (std::size_t o = 0; o < outputs.main.size(); ++o) {
    auto [main_unit, local_unit] = open_storm_outputs(rows, outputs, o);
    read_storm(found, options, rows, outputs, o, values_read_as_written(options, rows.format),
               input, store);
    write_output(WriteContext{store, options, found.name, main_unit, local_unit}, rows.format);
    keep_storm(options, outputs, o, store, kept);
    finish_value_source(store);
    close_unit(main_unit);
    close_unit(local_unit);
  }
}

// The threads that read storms ahead of their turn, where the storm list
// says where each begins: as many as the run has idle, and one more in the
// place of the thread that hands the storms out, which mostly waits for
// them; one more still in the place of the writer, whose share of a storm
// is small beside reading it. -j1 and a file of one storm read in turn.
class ReaderThreads {
 public:
  ReaderThreads(const RunOptions& options, const FileOutputs& outputs) {
    if (options.parse_threads == 1 || outputs.storms.size() != outputs.main.size() ||
        !storms_can_be_read_ahead(outputs.storms)) {
      return;
    }
    if (options.parse_threads > 1) {
      count_ = options.parse_threads;
      return;
    }
    spare_.emplace(k_most_storm_readers);
    count_ = spare_->count() + 2;
  }
  int count() const { return count_; }

 private:
  static constexpr int k_most_storm_readers = 16;
  std::optional<SpareThreads> spare_;
  int count_ = 1;
};

// The same with each storm written on a worker while the next is read. The
// storm is read first, its text held; once the storm before is written and
// shown, its outputs are opened (where a dialogue may ask) and its text
// shown, as in turn. A storm that cannot be read still opens its outputs
// first, as in turn, and its fault is thrown after its text.
void convert_storms_overlapped(const FoundFile& found, const RunOptions& options, const Rows& rows,
                               const FileOutputs& outputs, InputLines& input,
                               HydrographStore& store, std::vector<PageStorm>& kept) {
  StormWriter writer(options, rows.format, found.name);
  const ReaderThreads readers(options, outputs);
  std::optional<StormParts> ahead;
  if (readers.count() > 1) {
    const ReaderRun base{input.lines(), store, options, 1, found.name, found.path};
    ahead.emplace(*input.lines(), outputs.storms, rows.kind.read, base, readers.count());
  }
  std::string read_text;
  for (std::size_t o = 0; o < outputs.main.size(); ++o) {
    read_text.clear();
    std::exception_ptr fault;
    console_for_worker(&read_text);
    try {
      read_storm(found, options, rows, outputs, o, false, input, store,
                 ahead ? &*ahead : nullptr);
      keep_storm(options, outputs, o, store, kept);
    } catch (...) {
      fault = std::current_exception();
    }
    console_for_worker(nullptr);
    writer.finish();
    auto [main_unit, local_unit] = open_storm_outputs(rows, outputs, o);
    console_write(read_text);
    if (fault) {
      std::rethrow_exception(fault);
    }
    writer.start(store, main_unit, local_unit);
  }
  writer.finish();
}

// Files smaller than this convert their storms in turn: a thread costs more
// than it saves on them.
constexpr std::int64_t k_smallest_file_overlapped = 4 << 20;

// Converts each storm of the file; returns the storms' hydrographs where the
// run keeps them.
std::vector<PageStorm> convert_storms(const FoundFile& found, const RunOptions& options,
                                      const Rows& rows, const FileOutputs& outputs,
                                      HydrographStore& store) {
  std::vector<PageStorm> kept;
  InputLines input(rows.kind, found);
  const bool overlap = outputs.main.size() > 1 && input.lines() != nullptr &&
                       input.lines()->size() >= k_smallest_file_overlapped;
  // Held while the storms are converted, so that nothing else takes it.
  const SpareThreads writer_thread(overlap ? 1 : 0);
  if (writer_thread.count() > 0) {
    convert_storms_overlapped(found, options, rows, outputs, input, store, kept);
  } else {
    convert_storms_in_turn(found, options, rows, outputs, input, store, kept);
  }
  input.close();
  return kept;
}

// A multi-storm file's summary of its storms; with -crit its storms are
// gathered into `critical`, whose tables are written once the run has met
// every storm.
void end_storms(const FoundFile& found, const RunOptions& options, const FileOutputs& outputs,
                const RunPeaks& peaks, const FileColumns& columns, CriticalRun& critical) {
  std::vector<StormColumn> storms;
  if (options.crit) {
    for (std::size_t e = 0; e < outputs.events.size(); ++e) {
      storms.push_back(
          StormColumn{outputs.events[e],
                      e < columns.storms.size() ? columns.storms[e] : std::vector<PeakCell>{},
                      files_of_output(outputs, e), found.name, false,
                      e < critical.file_hydrographs.size()
                          ? std::move(critical.file_hydrographs[e].lines)
                          : std::vector<LocationLine>{}});
    }
  }
  end_events(found, options, event_table(peaks, columns.storms), outputs);
  if (options.crit) {
    gather_storms(critical,
                  StormOrigin{storm_file_name(found.name, "_critical"), found.name,
                              file_extension(found.name), file_stem(found.name),
                              folder_part(found.path)},
                  std::move(storms), outputs.events);
  }
}

enum class FileResult {
  done,
  incomplete,  // converted only in part (a WARNING said which part)
  skipped,     // not converted: an output of it was written earlier in the run
  failed,      // not converted: its ERROR said why (-keep goes on after it)
};

// A file in which the reader found nothing of the kind it was read as: a
// file of another kind, or a mistyped switch that left the default kind.
// Only here are all the kinds known, so the message offers their switches.
void report_nothing_of_kind(const FoundFile& found, const InputKind& kind,
                            const NothingOfKind& nothing) {
  console_write("\nERROR - " + found.path + " holds no " + nothing.contents + " (" + nothing.missing +
                "); choose its kind with " + other_kind_switches(kind) + "\n");
}

// After a file's ERROR: the end of the run, or with -keep the end of the
// file alone. Its outputs not yet complete are dropped (the units open are
// this file's only) and whatever of its peaks the run took is taken back.
FileResult file_not_converted(const FoundFile& found, const RunOptions& options, RunPeaks* run,
                              const std::optional<RunPeaksMark>& merged) {
  if (!options.keep_going) {
    end_run(1);
  }
  close_all_units();
  if (run != nullptr && merged) {
    return_to_mark(*run, *merged);
  }
  console_write("\nNot converted: " + found.path + "\n");
  return FileResult::failed;
}

// Where a file's peaks go: into the run's (`run`, with the file's argument)
// as soon as it is read, or, for a file converted on a worker thread (null),
// kept in its store until the main thread puts them in, in file order.
struct PeaksTarget {
  RunPeaks* run = nullptr;
  std::int32_t argument = 0;
};

// The file's peaks put into the run's, in the run itself: the reader kept
// within the run's limit of locations already, so nothing is refused.
std::optional<RunPeaksMark> merge_in_run(const PeaksTarget& target, const RunOptions& options,
                                         const HydrographStore& store, FileColumns& columns) {
  if (target.run == nullptr) {
    return std::nullopt;
  }
  const RunPeaksMark mark = mark_run_peaks(*target.run);
  (void)merge_file_peaks(*target.run, store.peaks, options.multi_event ? 0 : target.argument,
                         target.run->file_count, options.multi_event, columns);
  return mark;
}

// Converts one file; with -crit the storms of a multi-storm file are
// gathered into `critical`, and `columns` gets the file's own peaks (or its
// storms' columns). A fault of the file's content, or a table of it past
// its limit, ends the run here (with -keep, the file), with the outputs not
// yet complete dropped.
FileResult convert_file(const FoundFile& found, const RunOptions& options, const Rows& rows,
                        HydrographStore& store, CriticalRun& critical, const OutputClaim& claim,
                        const PeaksTarget& target, FileColumns& columns) {
  std::optional<RunPeaksMark> merged;
  try {
    start_file(found, rows.format, target.run, store);
    const FileOutputs outputs = name_outputs(found, options, rows, store);
    if (!outputs_still_free(claim, found, options, outputs)) {
      return FileResult::skipped;
    }
    std::vector<PageStorm> kept = convert_storms(found, options, rows, outputs, store);
    if (!outputs.page.empty()) {
      write_file_page(outputs.page, found.name, store, kept);
    }
    if (options.crit) {
      critical.file_hydrographs = hydrographs_for_critical(std::move(kept));
    }
    merged = merge_in_run(target, options, store, columns);
    if (options.multi_event) {
      end_storms(found, options, outputs, *target.run, columns, critical);
    }
  } catch (const NothingOfKind& nothing) {
    report_nothing_of_kind(found, rows.kind, nothing);
    return file_not_converted(found, options, target.run, merged);
  } catch (const Error& fault) {
    console_write(fault.console_text());
    return file_not_converted(found, options, target.run, merged);
  } catch (const FileFault&) {
    return file_not_converted(found, options, target.run, merged);
  }
  return store.input_warning ? FileResult::incomplete : FileResult::done;
}

int worker_count(const RunOptions& options) {
  if (options.workers > 0) {
    return options.workers;
  }
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// The warning for an argument that names no file to convert.
std::string nothing_found_text(const std::string& argument) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path_of(rtrim(argument)), ignored)) {
    return "\nWARNING - " + argument + " is a folder, not a file\n";
  }
  return "\nWARNING - No file found matching: " + argument + "\n";
}

// Claims the names of a file that goes with the argument's results; false,
// with a WARNING, when one was written earlier in the run.
bool argument_file_free(WrittenOutputs& written, const std::vector<std::string>& names,
                        const std::string& argument, std::string_view what) {
  auto collision = claim_outputs(written, names, argument);
  if (collision) {
    console_write("\nWARNING - " + std::string(what) + " of " + argument +
                  " not written: " + collision->output + " was already written in this run from " +
                  collision->earlier_input + "\n");
  }
  return !collision;
}

// What the files of an argument leave for its summary and -crit table.
struct ArgumentFiles {
  std::string peak_base_name;
  // With -crit every file of the argument is a storm of its group.
  bool file_storms = false;
  std::vector<StormColumn> storms;
  std::vector<std::string> names_read;
  // With -crit, the files that could not be converted: storms the study lacks.
  std::vector<LostStorm> lost;
  bool converted_any = false;
  int status = 0;
};

void file_done(ArgumentFiles& done, const FoundFile& found, const RunOptions& options,
               const Rows& rows, FileResult result, std::vector<PeakCell> file_peaks,
               bool simulations_left_out, std::vector<PageStorm> hydrographs) {
  report_file_result(result == FileResult::skipped  ? FileOutcome::skipped
                     : result == FileResult::failed ? FileOutcome::not_converted
                                                    : FileOutcome::converted);
  report_file("");
  if (result != FileResult::done) {
    done.status = 1;
  }
  if (result == FileResult::failed && options.crit) {
    done.lost.push_back(LostStorm{found.name, file_stem(found.name)});
  }
  if (result == FileResult::skipped || result == FileResult::failed) {
    return;
  }
  done.converted_any = true;
  if (done.file_storms) {
    done.storms.push_back(StormColumn{
        path_without_extension(found.name), std::move(file_peaks),
        files_of_output(single_output_names(found.name, options, rows), 0),
        found.name, simulations_left_out,
        hydrographs.empty() ? std::vector<LocationLine>{} : std::move(hydrographs.front().lines)});
    done.names_read.push_back(file_stem(found.name));
  }
  if (done.peak_base_name.empty()) {
    done.peak_base_name = path_without_extension(found.name);
  }
}

// What the run is converting an argument with: the rows, the run's peaks
// and its -crit storms, the argument's number.
struct ArgumentRun {
  const RunOptions& options;
  const Rows& rows;
  RunPeaks& peaks;
  CriticalRun& critical;
  std::int32_t argument = 0;
};

// The file's own peaks (its one storm's) out of its columns.
std::vector<PeakCell> own_peaks_of(FileColumns& columns) {
  return columns.storms.empty() ? std::vector<PeakCell>{} : std::move(columns.storms.front());
}

// Converts the file in the run itself, its own peaks kept with -crit.
void convert_in_run(const FoundFile& found, ArgumentRun& run, HydrographStore& store,
                    const OutputClaim& claim, ArgumentFiles& done) {
  const BusyThread busy;
  report_file(found.path);
  FileColumns columns;
  const FileResult result = convert_file(found, run.options, run.rows, store, run.critical, claim,
                                         PeaksTarget{&run.peaks, run.argument}, columns);
  file_done(done, found, run.options, run.rows, result, own_peaks_of(columns),
            store.simulations_left_out, std::move(run.critical.file_hydrographs));
  run.critical.file_hydrographs.clear();
}

// A file converted on a worker thread, in a store of its own: what the run
// decided for it before it started, and everything it left for the main
// thread to finish it with in its turn.
struct FileWork {
  FoundFile found;
  std::int32_t number = 0;  // its number in the run
  std::optional<Collision> collision;
  // Converted by the main thread in its turn instead: beyond the limit of
  // files (the run ends there), its locations past the limit beside the
  // run's, or it needed the main thread.
  bool in_run = false;
  // It reads an output of a file before it in the argument: it starts only
  // once every file before it is done.
  bool after_earlier = false;
  std::string console;
  HeldOutputs held;
  HydrographStore store;
  FileResult result = FileResult::done;
  std::optional<int> ended;  // the status of the fatal error that ended it
  std::exception_ptr failure;
  // Only multi-storm files gather storms as they go; this one's own storm
  // waits here, with its hydrographs, for the main thread.
  CriticalRun critical;
};

void convert_on_worker(FileWork& work, const RunOptions& options, const Rows& rows) {
  if (work.in_run) {
    return;
  }
  const BusyThread busy;
  console_for_worker(&work.console);
  start_worker_units(work.held);
  HydrographStore& store = work.store;
  try {
    FileColumns no_columns;
    work.result = convert_file(work.found, options, rows, store, work.critical,
                               OutputClaim{nullptr, work.collision}, PeaksTarget{}, no_columns);
  } catch (const ProgramExit& end) {
    work.ended = end.status;
  } catch (const NeedsMainThread&) {
    work.in_run = true;
  } catch (const PastLocationLimit&) {
    work.in_run = true;
  } catch (...) {
    work.failure = std::current_exception();
  }
  // Whatever a fatal error left open is dropped, as the end of a run drops it.
  end_worker_units();
  console_for_worker(nullptr);
  store.series = {};
  store.read_times = {};
}

// Ends the file's turn: its outputs take their names, its console text is
// written, and its peaks join the run's, exactly as had it been converted in
// the run; a file that cannot be finished so is converted in the run now.
void finish_worker_file(FileWork& work, ArgumentRun& run, HydrographStore& store,
                        ArgumentFiles& done) {
  FileColumns columns;
  // A file that could not be converted leaves no peaks.
  if (!work.in_run && work.result != FileResult::failed &&
      !merge_file_peaks(run.peaks, work.store.peaks, run.argument, work.number, false, columns)) {
    work.in_run = true;
  }
  if (work.in_run) {
    work.held.drop();
    convert_in_run(work.found, run, store, OutputClaim{nullptr, work.collision}, done);
    return;
  }
  report_file(work.found.path);
  if (work.result == FileResult::failed) {
    // Nothing of a file that could not be converted takes a name.
    work.held.drop();
  }
  show_worker_text(work.console, work.held);
  if (work.ended) {
    // The worker's ERROR ended the run: the end is the main thread's.
    end_run(*work.ended);
  }
  if (work.failure) {
    std::rethrow_exception(work.failure);
  }
  run.peaks.file_count = work.number;
  run.peaks.file_parts.push_back(file_part(work.found));
  file_done(done, work.found, run.options, run.rows, work.result, own_peaks_of(columns),
            work.store.simulations_left_out, std::move(work.critical.file_hydrographs));
}

// Converts the argument's files on `workers` threads, a few files ahead of
// the one the main thread finishes. Output names are claimed here in file
// order before a file starts; a file that reads an output of one before it
// in the argument starts only once that one is done.
void convert_files_on_workers(const std::vector<FoundFile>& files, ArgumentRun& run, int workers,
                              HydrographStore& store, WrittenOutputs& written,
                              ArgumentFiles& done) {
  const RunOptions& options = run.options;
  const Rows& rows = run.rows;
  std::vector<std::unique_ptr<FileWork>> works(files.size());
  std::set<std::string> outputs_here;
  // Declared after the works, so that it is gone (its threads joined)
  // before they are.
  OrderedWork pool(workers, [&works, &options, &rows](std::size_t f) {
    convert_on_worker(*works[f], options, rows);
  });
  const std::size_t ahead = 2 * static_cast<std::size_t>(workers);
  std::size_t started = 0;
  for (std::size_t f = 0; f < files.size(); ++f) {
    while (started < files.size() && started < f + ahead) {
      if (!works[started]) {
        auto work = std::make_unique<FileWork>();
        work->found = files[started];
        work->number = run.peaks.file_count + static_cast<std::int32_t>(started - f) + 1;
        if (work->number > k_max_files) {
          work->in_run = true;
        } else {
          const FileOutputs outputs = single_output_names(work->found.name, options, rows);
          const std::vector<std::string> names = names_written_for(work->found, options, outputs);
          work->collision = claim_outputs(written, names, work->found.path);
          work->after_earlier = outputs_here.count(output_key(work->found.path)) != 0;
          if (!work->collision) {
            for (const std::string& name : names) {
              outputs_here.insert(output_key(name));
            }
          }
        }
        works[started] = std::move(work);
      }
      if (works[started]->after_earlier && started > f) {
        break;
      }
      pool.start(started++);
    }
    pool.wait_for(f);
    finish_worker_file(*works[f], run, store, done);
    works[f].reset();
  }
}

}  // namespace

namespace {

// What an argument leaves beside its files' outputs once they are
// converted: its peak summary, and with -crit its storms gathered into
// their groups. False when a file it would write was written earlier in the
// run.
bool end_argument(const std::string& input, const std::vector<FoundFile>& files,
                  ArgumentRun& run, WrittenOutputs& written, ArgumentFiles& done) {
  const RunOptions& options = run.options;
  const std::string tag = output_tag(options, run.rows.kind);
  bool free = true;
  if (!options.multi_event && run.rows.kind.peak_summary) {
    const std::string summary = argument_file_name(input, done.peak_base_name, tag + "_peak_Q");
    if (argument_file_free(written, {summary}, input, "Peak summary")) {
      write_argument_summary(argument_table(run.peaks), summary, is_pattern(input), run.argument,
                             summary_value_header(options, run.rows.kind));
    } else {
      free = false;
    }
  }
  if (done.file_storms) {
    const std::string table = argument_file_name(input, done.peak_base_name, tag + "_critical");
    if (argument_file_free(written, {table, critical_page_name(table)}, input,
                           "Critical duration table")) {
      gather_storms(
          run.critical,
          StormOrigin{table, std::string(rtrim(input)), file_extension(files.front().name), "",
                      folder_part(files.front().path)},
          std::move(done.storms), done.names_read);
    } else {
      free = false;
    }
  }
  return free;
}

// Converts the files of one argument; with `status` 1 when any failed.
ArgumentFiles convert_argument(const std::vector<FoundFile>& files, ArgumentRun& run,
                               HydrographStore& store, WrittenOutputs& written) {
  const RunOptions& options = run.options;
  ArgumentFiles done;
  // With -crit every file of the argument is a storm of its group: its own
  // peaks are kept beside the argument's.
  done.file_storms = options.crit && !options.multi_event;
  // A multi-storm file's outputs are known only once it is read, and it
  // gathers its storms into the run's as it goes: one at a time.
  const int workers = options.multi_event ? 1 : worker_count(options);
  if (workers > 1 && files.size() > 1) {
    convert_files_on_workers(files, run, std::min(workers, static_cast<int>(files.size())), store,
                             written, done);
  } else {
    for (const FoundFile& found : files) {
      convert_in_run(found, run, store, OutputClaim{&written, std::nullopt}, done);
    }
  }
  return done;
}

}  // namespace

int convert_inputs(const std::vector<std::string>& inputs, const RunOptions& options,
                   HydrographStore& store) {
  int status = 0;
  const Rows rows{input_kind(options.input_format), output_kind(options.output_format)};
  RunPeaks peaks;
  CriticalRun critical;
  critical.plain_number_is_minutes = options.multi_wbnm;
  critical.statistic = options.statistic;
  critical.workbook = options.xlsx;
  critical.arguments = options.command_arguments;
  WrittenOutputs written;
  // The threads that convert files, and those a large output borrows from
  // them while they are idle.
  set_thread_budget(worker_count(options));
  for (std::size_t a = 0; a < inputs.size(); ++a) {
    if (options.multi_rafts && !file_exists(rtrim(options.event_names_file))) {
      console_write("\nERROR - File " + std::string(rtrim(options.event_names_file)) +
                    " does not exist.\n");
      end_run(1);
    }
    std::vector<FoundFile> files = files_named_by(inputs[a]);
    if (files.empty()) {
      console_write(nothing_found_text(inputs[a]));
      status = 1;
      continue;
    }
    ArgumentRun run{options, rows, peaks, critical, static_cast<std::int32_t>(a + 1)};
    ArgumentFiles done = convert_argument(files, run, store, written);
    if (done.status != 0) {
      status = 1;
    }
    note_lost_storms(critical, std::move(done.lost));
    // Every file of the argument was already converted earlier in the run:
    // its summary would only repeat (and replace) that one's.
    if (done.converted_any && !end_argument(inputs[a], files, run, written, done)) {
      status = 1;
    }
  }
  if (options.crit && !write_run_critical(peaks, critical, written)) {
    status = 1;
  }
  return status;
}

}  // namespace flowpack
