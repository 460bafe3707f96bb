#include "analysis/study_table.h"

#include <algorithm>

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

std::string study_table(const std::vector<std::string>& ids,
                        const std::vector<StudyGroup>& groups) {
  const std::vector<std::size_t> order = study_order(groups);
  std::string out;
  for (std::string_view title : {"ID", "Group", "AEP (%)", "Critical duration (min)", "Median peak",
                                 "Representative storm", "Representative peak", "Storms"}) {
    if (title != "ID") {
      out.push_back(',');
    }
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
        right_aligned(out, shortest_text(*group.aep_percent));
      }
      out.push_back(',');
      right_aligned(out, minutes_text(row.critical_minutes));
      out.push_back(',');
      right_aligned(out, peak_text(row.median));
      out.push_back(',');
      append_quoted(out, group.storms[representative.storm].name);
      out.push_back(',');
      right_aligned(out, peak_text(representative.peak));
      out.push_back(',');
      right_aligned(out, std::to_string(row.members.size()));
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
