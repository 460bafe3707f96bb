// critical_durations: the storms handed to the study's analysis
// (analysis/study), the one the program's -crit run makes, as the program
// would take the same files given as one argument; and its result laid out
// as the interface's plain rows.

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "analysis/critical_duration.h"
#include "analysis/storm_name.h"
#include "analysis/study.h"
#include "analysis/study_table.h"
#include "flowpack/flowpack.h"
#include "support/file_names.h"
#include "support/text.h"

namespace flowpack {

namespace {

constexpr double k_not_read = std::numeric_limits<double>::quiet_NaN();

// Every location of the storms, in the order they are first met; names
// compare as the program compares them.
struct Locations {
  std::vector<std::string> names;
  std::unordered_map<std::string, std::size_t> index;

  std::size_t of(const std::string& name) {
    auto [at, added] = index.try_emplace(same_text_key(name), names.size());
    if (added) {
      names.push_back(name);
    }
    return at->second;
  }
};

// A storm's column of peaks, cell k for location k.
std::vector<PeakCell> peak_column(const StormPeaks& storm, Locations& locations) {
  std::vector<PeakCell> cells;
  for (const LocationPeak& peak : storm.peaks) {
    const std::size_t k = locations.of(peak.location);
    if (cells.size() <= k) {
      cells.resize(k + 1);
    }
    cells[k] = PeakCell{peak.peak, 1};
  }
  return cells;
}

// The storms as one argument's files, each multi-storm file a source of its
// own (its storms grouped within it), as the program's run takes them.
StudyInput study_input(const std::vector<StormPeaks>& storms, bool minutes_by_default,
                       Statistic statistic) {
  StudyInput input;
  input.plain_number_is_minutes = minutes_by_default;
  input.statistic = statistic;
  Locations locations;
  std::map<std::pair<std::string, std::string>, std::size_t> sources;
  for (const StormPeaks& storm : storms) {
    const auto key = storm.origin.empty() ? std::pair<std::string, std::string>{}
                                          : std::pair{storm.file, storm.origin};
    auto [at, added] = sources.try_emplace(key, input.sources.size());
    if (added) {
      // The table names the program gives a multi-storm file's table, and
      // a group's table named after no argument.
      const std::string& file = storm.file;
      input.sources.push_back(StudySource{
          storm.origin,
          storm.origin.empty() ? group_table_name("", file_extension(file))
                               : file_stem(file) + "_critical" + file_extension(file) + ".csv",
          file_extension(file)});
    }
    input.storms.push_back(StudyStorm{storm.name, storm.name, peak_column(storm, locations), {},
                                      storm.file, at->second, false, {}});
  }
  input.locations = std::move(locations.names);
  return input;
}

double aep_or_nan(const StudyGroup& group) {
  return group.aep_percent.value_or(k_not_read);
}

// The peaks in long form, in the order of the program's flowpack_peaks.csv.
void add_peak_rows(const StudyAnalysis& analysis, const std::vector<std::string>& ids,
                   std::vector<PeakRow>& rows) {
  for (std::size_t g : analysis.order) {
    const StudyGroup& group = analysis.groups[g];
    for (std::size_t s : storms_in_peak_order(group)) {
      const Storm& storm = group.storms[s];
      const std::string pattern =
          group.patterns[s] ? std::to_string(*group.patterns[s]) : std::string();
      for (std::size_t k = 0; k < storm.peaks.size() && k < ids.size(); ++k) {
        const PeakCell& peak = storm.peaks[k];
        if (peak.file == 0 || std::isnan(peak.peak)) {
          continue;
        }
        rows.push_back(PeakRow{storm.name, group.name, aep_or_nan(group), storm.minutes, pattern,
                               ids[k], peak.peak, group.files[s]});
      }
    }
  }
}

// A location's row, as the group's table and the study table show it.
CriticalRow critical_row(const StudyGroup& group, const CriticalTableRow& cells,
                         const std::vector<double>& durations, std::string note) {
  CriticalRow row;
  row.group = group.name;
  row.aep_percent = aep_or_nan(group);
  row.location = cells.id;
  row.found = cells.found;
  row.storms = static_cast<std::int32_t>(cells.storms);
  if (cells.found) {
    row.critical_minutes = cells.critical_minutes;
    row.figure = as_printed(cells.figure);
    row.representative_storm = cells.representative_storm;
    row.representative_peak = as_printed(cells.representative_peak);
    row.edge = std::string(edge_text(cells.edge));
  }
  row.note = std::move(note);
  for (std::size_t d = 0; d < cells.durations.size() && d < durations.size(); ++d) {
    const DurationCells& c = cells.durations[d];
    row.durations.push_back(DurationFigures{durations[d], c.present, as_printed(c.figure),
                                            as_printed(c.least), as_printed(c.most),
                                            static_cast<std::int32_t>(c.storms)});
  }
  return row;
}

// Each group's note at each location where its figure falls.
std::map<std::pair<std::size_t, std::size_t>, std::string> notes_of(
    const std::vector<StudyGroup>& groups) {
  std::map<std::pair<std::size_t, std::size_t>, std::string> notes;
  for (const FallingFigure& f : falling_figures(groups)) {
    notes[{f.rarer, f.location}] = falling_note(groups[f.frequent]);
  }
  return notes;
}

std::string note_at(const std::map<std::pair<std::size_t, std::size_t>, std::string>& notes,
                    std::size_t group, std::size_t location) {
  auto at = notes.find({group, location});
  return at == notes.end() ? std::string() : at->second;
}

void add_groups(const StudyAnalysis& analysis, const std::vector<std::string>& ids,
                CriticalResults& results) {
  const auto notes = notes_of(analysis.groups);
  std::vector<std::vector<std::size_t>> row_of(analysis.groups.size(),
                                               std::vector<std::size_t>(ids.size(), SIZE_MAX));
  for (std::size_t g = 0; g < analysis.groups.size(); ++g) {
    const StudyGroup& group = analysis.groups[g];
    const GroupTable& table = analysis.tables[g];
    CriticalGroup out{group.name, aep_or_nan(group), table.table.durations, {}};
    for (std::size_t r = 0; r < table.table.rows.size(); ++r) {
      const std::size_t k = table.table_locations[r];
      out.table.push_back(critical_row(group, table.table.rows[r], table.table.durations,
                                       note_at(notes, g, k)));
      row_of[g][k] = r;
    }
    results.groups.push_back(std::move(out));
  }
  // The study table: every group's found rows by location, then study order.
  for (std::size_t k = 0; k < ids.size(); ++k) {
    for (std::size_t g : analysis.order) {
      const std::size_t r = row_of[g][k];
      if (r != SIZE_MAX && results.groups[g].table[r].found) {
        results.study.push_back(results.groups[g].table[r]);
      }
    }
  }
}

}  // namespace

std::vector<StormPeaks> storm_peaks(const Results& results) {
  std::vector<StormPeaks> storms;
  const bool several = results.storms.size() > 1;
  for (const StormResults& storm : results.storms) {
    storms.push_back(StormPeaks{storm.name, results.file, storm.peaks,
                                several ? file_stem(results.file) : std::string()});
  }
  return storms;
}

CriticalResults critical_durations(const std::vector<StormPeaks>& storms, bool minutes_by_default,
                                   Statistic statistic) {
  StudyInput input = study_input(storms, minutes_by_default, statistic);
  const std::vector<std::string> ids = input.locations;
  const StudyAnalysis analysis = analyse_study(std::move(input));
  CriticalResults results;
  add_peak_rows(analysis, ids, results.peaks);
  add_groups(analysis, ids, results);
  results.study_order = analysis.order;
  results.checks = analysis.checks;
  results.unreadable_storms = analysis.unreadable_storms;
  return results;
}

std::string statistic_option_name(Statistic statistic) {
  switch (statistic) {
    case Statistic::median:
      break;
    case Statistic::upper_median:
      return "upper_median";
    case Statistic::mean:
      return "mean";
  }
  return "median";
}

std::string swmm_objects_name(SwmmObjectKind objects) {
  switch (objects) {
    case SwmmObjectKind::nodes:
      break;
    case SwmmObjectKind::links:
      return "links";
    case SwmmObjectKind::subcatchments:
      return "subcatchments";
    case SwmmObjectKind::system:
      return "system";
  }
  return "nodes";
}

std::string version() {
  return FLOWPACK_VERSION;
}

}  // namespace flowpack
