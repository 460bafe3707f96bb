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
#include "xpint/xp_input.h"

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
FileOutputs name_single_output(const std::string& file_name, const RunOptions& options) {
  FileOutputs outputs;
  const std::string matched = without_wildcards(file_name);
  bool wbnm = options.informat == InputFormat::wbnm;
  std::string fp = filenamepath(matched);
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

enum class FileResult {
  done,
  incomplete,  // converted, but its storms' critical durations could not be told
  skipped,     // not converted: an output of it was written earlier in the run
};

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

// Converts one file.
FileResult convert_file(const FoundFile& found, const RunOptions& options, HydrographStore& store,
                        WrittenOutputs& written) {
  if (store.nfile >= k_max_files) {
    limit_exceeded(k_max_files, " converted files allowed.");
  }
  ++store.nfile;
  store.fname.push_back(filename(found.name).substr(0, 40));
  clear_series_values(store);
  console_write(std::string(converting_text(options.outformat)) + found.name + "\n");

  // The storms are counted and named first; only then are the outputs named,
  // which is where .ts2 output is refused.
  FileOutputs outputs;
  if (options.multi_event) {
    outputs = prepare_events(found, options, store);
  }
  bool wbnm = options.informat == InputFormat::wbnm;
  if (options.outformat == OutputFormat::ts2 && (wbnm || options.multi_event)) {
    console_write(
        "   TS2 Output Format not supported for WBNM format or multiple event switch.\n");
    exits(1);
  }
  // The XP reader opens, reads and closes its binary file itself; every
  // other input is read line by line from a unit opened here.
  const bool xp = options.informat == InputFormat::xp;
  ReaderFunction reader = reader_for(options.informat);
  if (options.multi_event) {
    name_event_outputs(found, options, outputs);
  } else {
    outputs = name_single_output(found.name, options);
  }
  if (!outputs_still_free(written, found, options, outputs)) {
    store.mqm.clear();
    store.rafts_storms.clear();
    return FileResult::skipped;
  }

  int input_unit = xp ? 0 : OPENFREE(OpenKind::input, found.path);
  std::optional<LineReader> lines;
  if (!xp) {
    lines.emplace(unit_stream(input_unit));
  }
  for (std::size_t o = 0; o < outputs.main.size(); ++o) {
    int main_unit = OPENFREE(OpenKind::output, outputs.main[o]);
    int local_unit = wbnm ? OPENFREE(OpenKind::output, outputs.local[o]) : 0;
    console_write("\nConverting...\n");
    store.nseries = 0;
    store.current_event = static_cast<std::int32_t>(o + 1);
    if (xp) {
      read_xp_input(found.path, store);
    } else {
      ReaderRun run{*lines, store, options, static_cast<std::int32_t>(o + 1), found.name};
      reader(run);
    }
    derive_time_base(store, options);
    write_output(WriteContext{store, options, found.name, main_unit, local_unit});
    CLOSER(main_unit);
    CLOSER(local_unit);
  }
  if (!xp) {
    CLOSER(input_unit);
  }
  if (!options.multi_event) {
    return FileResult::done;
  }
  // The storms' peak columns go with the events; the critical duration
  // table follows the file's summary.
  std::vector<StormColumn> storms;
  if (options.crit) {
    for (std::size_t e = 0; e < outputs.events.size(); ++e) {
      storms.push_back(StormColumn{outputs.events[e],
                                   e < store.mqm.size() ? store.mqm[e] : std::vector<PeakCell>{}});
    }
  }
  end_events(found, options, store, outputs);
  if (options.crit && !write_group_critical(store, std::move(storms), options.multi_wbnm,
                                            storm_file_name(found.name, "_critical"), found.name)) {
    return FileResult::incomplete;
  }
  return FileResult::done;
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
    bool converted_any = false;
    for (const FoundFile& found : files) {
      store.keep_file_peaks = file_storms;
      store.file_peaks.clear();
      const FileResult result = convert_file(found, options, store, written);
      if (result != FileResult::done) {
        status = 1;
      }
      if (result == FileResult::skipped) {
        store.keep_file_peaks = false;
        continue;
      }
      converted_any = true;
      if (file_storms) {
        storms.push_back(StormColumn{filenamepath(found.name), std::move(store.file_peaks)});
        store.file_peaks.clear();
        store.keep_file_peaks = false;
      }
      if (peak_base_name.empty()) {
        peak_base_name = filenamepath(found.name);
      }
    }
    // Every file of the argument was already converted earlier in the run:
    // its summary would only repeat (and replace) that one's.
    if (!converted_any) {
      continue;
    }
    if (!options.multi_event && options.informat != InputFormat::rows) {
      const std::string summary = argument_file_name(inputs[a], peak_base_name, "_peak_Q");
      if (argument_file_free(written, {summary}, inputs[a], "Peak summary")) {
        write_argument_summary(store, summary, is_pattern(inputs[a]), store.current_arg);
      } else {
        status = 1;
      }
    }
    if (file_storms) {
      const std::string table = argument_file_name(inputs[a], peak_base_name, "_critical");
      if (!argument_file_free(written, {table, critical_page_name(table)}, inputs[a],
                              "Critical duration table") ||
          !write_group_critical(store, std::move(storms), false, table, rtrim(inputs[a]))) {
        status = 1;
      }
    }
  }
  return status;
}

}  // namespace flowpack
