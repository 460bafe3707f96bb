/*
 * Builds the study's tables and the lists they draw on: the order of the groups, the critical
 * figures that fall as the AEP gets rarer, and the storms to run. Each table builder takes its
 * groups in study_order, so the study table, the peaks, the storms to run and the page list groups
 * alike. Each column carries its meaning for the workbook, and the shared columns take the same
 * words. study_table writes the study rows as CSV without units.
 */
#include "analysis/study_table.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/aep_text.h"
#include "analysis/storm_duration.h"
#include "analysis/storm_name.h"
#include "analysis/table_csv.h"
#include "support/text.h"

namespace flowpack {

namespace {

// What the columns the study's tables share hold, for the workbook.
constexpr const char* k_id_meaning = "the location: a hydrograph, node or link of the model";
// Shared by the study, peaks and storms-to-run tables, so the same column reads the same in every
// table.
constexpr const char* k_group_meaning =
    "the design event: the storms' names without duration and pattern";
constexpr const char* k_aep_meaning =
    "the annual exceedance probability the group's name states, in %";

}  // namespace

// Groups with an AEP come first, the largest AEP first, then ties by name; groups without an AEP
// follow by name. So "10%", "1%" and one without an AEP come as 10, 1, then the last. stable_sort
// keeps groups with the same name in input order.
std::vector<std::size_t> study_order(const std::vector<StudyGroup>& groups) {
  std::vector<std::size_t> order(groups.size());
  for (std::size_t g = 0; g < order.size(); ++g) {
    order[g] = g;
  }
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const StudyGroup& x = groups[a];
    const StudyGroup& y = groups[b];
    if (x.aep_percent.has_value() != y.aep_percent.has_value()) {
      return x.aep_percent.has_value();
    }
    if (x.aep_percent && *x.aep_percent != *y.aep_percent) {
      return *x.aep_percent > *y.aep_percent;
    }
    return x.name < y.name;
  });
  return order;
}

// series[g] is key_without_aep of group g's name, and only groups with equal keys are compared.
// `locations` is the longest results of any group, so groups with fewer are skipped past their
// end.
std::vector<FallingFigure> falling_figures(const std::vector<StudyGroup>& groups) {
  const std::vector<std::size_t> order = study_order(groups);
  std::vector<std::string> series;
  std::size_t locations = 0;
  for (const StudyGroup& group : groups) {
    series.push_back(key_without_aep(group.name));
    locations = std::max(locations, group.results.size());
  }
  std::vector<FallingFigure> falling;
  for (std::size_t k = 0; k < locations; ++k) {
    for (std::size_t i = 0; i < order.size(); ++i) {
      const StudyGroup& rarer = groups[order[i]];
      // Every group before one with an AEP in study order has an AEP too, so the frequent group's
      // AEP read below is always present.
      if (!rarer.aep_percent || k >= rarer.results.size() || !rarer.results[k].found) {
        continue;
      }
      // The nearest more frequent AEP of the same series with a figure here.
      for (std::size_t j = i; j-- > 0;) {
        const StudyGroup& frequent = groups[order[j]];
        if (series[order[j]] != series[order[i]] || k >= frequent.results.size() ||
            !frequent.results[k].found || *frequent.aep_percent == *rarer.aep_percent) {
          continue;
        }
        // Only the nearest more frequent figure counts, because of the break: with 10% at 50, 5%
        // at 60 and 1% at 55, the 1% group is compared with 60 and falls. Figures compare as
        // printed, so two that print the same never count as falling.
        if (as_printed(rarer.results[k].figure) < as_printed(frequent.results[k].figure)) {
          falling.push_back(FallingFigure{k, order[i], order[j]});
        }
        break;
      }
    }
  }
  return falling;
}

// A frequent group of 5% AEP named "X" gives "below 5% AEP (X)".
std::string falling_note(const StudyGroup& frequent) {
  return "below " + aep_text(frequent.aep_percent.value_or(0.0)) + "% AEP (" + frequent.name + ")";
}

// Two lost files a and b give "without 2 storms not converted (a, b)".
std::string lost_note(const StudyGroup& group) {
  std::string note = "without " + std::to_string(group.lost_files.size()) +
                     (group.lost_files.size() == 1 ? " storm" : " storms") + " not converted (";
  for (std::size_t f = 0; f < group.lost_files.size(); ++f) {
    note += (f == 0 ? "" : ", ") + group.lost_files[f];
  }
  return note + ")";
}

// Rows run location by location, then over the groups in study order, and only where the group has
// a figure. `durations` is indexed like `groups`, for edge_of.
ResultTable study_rows(const std::vector<std::string>& ids, const std::vector<StudyGroup>& groups,
                       std::string_view units, Statistic statistic) {
  const std::vector<std::size_t> order = study_order(groups);
  const std::vector<FallingFigure> falling = falling_figures(groups);
  std::vector<std::vector<double>> durations;
  for (const StudyGroup& group : groups) {
    durations.push_back(group_durations(group.storms));
  }
  ResultTable table;
  table.columns = {
      {"ID", CellKind::text, k_id_meaning},
      {"Group", CellKind::text, k_group_meaning},
      {"AEP (%)", CellKind::number, k_aep_meaning},
  };
  for (TableColumn& column : critical_result_columns(statistic, units)) {
    table.columns.push_back(std::move(column));
  }
  table.columns.push_back(
      {"Storms", CellKind::number, "the group's storms with a peak at the location, a count"});
  table.columns.push_back(edge_column());
  table.columns.push_back(
      {"Note", CellKind::text,
       "where the critical figure falls below that of a more frequent AEP of the same event, "
       "and where the group lacks storms whose files could not be converted"});
  for (std::size_t k = 0; k < ids.size(); ++k) {
    for (std::size_t g : order) {
      const StudyGroup& group = groups[g];
      if (k >= group.results.size() || !group.results[k].found) {
        continue;
      }
      const LocationCritical& row = group.results[k];
      const Member& representative = row.members[row.representative];
      std::string note;
      // Each pair of location and rarer group appears at most once in `falling`, so at most one
      // falling note is set.
      for (const FallingFigure& f : falling) {
        if (f.location == k && f.rarer == g) {
          note = falling_note(groups[f.frequent]);
        }
      }
      // The lost-files note joins a falling note with "; ".
      if (!group.lost_files.empty()) {
        note += (note.empty() ? "" : "; ") + lost_note(group);
      }
      table.add_row({std::string(rtrim(ids[k])), group.name,
                     group.aep_percent ? aep_text(*group.aep_percent) : std::string(),
                     minutes_text(row.critical_minutes), peak_text(row.figure),
                     group.storms[representative.storm].name, peak_text(representative.peak),
                     std::to_string(row.members.size()), edge_text(edge_of(row, durations[g])),
                     note});
    }
  }
  return table;
}

std::string study_table(const std::vector<std::string>& ids, const std::vector<StudyGroup>& groups,
                        Statistic statistic) {
  // The CSV is written with empty units.
  return table_csv(study_rows(ids, groups, "", statistic));
}

// Sorts by duration, shortest first, then by pattern number. A storm with no pattern, or beyond
// `patterns`, sorts after every numbered one, and stable_sort keeps run order among ties.
// Durations 60 p2, 30 p1, 60 none and 60 p1 come as 30 p1, 60 p1, 60 p2, 60 none.
std::vector<std::size_t> storms_in_peak_order(const StudyGroup& group) {
  std::vector<std::size_t> storms(group.storms.size());
  for (std::size_t s = 0; s < storms.size(); ++s) {
    storms[s] = s;
  }
  auto pattern_of = [&group](std::size_t s) {
    return s < group.patterns.size() ? group.patterns[s] : std::nullopt;
  };
  // Storms without a pattern number after those with one; run order last.
  std::stable_sort(storms.begin(), storms.end(), [&](std::size_t a, std::size_t b) {
    if (group.storms[a].minutes != group.storms[b].minutes) {
      return group.storms[a].minutes < group.storms[b].minutes;
    }
    return pattern_of(a).value_or(std::numeric_limits<long>::max()) <
           pattern_of(b).value_or(std::numeric_limits<long>::max());
  });
  return storms;
}

ResultTable peak_rows(const std::vector<std::string>& ids, const std::vector<StudyGroup>& groups,
                      std::string_view units) {
  ResultTable table;
  table.columns = {
      {"Storm", CellKind::text, "the storm: the file or simulation it was read from"},
      {"Group", CellKind::text, k_group_meaning},
      {"AEP (%)", CellKind::number, k_aep_meaning},
      {"Duration (min)", CellKind::number, "the storm's duration read from its name, in minutes"},
      {"Pattern", CellKind::number, "the temporal pattern's number read from its name"},
      {"ID", CellKind::text, k_id_meaning},
      {"Peak", CellKind::number, "the storm's peak at the location, " + flow_unit_words(units)},
      {"File", CellKind::text, "the input file the storm was read from"},
  };
  // A study's long form runs to millions of cells: room for them at once.
  std::size_t rows = 0;
  // Counts peaks with the same test as the loop below. It does not apply the loop's limit of k
  // below ids.size(), so the reserve covers at least every cell written.
  for (const StudyGroup& group : groups) {
    for (const Storm& storm : group.storms) {
      rows += static_cast<std::size_t>(std::count_if(
          storm.peaks.begin(), storm.peaks.end(),
          [](const PeakCell& peak) { return peak.file != 0 && !std::isnan(peak.peak); }));
    }
  }
  table.ends.reserve(rows * table.columns.size());
  for (std::size_t g : study_order(groups)) {
    const StudyGroup& group = groups[g];
    const std::string aep = group.aep_percent ? aep_text(*group.aep_percent) : std::string();
    auto pattern_of = [&group](std::size_t s) {
      return s < group.patterns.size() ? group.patterns[s] : std::nullopt;
    };
    for (std::size_t s : storms_in_peak_order(group)) {
      const Storm& storm = group.storms[s];
      const std::string minutes = minutes_text(storm.minutes);
      const std::string pattern = pattern_of(s) ? std::to_string(*pattern_of(s)) : std::string();
      const std::string file = s < group.files.size() ? group.files[s] : std::string();
      for (std::size_t k = 0; k < storm.peaks.size() && k < ids.size(); ++k) {
        const PeakCell& peak = storm.peaks[k];
        // Peaks with no file or with a NaN value write no row.
        if (peak.file == 0 || std::isnan(peak.peak)) {
          continue;
        }
        table.add_row({storm.name, group.name, aep, minutes, pattern, std::string(rtrim(ids[k])),
                       peak_text(peak.peak), file});
      }
    }
  }
  return table;
}

ResultTable storms_to_run_rows(const std::vector<std::string>& ids,
                               const std::vector<StudyGroup>& groups) {
  ResultTable table;
  table.columns = {
      {"Group", CellKind::text, k_group_meaning},
      {"AEP (%)", CellKind::number, k_aep_meaning},
      {"Storm", CellKind::text, "a storm that is the representative storm of some location"},
      {"Duration (min)", CellKind::number, "its duration, in minutes"},
      {"Locations", CellKind::number, "the locations whose critical case it is, a count"},
      {"Critical case of", CellKind::text, "those locations' IDs"},
      {"File", CellKind::text, "the input file the storm was read from"},
      {"Output files", CellKind::text,
       "the boundary files this run wrote for the storm, to hand to the hydraulic model"},
  };
  for (std::size_t g : study_order(groups)) {
    const StudyGroup& group = groups[g];
    // Output files are joined with "; " here, where the page joins them with ", ".
    for (const StormToRun& run : storms_to_run(group)) {
      std::string outputs;
      if (run.storm < group.storm_files.size()) {
        for (const std::string& file : group.storm_files[run.storm]) {
          outputs += (outputs.empty() ? "" : "; ") + file;
        }
      }
      std::string locations;
      for (std::size_t k : run.locations) {
        locations += (locations.empty() ? "" : ", ") + std::string(rtrim(ids[k]));
      }
      const Storm& storm = group.storms[run.storm];
      table.add_row({group.name, group.aep_percent ? aep_text(*group.aep_percent) : std::string(),
                     storm.name, minutes_text(storm.minutes), std::to_string(run.locations.size()),
                     locations, run.storm < group.files.size() ? group.files[run.storm] : "",
                     outputs});
    }
  }
  return table;
}

// One entry per distinct representative storm, with its locations in index order. Location 0 and
// location 3 both represented by storm 5 give {5, [0, 3]}. Entries are sorted by duration, then by
// storm index, which is unique, so the order is fixed.
std::vector<StormToRun> storms_to_run(const StudyGroup& group) {
  std::vector<StormToRun> runs;
  for (std::size_t k = 0; k < group.results.size(); ++k) {
    const LocationCritical& row = group.results[k];
    if (!row.found) {
      continue;
    }
    const std::size_t storm = row.members[row.representative].storm;
    auto at = std::find_if(runs.begin(), runs.end(),
                           [&](const StormToRun& run) { return run.storm == storm; });
    if (at == runs.end()) {
      runs.push_back(StormToRun{storm, {}});
      at = runs.end() - 1;
    }
    at->locations.push_back(k);
  }
  std::sort(runs.begin(), runs.end(), [&](const StormToRun& a, const StormToRun& b) {
    const double x = group.storms[a.storm].minutes;
    const double y = group.storms[b.storm].minutes;
    return x != y ? x < y : a.storm < b.storm;
  });
  return runs;
}

}  // namespace flowpack
