/*
 * Handles a multi-event input file. prepare_events runs the input kind's storm lister over the
 * file to get the storm extents, and takes one event name per storm either from the storms
 * themselves or from a separate event-name file. name_event_outputs then checks those names and
 * forms one or two output file names per event. end_events writes the file's peak summary under
 * the same event names. The events, main and local lists in FileOutputs are filled by index in
 * storm order, so they stay aligned entry for entry.
 */
#include "driver/multi_event.h"

#include <new>
#include <unordered_set>

#include "driver/console_sink.h"
#include "driver/output_names.h"
#include "driver/run_end.h"
#include "support/console.h"
#include "support/file_names.h"
#include "support/free_format.h"
#include "support/line_reader.h"
#include "support/text.h"
#include "support/units.h"
#include "writers/output_formats.h"
#include "writers/peak_summary.h"

namespace flowpack {

namespace {

// Reports the failure and ends the run with status 1; being noreturn, callers need no value after
// calling it.
[[noreturn]] void out_of_memory() {
  console_write("\nERROR - Could not allocate enough memory (RAM).\n");
  end_run(1);
}

// Event names are used without outer blanks: they must not end up in file
// names or summary headers.
void trim_names(std::vector<std::string>& events) {
  for (std::string& event : events) {
    event = std::string(trim(event));
  }
}

// One name per line of the event file, in storm order: the first
// free-format item of the line.
void read_event_names(const FoundFile& found, const RunOptions& options, std::int32_t nevent,
                      std::vector<std::string>& events) {
  const std::string event_file(rtrim(options.event_names_file));
  console_write("\nGetting event names from: " + event_file + "\n");
  int unit = open_unit(FileRole::input, event_file);
  LineReader lines(unit_stream(unit));
  lines.set_name(event_file);
  std::int32_t count = 0;
  std::string_view line;
  std::string name;
  // events was sized to nevent by the caller, so a line beyond nevent is rejected before it is
  // stored; with nevent 3, a fourth line gives count 4 and throws.
  while (lines.next(line)) {
    ++count;
    if (count > nevent) {
      console_write("\nERROR - The " + integer_text(nevent) + " events identified in " +
                    found.name + " is less than the number of events specified within " +
                    event_file + "\n");
      throw FileFault{};
    }
    // name is reused for every line, so it is cleared to drop the previous event's text before the
    // first item is read into it.
    name.clear();
    const ListTarget target = text_target(name);
    if (read_list(line, std::span<const ListTarget>(&target, 1)) != ListStatus::ok) {
      input_error(
          "ERROR - Reading argument value: " + std::string(rtrim(options.last_argument)) + "\n",
          lines);
    }
    events[static_cast<std::size_t>(count - 1)] = name;
  }
  console_write("\nNumber of events found: " + integer_text(count) + "\n");
  close_unit(unit);
  // Fewer names than storms is also an error; it is only checked here, after the whole file has
  // been read.
  if (count < nevent) {
    console_write("\nERROR - The " + integer_text(nevent) + " events identified in " + found.name +
                  " is greater than the number of events specified within " + event_file + "\n");
    throw FileFault{};
  }
  trim_names(events);
}

// An event name goes into a file name: it must not lead out of the output
// folder, and no two storms may share an output (the later would silently
// replace the earlier; names differing only in letter case count as the same,
// as they do on Windows).
void check_event_names(const std::vector<std::string>& events) {
  std::unordered_set<std::string> seen;
  for (const std::string& event : events) {
    // Path separators, control characters, "." and ".." are rejected because the name becomes part
    // of an output path.
    bool usable = event != "." && event != "..";
    for (char c : event) {
      auto u = static_cast<unsigned char>(c);
      if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) {
        usable = false;
      }
    }
    if (!usable) {
      console_write("\nERROR - Event name not usable in a file name: " + event + "\n");
      throw FileFault{};
    }
    // Wildcard characters become '_' in file names, so "a*" and "a?" meet.
    if (!seen.insert(lowercase(without_wildcards(event))).second) {
      console_write("\nERROR - Event name used for more than one storm: " + event + "\n");
      throw FileFault{};
    }
  }
}

}  // namespace

FileOutputs prepare_events(const FoundFile& found, const RunOptions& options, const InputKind& kind,
                           HydrographStore& store) {
  console_write("\nMultiple Duration Switch Enabled ");
  // A kind without a storm lister cannot split a file into events, so the run ends with status 1.
  if (kind.storms.list == nullptr) {
    console_write(
        "\nMultiple event reads are currently supported for RAFTS and WBNM ouputs only.\n");
    end_run(1);
  }
  FileOutputs outputs;
  try {
    int unit = open_unit(FileRole::input, found.path);
    LineReader lines(unit_stream(unit));
    lines.set_name(found.path);
    ConsoleSink messages;
    outputs.storms = kind.storms.list(lines, found.name, store, messages);
    if (kind.storms.names_from_event_file) {
      // The vector is sized to the storm count first because read_event_names fills it by index.
      outputs.events.assign(outputs.storms.size(), std::string{});
      read_event_names(found, options, static_cast<std::int32_t>(outputs.storms.size()),
                       outputs.events);
    } else {
      for (const StormExtent& storm : outputs.storms) {
        outputs.events.push_back(storm.event);
      }
    }
    // A kind may have no report step; the storms are then listed without a summary.
    if (kind.storms.report != nullptr) {
      kind.storms.report(outputs.storms, messages);
    }
    close_unit(unit);
  } catch (const std::bad_alloc&) {
    out_of_memory();
  }
  return outputs;
}

void name_event_outputs(const FoundFile& found, const RunOptions& options, const InputKind& kind,
                        FileOutputs& outputs) {
  check_event_names(outputs.events);
  const bool two_outputs = kind.total_and_local;
  const OutputKind& format = output_kind(options.output_format);
  const std::string total_line = output_line(format, format.storm_total_line);
  const std::string fp = path_without_extension(found.name);
  const std::string ext = without_wildcards(file_extension(found.name));
  const std::string suffix(format.extension);
  for (std::size_t e = 0; e < outputs.events.size(); ++e) {
    const std::string& event = outputs.events[e];
    // When no storm exists at this index, carries_unit is false and "min" is appended.
    const bool carries_unit = e < outputs.storms.size() && outputs.storms[e].event_carries_unit;
    // The base is the input name without its extension, then "_" and the event, with wildcard
    // characters replaced.
    std::string base = without_wildcards(fp + "_" + event);
    if (two_outputs) {
      // Simulation events carry their duration's unit already
      // ("1pcAEP_60min_TP01"); storm lines give a bare number of minutes.
      const char* unit = carries_unit ? "" : "min";
      // For example, the event "30" gives "<base>min_tot" and "<base>min_loc" plus the format's
      // extension, while "1pcAEP_60min_TP01" gets no "min".
      std::string out = base + unit + "_tot" + suffix;
      std::string loc = base + unit + "_loc" + suffix;
      console_write(total_line + out + "\n");
      console_write(output_line(format, format.storm_local_line) + loc + "\n");
      outputs.main.push_back(std::move(out));
      outputs.local.push_back(std::move(loc));
    } else {
      std::string out = base + ext + suffix;
      console_write(total_line + out + "\n");
      outputs.main.push_back(std::move(out));
      // An empty local name keeps local aligned with main when there is only one output.
      outputs.local.emplace_back();
    }
  }
}

void end_events(const FoundFile& found, const RunOptions& options, const PeakTable& storms,
                const FileOutputs& outputs) {
  // The summary is named from the input file name with "_peak_Q", and its column headers are the
  // event names.
  write_event_summary(storms, options, storm_file_name(found.name, "_peak_Q"), outputs.events);
}

}  // namespace flowpack
