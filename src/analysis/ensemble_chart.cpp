/*
 * Builds the HTML of the hydrograph charts from a group's stored storm lines. For one location,
 * ensemble_chart draws the critical duration's storms, adding the median-ranked and representative
 * storms last and naming them in the legend. other_durations_chart then puts every other
 * duration's storms in a single chart, one colour class per duration. draw_representative_chart
 * and representative_hydrograph_rows draw or tabulate each group's representative storm at a
 * location. All of them look lines up through line_at. ensemble_style adds to chart_style the
 * rules that keep the other durations hidden until ensemble_switch's checkbox is ticked.
 */
#include "analysis/ensemble_chart.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <map>

#include "analysis/critical_page.h"
#include "support/number_format.h"
#include "support/hydrograph_chart.h"
#include "support/markup_text.h"
#include "support/text.h"

namespace flowpack {

namespace {

// A storm's line at a location: its lines are in the order of their keys.
const ChartLine* line_at(const StudyGroup& group, std::size_t storm, const std::string& key) {
  // The hydrographs may be absent, or may hold fewer storms than the group. Either case gives null
  // rather than indexing past the end.
  if (!group.hydrographs || storm >= group.hydrographs->size()) {
    return nullptr;
  }
  const std::vector<LocationLine>& lines = (*group.hydrographs)[storm];
  // The binary search needs each storm's lines sorted ascending by key; in any other order a
  // present line can be missed.
  auto at = std::lower_bound(lines.begin(), lines.end(), key,
                             [](const LocationLine& line, const std::string& k) { return line.key < k; });
  // A line that is found but has no points counts as missing, so no empty trace is ever drawn.
  return at != lines.end() && at->key == key && !at->line.empty() ? &at->line : nullptr;
}

// The storm of the duration's median-ranked peak: the middle one, the
// lower middle of an even count (the representative is the upper).
std::size_t median_ranked_storm(const LocationCritical& result, double minutes) {
  // Members are matched on exact equality of minutes, so `minutes` must be one of the values
  // stored in the members.
  std::vector<const Member*> members;
  for (const Member& member : result.members) {
    if (member.minutes == minutes) {
      members.push_back(&member);
    }
  }
  std::stable_sort(members.begin(), members.end(),
                   [](const Member* a, const Member* b) { return a->peak < b->peak; });
  // At least one member must have this duration. The stable sort keeps tied peaks in member order.
  // For example, peaks 3, 5, 8, 9 give index (4 - 1) / 2 = 1, so the storm of peak 5.
  return members[(members.size() - 1) / 2]->storm;
}

std::string key_span(std::string_view style) {
  return "<span class=\"key " + std::string(style) + "\"></span>";
}

// One duration's ensemble: its storms thin, then the median-ranked storm
// and the representative on top; the legend names them.
void ensemble_chart(std::string& out, const StudyGroup& group, const LocationCritical& result,
                    double minutes, bool critical, const std::string& key,
                    std::string_view value_title) {
  const std::size_t median = median_ranked_storm(result, minutes);
  // When not critical, storms.size() matches no member's storm, so no storm is held back as the
  // representative.
  const std::size_t representative =
      critical ? result.members[result.representative].storm : group.storms.size();
  std::vector<ChartTrace> traces;
  std::size_t others = 0;
  for (const Member& member : result.members) {
    const ChartLine* line = line_at(group, member.storm, key);
    // The median and representative storms are skipped here so that mark can add them after every
    // thin trace.
    if (member.minutes != minutes || line == nullptr || member.storm == median ||
        member.storm == representative) {
      continue;
    }
    traces.push_back({line, group.storms[member.storm].name + ": " + peak_text(member.peak),
                      "storm"});
    ++others;
  }
  std::string legend;
  // The peak in the legend comes from the first member whose storm matches. A storm without a line
  // adds neither a trace nor a legend entry.
  auto mark = [&](std::size_t storm, std::string_view style, std::string_view what) {
    const ChartLine* line = line_at(group, storm, key);
    for (const Member& member : result.members) {
      if (member.storm == storm && line != nullptr) {
        const std::string name = group.storms[storm].name + ": " + peak_text(member.peak);
        traces.push_back({line, name, style});
        legend += key_span(style) + html_text(std::string(what) + name);
        return;
      }
    }
  };
  // When the median-ranked storm is also the representative, it is drawn and named once, as the
  // representative.
  if (median != representative) {
    mark(median, "median-storm", "Median-ranked ");
  }
  if (critical) {
    mark(representative, "representative", "Representative ");
  }
  if (traces.empty()) {
    // With no traces the whole block is left out, heading and legend included.
    return;
  }
  if (others > 0) {
    // For example, others = 1 gives "1 other storm" and 3 gives "3 other storms".
    legend += key_span("storm") + std::to_string(others) + (others == 1 ? " other storm" : " other storms");
  }
  out += "<div class=\"hydrographs\"><h5>" +
         html_text((critical ? "Critical duration " : "") + duration_label(minutes)) +
         "</h5><p class=\"legend\">" + legend + "</p>";
  draw_hydrograph_chart(out, traces, value_title);
  out += "</div>";
}

// Every storm of the other durations in one chart, a colour a duration.
void other_durations_chart(std::string& out, const StudyGroup& group,
                           const LocationCritical& result, const std::string& key,
                           std::string_view value_title) {
  // There are ten classes, used in turn; an eleventh duration reuses g0.
  static constexpr std::string_view k_colours[] = {"g0 thin", "g1 thin", "g2 thin", "g3 thin",
                                                   "g4 thin", "g5 thin", "g6 thin", "g7 thin",
                                                   "g8 thin", "g9 thin"};
  std::vector<ChartTrace> traces;
  std::string legend;
  std::size_t shown = 0;
  for (const DurationStats& stats : result.durations) {
    // The critical duration already has its own chart above this one.
    if (stats.minutes == result.critical_minutes) {
      continue;
    }
    // `shown` advances even for a duration that ends up adding no line. Such a duration still uses
    // up a colour, though the legend never names it.
    const std::string_view colour = k_colours[shown++ % 10];
    const std::size_t before = traces.size();
    for (const Member& member : result.members) {
      const ChartLine* line = line_at(group, member.storm, key);
      if (member.minutes == stats.minutes && line != nullptr) {
        traces.push_back({line, group.storms[member.storm].name + ": " + peak_text(member.peak),
                          colour});
      }
    }
    if (traces.size() > before) {
      legend += "<span class=\"legend-item\">" + key_span(colour) +
                html_text(duration_label(stats.minutes)) + "</span> ";
    }
  }
  if (traces.empty()) {
    return;
  }
  out += "<div class=\"others hydrographs\"><h5>The other durations</h5><p class=\"legend\">" +
         legend + "</p>";
  // Most of a group page's lines are these, hidden until asked for: drawn
  // on fewer columns, each still with its smallest and largest value.
  draw_hydrograph_chart(out, traces, value_title, k_context_columns);
  out += "</div>";
}

}  // namespace

// Only checks that some storm's list is non-empty; the lines inside may still be empty.
bool has_hydrographs(const StudyGroup& group) {
  if (group.hydrographs) {
    for (const std::vector<LocationLine>& storm : *group.hydrographs) {
      if (!storm.empty()) {
        return true;
      }
    }
  }
  return false;
}

bool has_hydrographs(const std::vector<StudyGroup>& groups) {
  return std::any_of(groups.begin(), groups.end(),
                     [](const StudyGroup& group) { return has_hydrographs(group); });
}

void draw_ensemble_charts(std::string& out, const StudyGroup& group,
                          const LocationCritical& result, const std::string& key,
                          std::string_view value_title) {
  // With no critical result there is neither a box to accompany nor a representative to mark.
  if (!result.found) {
    return;
  }
  ensemble_chart(out, group, result, result.critical_minutes, true, key, value_title);
  other_durations_chart(out, group, result, key, value_title);
}

// The checkbox must come before the sections as a sibling, because the style's ~ selector only
// reaches later siblings.
std::string_view ensemble_switch() {
  return "<input type=\"checkbox\" id=\"other-durations\"/><label for=\"other-durations\"> "
         "Show the ensembles of the other durations</label>\r\n";
}

bool draw_representative_chart(std::string& out, const std::vector<StudyGroup>& groups,
                               const std::vector<std::size_t>& order, std::size_t k,
                               const std::string& id, std::string_view value_title) {
  static constexpr std::string_view k_colours[] = {"g0", "g1", "g2", "g3", "g4",
                                                   "g5", "g6", "g7", "g8", "g9"};
  // The id is turned into a key the same way the lines' keys are, so the lookup in line_at can
  // match.
  const std::string key = same_text_key(id);
  std::vector<ChartTrace> traces;
  std::string legend;
  // `order` sets both the legend order and the colours. A group without a result at `k` is
  // skipped.
  for (std::size_t g : order) {
    const StudyGroup& group = groups[g];
    if (k >= group.results.size() || !group.results[k].found) {
      continue;
    }
    const LocationCritical& result = group.results[k];
    const std::size_t storm = result.members[result.representative].storm;
    const ChartLine* line = line_at(group, storm, key);
    if (line == nullptr) {
      continue;
    }
    // The colour is taken from the count of traces so far, so skipped groups leave no gap in the
    // colour sequence.
    const std::string_view colour = k_colours[traces.size() % 10];
    const std::string name = group.name + ": " + group.storms[storm].name;
    traces.push_back({line, name, colour});
    legend += "<span class=\"legend-item\">" + key_span(colour) + html_text(name) + "</span>";
  }
  if (traces.empty()) {
    return false;
  }
  out += "<div class=\"chart wide\"><h4>" + html_text(rtrim(id)) + "</h4><p class=\"legend\">" +
         legend + "</p>";
  draw_hydrograph_chart(out, traces, value_title);
  out += "</div>";
  return true;
}


// Only a location whose representative storm has a line gets a column, so `lines` and the columns
// after "Time (min)" stay in step.
ResultTable representative_hydrograph_rows(const std::vector<std::string>& ids,
                                           const StudyGroup& group, std::string_view units) {
  ResultTable table;
  table.title = group.name + " hydrographs";
  table.columns.push_back({"Time (min)", CellKind::number, "time from the start of the storm"});
  std::vector<const ChartLine*> lines;
  // `k` is bounded by both lists, so an id beyond the group's results is ignored.
  for (std::size_t k = 0; k < ids.size() && k < group.results.size(); ++k) {
    const LocationCritical& result = group.results[k];
    if (!result.found) {
      continue;
    }
    const std::size_t storm = result.members[result.representative].storm;
    const ChartLine* line = line_at(group, storm, same_text_key(ids[k]));
    if (line == nullptr) {
      continue;
    }
    lines.push_back(line);
    table.columns.push_back({std::string(rtrim(ids[k])), CellKind::number,
                             "hydrograph of the representative storm " +
                                 group.storms[storm].name + ", " + flow_unit_words(units) +
                                 "; the largest and smallest value of each pixel column "
                                 "of the page's chart"});
  }
  // Every time any line keeps, once, in order; each line's cell where it has one.
  std::map<float, std::vector<float>> rows;
  // The map sorts the times ascending and merges equal times from different lines into one row.
  // For example, A at 0 and 5 and B at 0 and 10 give rows 0, 5 and 10, with B blank at 5 and A
  // blank at 10.
  for (std::size_t c = 0; c < lines.size(); ++c) {
    for (std::size_t i = 0; i < lines[c]->values.size(); ++i) {
      std::vector<float>& row = rows[lines[c]->minutes[i]];
      // Only the first visit to a row grows it; NaN marks the cells that no line fills.
      row.resize(lines.size(), std::numeric_limits<float>::quiet_NaN());
      row[c] = lines[c]->values[i];
    }
  }
  for (const auto& [minutes, values] : rows) {
    table.add(fixed_text(minutes, 2));
    for (float value : values) {
      // Only NaN fails value == value, so the filler cells come out as blank text.
      table.add(value == value ? fixed_text(value, 3) : std::string());
    }
  }
  return table;
}

std::string ensemble_style() {
  // These rules come after chart_style's, so at equal specificity they take precedence over it.
  return std::string(chart_style()) +
         ".hydrographs h5{font-size:12px;margin:2px 0}"
         ".others{display:none}"
         ".hydrograph .thin{stroke-width:1.6}"  // at the lines' half scale
         "#other-durations:checked~section .others{display:block}"
         "#other-durations{margin:14px 4px 0 0}"
         "label[for=other-durations]{font-size:13px}"
         ".legend-item{white-space:nowrap}"
         ".cards{grid-template-columns:repeat(auto-fill,minmax(780px,1fr))}"
         // A group of fifty locations is a long page: the browser lays out
         // and paints only the cards near the screen, each held at about
         // its height until then, and every card when printing.
         ".card{content-visibility:auto;contain-intrinsic-size:auto 390px}"
         "@media print{.card{content-visibility:visible}}"
         ".charts.wide{grid-template-columns:repeat(auto-fill,minmax(420px,1fr))}";
}

}  // namespace flowpack
