#include "driver/input_loop.h"

#include <filesystem>
#include <new>
#include <optional>
#include <system_error>

#include "analysis/critical_duration.h"
#include "driver/critical_groups.h"
#include "driver/multi_event.h"
#include "driver/output_names.h"
#include "driver/readers_table.h"
#include "driver/time_base.h"
#include "support/console.h"
#include "support/file_names.h"
#include "support/file_search.h"
#include "support/line_reader.h"
#include "support/platform.h"
#include "support/text.h"
#include "support/units.h"
#include "writers/csv_writer.h"
#include "writers/peak_summary.h"
#include "writers/ts1_writer.h"
#include "writers/ts2_writer.h"

namespace flowpack {

namespace {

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
    exits(1);
  }
  if (!searched) {
    console_write(" ERROR - Invalid file or pathname specified\n");
    exits(1);
  }
  return found;
}

const char* converting_text(OutputFormat format) {
  switch (format) {
    case OutputFormat::csv:
      return "\nConverting to .csv: ";
    case OutputFormat::ts2:
      return "\nConverting to .ts2: ";
    case OutputFormat::ts1:
      break;
  }
  return "\nConverting to .ts1: ";
}

// Output names of a file converted as one output, with their console lines.
FileOutputs name_single_output(const std::string& file_name, const RunOptions& options,
                               const InputKind& kind) {
  FileOutputs outputs;
  const std::string matched = without_wildcards(file_name);
  const bool wbnm = kind.total_and_local;
  std::string fp = path_without_extension(matched);
  std::string out;
  std::string loc;
  switch (options.outformat) {
    case OutputFormat::ts1:
      if (wbnm) {
        out = fp + "_tot.ts1";
        loc = fp + "_loc.ts1";
        console_write("   TS1 Total Hydrographs Output File: " + out + "\n");
        console_write("   TS1 Local Hydrographs Output File: " + loc + "\n");
      } else {
        out = matched + ".ts1";
        console_write("   TS1 Output File: " + out + "\n");
      }
      break;
    case OutputFormat::ts2:
      out = matched + ".ts2";
      console_write("   TS2 Output File: " + out + "\n");
      break;
    case OutputFormat::csv:
      if (wbnm) {
        out = matched + "_tot.csv";
        loc = matched + "_loc.csv";
        console_write("   CSV Output File: " + out + "\n");
        console_write("   CSV Output File: " + loc + "\n");
      } else {
        out = matched + ".csv";
        console_write("   CSV Output File: " + out + "\n");
      }
      break;
  }
  outputs.main.push_back(out);
  outputs.local.push_back(loc);
  return outputs;
}

void write_output(const WriteContext& context) {
  switch (context.options.outformat) {
    case OutputFormat::ts1:
      write_ts1(context);
      return;
    case OutputFormat::csv:
      write_csv(context);
      return;
    case OutputFormat::ts2:
      write_ts2(context);
      return;
  }
}

// Everything converting the file writes: its outputs, and for a multi-storm
// file its summary and critical duration table and page.
std::vector<std::string> names_written_for(const FoundFile& found, const RunOptions& options,
                                           const FileOutputs& outputs) {
  std::vector<std::string> names = outputs.main;
  names.insert(names.end(), outputs.local.begin(), outputs.local.end());
  if (options.multi_event) {
    names.push_back(storm_file_name(found.name, "_peak_Q"));
    if (options.crit) {
      names.push_back(storm_file_name(found.name, "_critical"));
      names.push_back(critical_page_name(names.back()));
    }
  }
  return names;
}

// Outputs are named from the bare file name in the working folder, so two
// folders holding the same name, or a file given twice, would have the later
// file replace the earlier one's outputs without a word.
bool outputs_still_free(WrittenOutputs& written, const FoundFile& found, const RunOptions& options,
                        const FileOutputs& outputs) {
  auto collision = claim_outputs(written, names_written_for(found, options, outputs), found.path);
  if (collision) {
    console_write("\nWARNING - " + found.path + " not converted: its output " + collision->output +
                  " was already written in this run from " + collision->earlier_input + "\n");
  }
  return !collision;
}

// The file's place in the run: its number, its name in the summaries, and a
// store without the values of the file before.
void start_file(const FoundFile& found, const RunOptions& options, HydrographStore& store) {
  if (store.file_count >= k_max_files) {
    limit_exceeded(k_max_files, " converted files allowed.");
  }
  ++store.file_count;
  store.input_warning = false;
  store.file_parts.push_back(file_stem(found.name).substr(0, 40));
  clear_series_values(store);
  console_write(std::string(converting_text(options.outformat)) + found.name + "\n");
}

// The file's outputs, one (or a total and a local one) per storm. The storms
// are listed and named first; only then are the outputs named, which is
// where .ts2 output is refused.
FileOutputs name_outputs(const FoundFile& found, const RunOptions& options, const InputKind& kind,
                         HydrographStore& store) {
  FileOutputs outputs;
  if (options.multi_event) {
    outputs = prepare_events(found, options, kind, store);
  }
  if (options.outformat == OutputFormat::ts2 && (kind.total_and_local || options.multi_event)) {
    console_write(
        "   TS2 Output Format not supported for WBNM format or multiple event switch.\n");
    exits(1);
  }
  if (options.multi_event) {
    name_event_outputs(found, options, kind, outputs);
  } else {
    outputs = name_single_output(found.name, options, kind);
  }
  return outputs;
}

// The input as the reader is handed it: its lines from a unit opened here,
// or for a binary input only its name.
class InputLines {
 public:
  InputLines(const InputKind& kind, const FoundFile& found)
      : unit_(kind.line_input ? open_unit(OpenKind::input, found.path) : 0) {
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

// Reads, derives the time base and writes each output of the file in turn.
void convert_storms(const FoundFile& found, const RunOptions& options, const InputKind& kind,
                    const FileOutputs& outputs, HydrographStore& store) {
  InputLines input(kind, found);
  for (std::size_t o = 0; o < outputs.main.size(); ++o) {
    int main_unit = open_unit(OpenKind::output, outputs.main[o]);
    int local_unit = kind.total_and_local ? open_unit(OpenKind::output, outputs.local[o]) : 0;
    console_write("\nConverting...\n");
    store.series_count = 0;
    store.current_event = static_cast<std::int32_t>(o + 1);
    ReaderRun run{input.lines(),
                  store,
                  options,
                  static_cast<std::int32_t>(o + 1),
                  found.name,
                  found.path,
                  o < outputs.storms.size() ? &outputs.storms[o] : nullptr};
    kind.read(run);
    derive_time_base(store, options);
    write_output(WriteContext{store, options, found.name, main_unit, local_unit});
    close_unit(main_unit);
    close_unit(local_unit);
  }
  input.close();
}

// A multi-storm file's summary of its storms; with -crit its storms are
// gathered into `critical`, whose tables are written once the run has met
// every storm.
void end_storms(const FoundFile& found, const RunOptions& options, const FileOutputs& outputs,
                HydrographStore& store, CriticalRun& critical) {
  std::vector<StormColumn> storms;
  if (options.crit) {
    for (std::size_t e = 0; e < outputs.events.size(); ++e) {
      storms.push_back(StormColumn{outputs.events[e],
                                   e < store.event_peaks.size() ? store.event_peaks[e] : std::vector<PeakCell>{}});
    }
  }
  end_events(found, options, store, outputs);
  if (options.crit) {
    gather_storms(critical,
                  StormOrigin{storm_file_name(found.name, "_critical"), found.name,
                              file_extension(found.name), file_stem(found.name), store.peak_count()},
                  std::move(storms), outputs.events);
  }
}

enum class FileResult {
  done,
  incomplete,  // converted only in part (a WARNING said which part)
  skipped,     // not converted: an output of it was written earlier in the run
};

// Converts one file; with -crit the storms of a multi-storm file are
// gathered into `critical`.
FileResult convert_file(const FoundFile& found, const RunOptions& options, HydrographStore& store,
                        CriticalRun& critical, WrittenOutputs& written) {
  const InputKind& kind = input_kind(options.informat);
  start_file(found, options, store);
  const FileOutputs outputs = name_outputs(found, options, kind, store);
  if (!outputs_still_free(written, found, options, outputs)) {
    store.event_peaks.clear();
    return FileResult::skipped;
  }
  convert_storms(found, options, kind, outputs, store);
  if (options.multi_event) {
    end_storms(found, options, outputs, store, critical);
  }
  return store.input_warning ? FileResult::incomplete : FileResult::done;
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

}  // namespace

int convert_inputs(const std::vector<std::string>& inputs, const RunOptions& options,
                   HydrographStore& store) {
  int status = 0;
  store.multi_event = options.multi_event;
  CriticalRun critical;
  critical.plain_number_is_minutes = options.multi_wbnm;
  WrittenOutputs written;
  for (std::size_t a = 0; a < inputs.size(); ++a) {
    store.current_arg = static_cast<std::int32_t>(a + 1);
    if (options.multi_rafts && !file_exists(rtrim(options.event_inf))) {
      console_write("\nERROR - File " + std::string(rtrim(options.event_inf)) +
                    " does not exist.\n");
      exits(1);
    }
    std::vector<FoundFile> files = files_named_by(inputs[a]);
    if (files.empty()) {
      console_write(nothing_found_text(inputs[a]));
      status = 1;
      continue;
    }
    std::string peak_base_name;
    // With -crit every file of the argument is a storm of its group: its own
    // peaks are kept beside the argument's.
    const bool file_storms = options.crit && !options.multi_event;
    std::vector<StormColumn> storms;
    std::vector<std::string> names_read;
    bool converted_any = false;
    for (const FoundFile& found : files) {
      store.keep_file_peaks = file_storms;
      store.file_peaks.clear();
      const FileResult result = convert_file(found, options, store, critical, written);
      if (result != FileResult::done) {
        status = 1;
      }
      if (result == FileResult::skipped) {
        store.keep_file_peaks = false;
        continue;
      }
      converted_any = true;
      if (file_storms) {
        storms.push_back(
            StormColumn{path_without_extension(found.name), std::move(store.file_peaks)});
        names_read.push_back(file_stem(found.name));
        store.file_peaks.clear();
        store.keep_file_peaks = false;
      }
      if (peak_base_name.empty()) {
        peak_base_name = path_without_extension(found.name);
      }
    }
    // Every file of the argument was already converted earlier in the run:
    // its summary would only repeat (and replace) that one's.
    if (!converted_any) {
      continue;
    }
    if (!options.multi_event && input_kind(options.informat).peak_summary) {
      const std::string summary = argument_file_name(inputs[a], peak_base_name, "_peak_Q");
      if (argument_file_free(written, {summary}, inputs[a], "Peak summary")) {
        write_argument_summary(store, summary, is_pattern(inputs[a]), store.current_arg);
      } else {
        status = 1;
      }
    }
    if (file_storms) {
      const std::string table = argument_file_name(inputs[a], peak_base_name, "_critical");
      if (argument_file_free(written, {table, critical_page_name(table)}, inputs[a],
                             "Critical duration table")) {
        gather_storms(critical,
                      StormOrigin{table, std::string(rtrim(inputs[a])),
                                  file_extension(files.front().name), "", store.peak_count()},
                      std::move(storms), names_read);
      } else {
        status = 1;
      }
    }
  }
  if (options.crit && !write_run_critical(store, critical)) {
    status = 1;
  }
  return status;
}

}  // namespace flowpack
