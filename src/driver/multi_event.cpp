#include "driver/multi_event.h"

#include <new>
#include <unordered_set>

#include "driver/output_names.h"
#include "readers/rafts.h"
#include "readers/wbnm.h"
#include "support/console.h"
#include "support/file_names.h"
#include "support/free_format.h"
#include "support/line_reader.h"
#include "support/text.h"
#include "support/units.h"
#include "writers/peak_summary.h"

namespace flowpack {

namespace {

[[noreturn]] void out_of_memory() {
  console_write("\nERROR - Could not allocate enough memory (RAM).\n");
  exits(1);
}

// Event names are used without outer blanks: a WBNM storm line right-aligns
// its duration ("ARI   60 Mins"), and the blanks must not end up in file
// names or summary headers.
void trim_names(std::vector<std::string>& events) {
  for (std::string& event : events) {
    event = std::string(trimf(event));
  }
}

void prepare_wbnm(const FoundFile& found, std::vector<std::string>& events) {
  int unit = OPENFREE(OpenKind::input, found.path);
  LineReader lines(unit_stream(unit));
  std::int32_t count = wnbncount(lines);
  if (count < 0) {
    console_write("\nIssue with Storm Block in file: " + found.name + " .\n");
    exits(1);
  }
  console_write("\nA total of " + ainteger(count) +
                " storms were identified in the storm block.\n");
  if (!wbnmeventnames(lines, count, events)) {
    console_write("\nIssue with populating event names within: " + found.name + " .\n");
    exits(1);
  }
  trim_names(events);
  // The established wording, misspelling included: scripts match on it.
  console_write(" Multiple WBMN Event Names Sucessfully Read:\n");
  for (const std::string& event : events) {
    console_write("\nDuration " + event + " mins was identified.\n");
  }
  CLOSER(unit);
}

// One name per line of the event file, in storm order: the first
// free-format item of the line.
void read_event_names(const FoundFile& found, const RunOptions& options, std::int32_t nevent,
                      std::vector<std::string>& events) {
  const std::string event_file(rtrim(options.event_inf));
  console_write("\nGetting event names from: " + event_file + "\n");
  int unit = OPENFREE(OpenKind::input, event_file);
  LineReader lines(unit_stream(unit));
  std::int32_t count = 0;
  std::string_view line;
  std::string name;
  while (lines.next(line)) {
    ++count;
    if (count > nevent) {
      console_write("\nERROR - The " + ainteger(nevent) + " events identified in " + found.name +
                    " is less than the number of events specified within " + event_file + "\n");
      exits(1);
    }
    name.clear();
    const ListTarget target = text_target(name);
    if (read_list(line, std::span<const ListTarget>(&target, 1)) != ListStatus::ok) {
      console_write("ERROR - Reading argument value: " + std::string(rtrim(options.last_argument)) +
                    "\n");
      exits(1);
    }
    events[static_cast<std::size_t>(count - 1)] = name;
  }
  console_write("\nNumber of events found: " + ainteger(count) + "\n");
  CLOSER(unit);
  if (count < nevent) {
    console_write("\nERROR - The " + ainteger(nevent) + " events identified in " + found.name +
                  " is greater than the number of events specified within " + event_file + "\n");
    exits(1);
  }
  trim_names(events);
}

void prepare_rafts(const FoundFile& found, const RunOptions& options, HydrographStore& store,
                   std::vector<std::string>& events) {
  int unit = OPENFREE(OpenKind::input, found.path);
  LineReader lines(unit_stream(unit));
  // One pass over the file both counts the storms and notes where each ends.
  std::vector<RaftsStorm> storms = raftsstorminfo(lines);
  auto nevent = static_cast<std::int32_t>(storms.size());
  console_write("\nA total of " + ainteger(nevent) +
                " storms were identified in the rafts loc or tot file.\n");
  events.assign(storms.size(), std::string{});
  read_event_names(found, options, nevent, events);
  store.rafts_storms = std::move(storms);
  console_write("\nAllocated RAFTS Storm Information Arrays - Successful.\n");
  for (std::int32_t i = 1; i <= nevent; ++i) {
    const RaftsStorm& storm = store.rafts_storms[static_cast<std::size_t>(i - 1)];
    console_write("\nStorm: " + ainteger(i) +
                  " - Number of Subcatchments = " + ainteger(storm.catchments) +
                  " Number of Time Increments = " + ainteger(storm.increments) +
                  " Time Increment = " + areal(storm.increment) + ".\n");
  }
  CLOSER(unit);
}

// An event name goes into a file name: it must not lead out of the output
// folder, and no two storms may share an output (the later would silently
// replace the earlier; names differing only in letter case count as the same,
// as they do on Windows).
void check_event_names(const std::vector<std::string>& events) {
  std::unordered_set<std::string> seen;
  for (const std::string& event : events) {
    bool usable = event != "." && event != "..";
    for (char c : event) {
      auto u = static_cast<unsigned char>(c);
      if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) {
        usable = false;
      }
    }
    if (!usable) {
      console_write("\nERROR - Event name not usable in a file name: " + event + "\n");
      exits(1);
    }
    // Wildcard characters become '_' in file names, so "a*" and "a?" meet.
    if (!seen.insert(lowercase(without_wildcards(event))).second) {
      console_write("\nERROR - Event name used for more than one storm: " + event + "\n");
      exits(1);
    }
  }
}

}  // namespace

FileOutputs prepare_events(const FoundFile& found, const RunOptions& options,
                           HydrographStore& store) {
  console_write("\nMultiple Duration Switch Enabled ");
  FileOutputs outputs;
  try {
    switch (options.informat) {
      case InputFormat::wbnm:
        prepare_wbnm(found, outputs.events);
        break;
      case InputFormat::rafts:
        prepare_rafts(found, options, store, outputs.events);
        break;
      default:
        console_write(
            "\nMultiple event reads are currently supported for RAFTS and WBNM ouputs only.\n");
        exits(1);
    }
    // Every storm's peak column starts empty.
    store.mqm.assign(outputs.events.size(), {});
  } catch (const std::bad_alloc&) {
    out_of_memory();
  }
  return outputs;
}

void name_event_outputs(const FoundFile& found, const RunOptions& options, FileOutputs& outputs) {
  check_event_names(outputs.events);
  const bool wbnm = options.informat == InputFormat::wbnm;
  const bool csv = options.outformat == OutputFormat::csv;
  const std::string fp = filenamepath(found.name);
  const std::string ext = without_wildcards(fileext(found.name));
  const char* suffix = csv ? ".csv" : ".ts1";
  for (const std::string& event : outputs.events) {
    std::string base = without_wildcards(fp + "_" + event);
    if (wbnm) {
      std::string out = base + "min_tot" + suffix;
      std::string loc = base + "min_loc" + suffix;
      if (csv) {
        console_write("   CSV Output File: " + out + "\n");
        console_write("   CSV Output File: " + loc + "\n");
      } else {
        console_write("   TS1 Total Hydrographs Output File Based On: " + out + "\n");
        console_write("   TS1 Local Hydrographs Output File Based On: " + loc + "\n");
      }
      outputs.main.push_back(std::move(out));
      outputs.local.push_back(std::move(loc));
    } else {
      std::string out = base + ext + suffix;
      console_write(
          (csv ? "   CSV Output File: " : "   TS1 Total Hydrographs Output File Based On: ") + out +
          "\n");
      outputs.main.push_back(std::move(out));
      outputs.local.emplace_back();
    }
  }
}

void end_events(const FoundFile& found, const RunOptions& options, HydrographStore& store,
                const FileOutputs& outputs) {
  write_event_summary(store, options, storm_file_name(found.name, "_peak_Q"), outputs.events);
  store.mqm.clear();
  store.rafts_storms.clear();
}

}  // namespace flowpack
