#include "analysis/study_table.h"

#include <algorithm>

#include "analysis/aep_text.h"
#include "analysis/storm_duration.h"
#include "analysis/storm_name.h"
#include "support/output_file.h"
#include "support/text.h"

namespace flowpack {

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
        if (as_printed(rarer.results[k].figure) < as_printed(frequent.results[k].figure)) {
          falling.push_back(FallingFigure{k, order[i], order[j]});
        }
        break;
      }
    }
  }
  return falling;
}

std::string falling_note(const StudyGroup& frequent) {
  return "below " + aep_text(frequent.aep_percent.value_or(0.0)) + "% AEP (" + frequent.name + ")";
}

std::string study_table(const std::vector<std::string>& ids, const std::vector<StudyGroup>& groups,
                        EnsembleStatistic statistic) {
  const std::vector<std::size_t> order = study_order(groups);
  const std::vector<FallingFigure> falling = falling_figures(groups);
  std::vector<std::vector<double>> durations;
  for (const StudyGroup& group : groups) {
    durations.push_back(group_durations(group.storms));
  }
  std::string out;
  append_quoted(out, "ID");
  for (const std::string& title :
       {std::string("Group"), std::string("AEP (%)"), std::string("Critical duration (min)"),
        std::string(statistic_name(statistic)) + " peak", std::string("Representative storm"),
        std::string("Representative peak"), std::string("Storms"), std::string("Critical at edge"),
        std::string("Note")}) {
    out.push_back(',');
    append_quoted(out, title);
  }
  out.append("\r\n");
  for (std::size_t k = 0; k < ids.size(); ++k) {
    for (std::size_t g : order) {
      const StudyGroup& group = groups[g];
      if (k >= group.results.size() || !group.results[k].found) {
        continue;
      }
      const LocationCritical& row = group.results[k];
      const Member& representative = row.members[row.representative];
      append_quoted(out, rtrim(ids[k]));
      out.push_back(',');
      append_quoted(out, group.name);
      out.push_back(',');
      if (group.aep_percent) {
        right_aligned(out, aep_text(*group.aep_percent));
      }
      out.push_back(',');
      right_aligned(out, minutes_text(row.critical_minutes));
      out.push_back(',');
      right_aligned(out, peak_text(row.figure));
      out.push_back(',');
      append_quoted(out, group.storms[representative.storm].name);
      out.push_back(',');
      right_aligned(out, peak_text(representative.peak));
      out.push_back(',');
      right_aligned(out, std::to_string(row.members.size()));
      out.push_back(',');
      append_quoted(out, edge_text(edge_of(row, durations[g])));
      out.push_back(',');
      std::string note;
      for (const FallingFigure& f : falling) {
        if (f.location == k && f.rarer == g) {
          note = falling_note(groups[f.frequent]);
        }
      }
      append_quoted(out, note);
      out.append("\r\n");
    }
  }
  return out;
}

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
