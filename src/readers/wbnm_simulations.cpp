/*
 * Walks a WBNM result file's marker lines to collect its storms, the simulations in them and the
 * way the file ends, then turns the simulations into named events. scan_wbnm_layout makes one
 * pass. It gives each simulation the storm number seen last and counts each hydrograph block
 * toward the simulation met last. wbnm_simulation_events then works on that layout alone.
 * note_end_line keeps WbnmFileEnd's closed flag current for both scans.
 */
#include "readers/wbnm_simulations.h"

#include "readers/reader.h"
#include "readers/wbnm_layout.h"
#include "support/text.h"

namespace flowpack {

namespace {

constexpr std::string_view k_hydrographs = "#####START_HYDROGRAPHS_";

// A marker needs '#' in the first column; a '#' after leading blanks does not count.
bool is_marker(std::string_view line) {
  return !line.empty() && line[0] == '#';
}

std::string line_text(long line) {
  return integer_text(static_cast<std::int32_t>(line));
}

std::string where(const WbnmSimulation& s) {
  return "storm " + integer_text(s.storm) + ", line " + line_text(s.line);
}

// Notes one line of the file's ending: a marker line may be the closing
// line, any other line that is not blank comes after it.
void note_end_line(WbnmFileEnd& end, std::string_view line) {
  // Each marker line decides afresh, so any marker after "#####END_META_FILE" clears closed again;
  // blank lines leave it, so the closing line followed by two empty lines still counts as closed.
  if (is_marker(line)) {
    end.closed = is_meta_file_end(line);
  } else if (end.closed && !rtrim(line).empty()) {
    end.closed = false;
  }
}

// The block the scan is inside, to tell a file cut short.
struct OpenBlock {
  enum class Kind { none, hydrograph, peaks };
  Kind kind = Kind::none;
  std::string name;
  long line = 0;
  bool tagged = false;
};

}  // namespace

WbnmLayout scan_wbnm_layout(LineReader& lines) {
  WbnmLayout layout;
  OpenBlock open;
  // Set once a hydrograph block is followed directly by its END marker, which shows that the file
  // closes its blocks.
  bool closes_blocks = false;
  std::int32_t storm = 0;
  std::string_view line;
  for (;;) {
    // Lines between markers change nothing unless the file's closing line
    // came before them: they are passed over in bulk, only counted.
    if (!layout.end.closed && !lines.skip_lines_before('#')) {
      break;
    }
    if (!lines.next(line)) {
      break;
    }
    note_end_line(layout.end, line);
    if (!is_marker(line)) {
      continue;
    }
    if (open.kind == OpenBlock::Kind::hydrograph && is_hydrograph_end_marker(line)) {
      closes_blocks = true;
    }
    // Every marker ends the open block, so a block is still open at the end only when no marker
    // followed it; an END marker opens nothing.
    open = OpenBlock{};
    if (has_flag(line, k_hydrographs)) {
      // The name runs from after the prefix up to its tag: "#####START_HYDROGRAPHS_Sub01
      // ::1-1.00-60-1PTP(DES16)" gives "Sub01", and a bare prefix gives an empty name.
      std::string_view name = line.size() > k_hydrographs.size() ? line.substr(k_hydrographs.size())
                                                                 : std::string_view{};
      open = OpenBlock{OpenBlock::Kind::hydrograph, std::string(name_before_tag(name)),
                       lines.line_number(), !tag_of(line).empty()};
      // A block counts toward the simulation met last, even across a later storm marker; blocks
      // before the first simulation count toward none.
      if (!layout.simulations.empty()) {
        ++layout.simulations.back().hydrographs;
      }
    } else if (is_peak_summary_marker(line)) {
      open = OpenBlock{OpenBlock::Kind::peaks, {}, lines.line_number(), !tag_of(line).empty()};
    } else if (is_simulation_marker(line)) {
      layout.simulations.push_back(
          WbnmSimulation{storm, lines.line_number(), std::string(tag_of(line)), 0,
                         lines.line_offset()});
    } else if (std::int32_t k = storm_marker_number(line); k > 0) {
      storm = k;
      layout.storms.push_back(WbnmStormMark{k, lines.line_number()});
    }
  }
  layout.end.last_line = lines.line_number();
  layout.end.simulations = static_cast<std::int32_t>(layout.simulations.size());
  if (!layout.simulations.empty()) {
    layout.end.last_tag = layout.simulations.back().tag;
  }
  // A block left open ends the run only in a file that closes blocks or when its own marker was
  // tagged; an untagged file with no END marker after any hydrograph block ends without an error.
  if (open.kind != OpenBlock::Kind::none && (closes_blocks || open.tagged)) {
    wbnm_block_cut_off(lines,
                       open.kind == OpenBlock::Kind::hydrograph
                           ? "WBNM hydrograph " + std::string(rtrim(open.name))
                           : std::string("WBNM peak summary"),
                       open.line);
  }
  return layout;
}

bool wbnm_simulation_events(const WbnmLayout& layout, const LineReader& input,
                            std::string_view input_name, MessageSink& messages,
                            std::vector<std::string>& names, std::vector<long>& lines) {
  bool complete = true;
  // Each storm marker needs a simulation carrying its number: with storms 1 and 2 and simulations
  // only under storm 1, storm 2 is warned about.
  for (const WbnmStormMark& mark : layout.storms) {
    bool held = false;
    for (const WbnmSimulation& s : layout.simulations) {
      held = held || s.storm == mark.storm;
    }
    if (!held) {
      messages.warning("\nWARNING - Storm " + integer_text(mark.storm) + " (line " +
                           line_text(mark.line) + ") holds no simulation: it gives no event.\n",
                       input_name, mark.line);
      complete = false;
    }
  }
  for (const WbnmSimulation& s : layout.simulations) {
    if (s.tag.empty()) {
      input_error("\nERROR - Simulation without an event tag (::) at " + where(s) + "\n", input,
                  s.line);
    }
    if (s.hydrographs == 0) {
      messages.warning("\nWARNING - Simulation ::" + s.tag + " (" + where(s) +
                           ") holds no hydrographs: it gives no event.\n",
                       input_name, s.line);
      complete = false;
      continue;
    }
    // A design tag gives a structured name ("1-1.00-60-1PTP(DES16)" gives "1pcAEP_60min_TP01");
    // any other tag falls back to its safe form, so "1-Historic-Historic-Historic(REC" passes
    // without a warning because REC is no design kind.
    std::string name = design_event_name(s.tag);
    if (name.empty()) {
      name = safe_tag_name(s.tag);
      if (name.empty()) {
        input_error("\nERROR - Simulation tag gives no event name: ::" + s.tag + " (" + where(s) +
                        ")\n",
                    input, s.line);
      }
      // A DES16 or DES87 tag that reaches here had a part that did not read, such as the pattern
      // "XX" in a DES16 tag, so it gets the safe name and the result is incomplete.
      if (is_design_tag(s.tag)) {
        messages.warning("\nWARNING - Simulation tag not read as a design storm: ::" + s.tag +
                             " (" + where(s) + "); event named " + name + "\n",
                         input_name, s.line);
        complete = false;
      }
    }
    // names and lines stay parallel: entry i of each describes the same simulation.
    names.push_back(std::move(name));
    lines.push_back(s.line);
  }
  return complete;
}

bool opens_as_meta_file(LineReader& lines) {
  std::string_view line;
  if (!lines.next(line)) {
    return false;
  }
  // Stepping back leaves the first line to be read again; an empty file gives false.
  lines.step_back();
  return is_marker(line) && is_meta_file_start(line);
}

void scan_to_file_end(LineReader& lines, WbnmFileEnd& end) {
  // The line read last is noted first, so when no lines are left it alone decides closed.
  note_end_line(end, lines.current());
  std::string_view line;
  while (lines.next(line)) {
    note_end_line(end, line);
    if (!is_marker(line)) {
      continue;
    }
    if (is_simulation_marker(line)) {
      ++end.simulations;
      end.last_tag = std::string(tag_of(line));
    }
  }
  end.last_line = lines.line_number();
}

bool warn_if_cut_short(std::string_view input_name, const WbnmFileEnd& end,
                       MessageSink& messages) {
  if (!end.meta_file || end.closed) {
    return false;
  }
  // A last tag names the simulation the file ends in; without one the message leaves it out.
  const bool in_simulation = !end.last_tag.empty();
  messages.warning(
      "\nWARNING - " + std::string(input_name) + " is cut short: it ends at line " +
          line_text(end.last_line) +
          (in_simulation ? ", in simulation ::" + end.last_tag + "," : std::string()) +
          " without the #####END_META_FILE line that closes a complete file" +
          (in_simulation ? ": simulations after it, and perhaps part of it, are missing.\n"
                         : ".\n"),
      input_name, end.last_line);
  return true;
}

void wbnm_block_cut_off(const LineReader& lines, std::string_view block, long first_line) {
  input_error("\nERROR - " + std::string(block) + " from line " + line_text(first_line) +
                  " is cut off by the end of the file at line " + line_text(lines.line_number()) +
                  "\n",
              lines);
}

}  // namespace flowpack
