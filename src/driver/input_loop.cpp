#include "driver/input_loop.h"

#include <new>
#include <optional>

#include "driver/critical_groups.h"
#include "driver/multi_event.h"
#include "driver/readers_table.h"
#include "driver/time_base.h"
#include "support/console.h"
#include "support/file_names.h"
#include "support/file_search.h"
#include "support/line_reader.h"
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
FileOutputs name_single_output(const std::string& matched, const RunOptions& options) {
  FileOutputs outputs;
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

// Converts one file; with -crit the storms of a multi-storm file are
// gathered into `critical`. False when the file was converted only in part.
bool convert_file(const FoundFile& found, const RunOptions& options, HydrographStore& store,
                  CriticalRun& critical) {
  if (store.nfile >= k_max_files) {
    limit_exceeded(k_max_files, " converted files allowed.");
  }
  ++store.nfile;
  store.input_warning = false;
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
  // A file converted only in part, with a WARNING, is not all that was asked.
  const bool whole = !store.input_warning;
  if (!options.multi_event) {
    return whole;
  }
  // The storms' peak columns go with the events; their tables are written
  // once the run has met every storm.
  std::vector<StormColumn> storms;
  if (options.crit) {
    for (std::size_t e = 0; e < outputs.events.size(); ++e) {
      storms.push_back(StormColumn{outputs.events[e],
                                   e < store.mqm.size() ? store.mqm[e] : std::vector<PeakCell>{}});
    }
  }
  end_events(found, options, store, outputs);
  if (options.crit) {
    gather_storms(critical,
                  StormOrigin{filenamepath(found.name) + "_critical" + fileext(found.name) + ".csv",
                              found.name, fileext(found.name), filename(found.name), store.npeak()},
                  std::move(storms), outputs.events);
  }
  return whole;
}

}  // namespace

int convert_inputs(const std::vector<std::string>& inputs, const RunOptions& options,
                   HydrographStore& store) {
  int status = 0;
  store.multi_event = options.multi_event;
  CriticalRun critical;
  critical.plain_number_is_minutes = options.multi_wbnm;
  for (std::size_t a = 0; a < inputs.size(); ++a) {
    store.current_arg = static_cast<std::int32_t>(a + 1);
    if (options.multi_rafts && !file_exists(rtrim(options.event_inf))) {
      console_write("\nERROR - File " + std::string(rtrim(options.event_inf)) +
                    " does not exist.\n");
      exits(1);
    }
    std::vector<FoundFile> files = files_named_by(inputs[a]);
    if (files.empty()) {
      console_write("\nWARNING - No file found matching: " + inputs[a] + "\n");
      status = 1;
      continue;
    }
    std::string peak_base_name;
    // With -crit every file of the argument is a storm of its group: its own
    // peaks are kept beside the argument's.
    const bool file_storms = options.crit && !options.multi_event;
    std::vector<StormColumn> storms;
    std::vector<std::string> names_read;
    for (const FoundFile& found : files) {
      store.keep_file_peaks = file_storms;
      store.file_peaks.clear();
      if (!convert_file(found, options, store, critical)) {
        status = 1;
      }
      if (file_storms) {
        storms.push_back(StormColumn{filenamepath(found.name), std::move(store.file_peaks)});
        names_read.push_back(filename(found.name));
        store.file_peaks.clear();
        store.keep_file_peaks = false;
      }
      if (peak_base_name.empty()) {
        peak_base_name = filenamepath(found.name);
      }
    }
    if (!options.multi_event && options.informat != InputFormat::rows) {
      write_argument_summary(store, inputs[a], peak_base_name, store.current_arg);
    }
    if (file_storms) {
      gather_storms(critical,
                    StormOrigin{argument_file_name(inputs[a], peak_base_name, "_critical"),
                                std::string(rtrim(inputs[a])), fileext(files.front().name), "",
                                store.npeak()},
                    std::move(storms), names_read);
    }
  }
  if (options.crit && !write_run_critical(store, critical)) {
    status = 1;
  }
  return status;
}

}  // namespace flowpack
