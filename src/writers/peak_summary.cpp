/*
 * Writes the two kinds of peak summary from a PeakTable. The per-argument summary reads column a,
 * and the per-storm summary reads columns 1 to the number of events. Both go through cell_of,
 * which gives a default PeakCell for any column or location outside the table. Each writer opens
 * its own output unit and writes through an OutputFile in an inner scope. It closes the unit once
 * that scope has ended.
 */
#include "writers/peak_summary.h"

#include "support/output_file.h"
#include "support/text.h"
#include "support/units.h"
#include "writers/output_formats.h"

namespace flowpack {

namespace {

// c and k are 1-based. After the cast to size_t, a 0 or negative value wraps to a huge one, so it
// is also out of range and gives the default cell.
PeakCell cell_of(std::span<const std::vector<PeakCell>> columns, std::int32_t c, std::int32_t k) {
  auto ci = static_cast<std::size_t>(c - 1);
  auto ki = static_cast<std::size_t>(k - 1);
  if (ci < columns.size() && ki < columns[ci].size()) {
    return columns[ci][ki];
  }
  return PeakCell{};
}

// True when any of the first `events` columns holds location k; this decides whether the location
// gets a row.
bool held_by_an_event(const PeakTable& table, std::size_t events, std::int32_t k) {
  for (std::size_t e = 1; e <= events; ++e) {
    if (cell_of(table.columns, static_cast<std::int32_t>(e), k).held) {
      return true;
    }
  }
  return false;
}

}  // namespace

void write_argument_summary(const PeakTable& table, std::string_view file_name, bool with_file,
                            std::int32_t a, std::string_view value_header) {
  int unit = open_unit(FileRole::output, file_name);
  {
    // Declared in an inner scope so that `out` ends before close_unit closes the unit it writes
    // to.
    OutputFile out(unit_stream(unit));
    out.quoted("ID");
    out.text(",");
    out.quoted(value_header);
    if (with_file) {
      out.text(",");
      out.quoted("File");
    }
    out.end_record();
    // Rows follow the run's location order, so each argument's file lists its locations in the
    // same order as every other.
    for (std::int32_t k = 1; k <= static_cast<std::int32_t>(table.locations.size()); ++k) {
      PeakCell cell = cell_of(table.columns, a, k);
      // Locations only other arguments' files hold are not this one's.
      if (!cell.held) {
        continue;
      }
      out.quoted(rtrim(table.locations[static_cast<std::size_t>(k - 1)]));
      out.text(",");
      out.fixed(cell.peak, 16, 3);
      if (with_file) {
        // cell.file numbers file_parts from 1.
        out.text(",");
        // A location none of the group's files recorded has no file to name.
        out.quoted(cell.file > 0 ? rtrim(table.file_parts[static_cast<std::size_t>(cell.file - 1)])
                                 : std::string_view{});
      }
      out.end_record();
    }
  }
  close_unit(unit);
}

void write_event_summary(const PeakTable& table, const WriterOptions& options,
                         std::string_view file_name, const std::vector<std::string>& events) {
  int unit = open_unit(FileRole::output, file_name);
  {
    OutputFile out(unit_stream(unit));
    // The first header cell follows times_in_hours, so it reads hours only where the run's output
    // format takes -thour.
    out.text(times_in_hours(options) ? "Time (hr)   " : "Time (min)  ");
    for (const std::string& event : events) {
      out.text(",");
      out.text(rtrim(event));
    }
    out.end_record();
    for (std::int32_t k = 1; k <= static_cast<std::int32_t>(table.locations.size()); ++k) {
      // Locations only earlier files hold are not this file's.
      if (!held_by_an_event(table, events.size(), k)) {
        continue;
      }
      out.quoted(rtrim(table.locations[static_cast<std::size_t>(k - 1)]));
      // A written row has a cell for every storm, including storms that do not hold the location;
      // those take whatever cell_of returns.
      for (std::size_t e = 1; e <= events.size(); ++e) {
        out.text(",");
        out.fixed(cell_of(table.columns, static_cast<std::int32_t>(e), k).peak, 16, 3);
      }
      out.end_record();
    }
  }
  close_unit(unit);
}

}  // namespace flowpack
