/*
 * Builds a study's HTML page as one string, each helper appending its part to `out` in page order.
 * study_page sorts the groups once with study_order and hands that order to every part, so the
 * list, the charts and the sections show the groups alike. Every text from the study passes
 * through html_text, while tags, classes and the `extra` of svg_text are written as they are.
 * ChartFrame turns AEPs and peaks into SVG positions for the AEP charts. Over one group the page
 * ends in that group's section; over more, in the representative storms' charts.
 */
#include "analysis/study_page.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "analysis/aep_text.h"
#include "analysis/critical_page.h"
#include "analysis/ensemble_chart.h"
#include "analysis/storm_duration.h"
#include "analysis/storm_name.h"
#include "support/hydrograph_chart.h"
#include "support/text.h"

namespace flowpack {

namespace {

// Only `body` is escaped; `tag` and `cls` go in as written, so callers pass literals. An empty
// body still writes the element, which keeps every row's columns in line.
void cell(std::string& out, std::string_view tag, std::string_view body,
          std::string_view cls = {}) {
  out += "<" + std::string(tag);
  if (!cls.empty()) {
    out += " class=\"" + std::string(cls) + "\"";
  }
  out += ">" + html_text(body) + "</" + std::string(tag) + ">";
}

// The anchor is 1-based, so g = 0, k = 2 gives "g1-l3". The overview's links and the cards' ids
// both come from here, so they always agree.
std::string anchor(std::size_t g, std::size_t k) {
  return "g" + std::to_string(g + 1) + "-l" + std::to_string(k + 1);
}

// A group with name "X" and AEP 1 reads "X (1% AEP)"; a group without an AEP reads as its name
// alone.
std::string group_heading(const StudyGroup& group) {
  return group.aep_percent ? group.name + " (" + percent_label(*group.aep_percent) + " AEP)"
                           : group.name;
}

std::string units_text(std::string_view units) {
  return units.empty() ? std::string("input units") : std::string(units);
}

// How the pages mark a critical duration at the edge of those run.
std::string edge_label(DurationEdge edge) {
  switch (edge) {
    case DurationEdge::inside:
      break;
    case DurationEdge::shortest:
      return "shortest duration run";
    case DurationEdge::longest:
      return "longest duration run";
    case DurationEdge::only:
      return "only duration run";
  }
  return "";
}

// `extra` goes inside the tag as it stands, so it must begin with a space, as the rotate transform
// of the axis title does.
void svg_text(std::string& out, double x, double y, std::string_view cls, std::string_view body,
              std::string_view extra = {}) {
  out += "<text class=\"" + std::string(cls) + "\" x=\"" + px(x) + "\" y=\"" + px(y) + "\"" +
         std::string(extra) + ">" + html_text(body) + "</text>";
}

// One group's critical figure at one location, with its AEP in percent, for the AEP chart.
struct ChartPoint {
  double aep;
  double peak;
  double minutes;
  std::string group;
};

// The critical figures of the groups with an AEP at location k.
std::vector<ChartPoint> chart_points(std::size_t k, const std::vector<StudyGroup>& groups,
                                     const std::vector<std::size_t>& order) {
  // The points follow `order`, so those with an AEP come largest AEP first; ChartFrame takes the
  // front as the left edge and the back as the right. Groups with fewer results than k + 1 are
  // skipped.
  std::vector<ChartPoint> points;
  for (std::size_t g : order) {
    const StudyGroup& group = groups[g];
    if (group.aep_percent && k < group.results.size() && group.results[k].found) {
      points.push_back({*group.aep_percent, group.results[k].figure,
                        group.results[k].critical_minutes, group.name});
    }
  }
  return points;
}

// The chart's frame: a logarithmic AEP axis with the frequent events on the
// left, and the peak axis from zero in round steps.
struct ChartFrame {
  // The plot area is 280 - 62 - 26 = 192 wide and 180 - 14 - 34 = 132 high.
  static constexpr double width = 280.0;
  static constexpr double height = 180.0;
  static constexpr double left = 62.0;
  static constexpr double right = 26.0;  // room for the last AEP label
  static constexpr double top = 14.0;
  static constexpr double bottom = 34.0;
  // `most` is the largest AEP, drawn at the left edge; `span` is the decades from it to the
  // smallest AEP; `hi` is the top of the peak axis, a whole number of steps.
  double most = 0.0;
  double span = 0.0;
  double step = 0.0;
  double hi = 0.0;

  // Needs at least one point, since it reads front() and back(). When no peak is above zero the
  // step comes from 0.25, and the max with `step` keeps `hi` above zero, so y never divides by
  // zero. If the step were 10 and the largest peak 37, hi = ceil(3.7) * 10 = 40.
  explicit ChartFrame(const std::vector<ChartPoint>& points) : most(points.front().aep) {
    double largest = 0.0;
    for (const ChartPoint& p : points) {
      largest = std::max(largest, p.peak);
    }
    step = nice_step(largest > 0.0 ? largest / 4.0 : 0.25);
    hi = std::max(step, std::ceil(largest / step) * step);
    span = std::log10(most) - std::log10(points.back().aep);
  }
  // With most = 50 and the rarest AEP 1, span = log10(50) ≈ 1.699; x(50) = 62 and x(1) = 62 + 192
  // = 254, the plot's right edge. When every point has the same AEP, span is 0 and they all sit at
  // the middle, x = 158.
  double x(double aep) const {
    return span > 0.0 ? left + (std::log10(most) - std::log10(aep)) / span * (width - left - right)
                      : left + (width - left - right) / 2.0;
  }
  // Peaks below zero are clamped onto the bottom axis: y(0) = 146 and y(hi) = 14.
  double y(double peak) const {
    return top + (1.0 - std::max(peak, 0.0) / hi) * (height - top - bottom);
  }
};

// The peak axis' rules and ticks, and both axes' lines.
void draw_chart_axes(std::string& out, const ChartFrame& f) {
  // Draws round(hi / step) + 1 rules, from 0 through hi; rounding absorbs floating error in the
  // quotient, so hi = 40 with step = 10 gives five rules. Each tick label sits 4 px left of the
  // axis and 3.5 px below its rule.
  for (int i = 0; i <= static_cast<int>(std::round(f.hi / f.step)); ++i) {
    const double value = i * f.step;
    out += "<line class=\"rule\" x1=\"" + px(f.left) + "\" y1=\"" + px(f.y(value)) + "\" x2=\"" +
           px(f.width - f.right) + "\" y2=\"" + px(f.y(value)) + "\"/>";
    svg_text(out, f.left - 4, f.y(value) + 3.5, "tick end", tick_text(value, f.step));
  }
  out += "<line class=\"axis\" x1=\"" + px(f.left) + "\" y1=\"" + px(f.top) + "\" x2=\"" +
         px(f.left) + "\" y2=\"" + px(f.height - f.bottom) + "\"/>";
  out += "<line class=\"axis\" x1=\"" + px(f.left) + "\" y1=\"" + px(f.height - f.bottom) +
         "\" x2=\"" + px(f.width - f.right) + "\" y2=\"" + px(f.height - f.bottom) + "\"/>";
}

// The line joins the first group of each AEP in study order; a second group
// of the same AEP (a climate-change scenario, say) is a ring beside it,
// named in its tooltip.
void draw_chart_points(std::string& out, const ChartFrame& f, const std::vector<ChartPoint>& points,
                       const StudyFiles& files) {
  // Only the first point of each AEP joins the line. This relies on equal AEPs being next to each
  // other, which study_order ensures by sorting ties by name. The AEPs are compared exactly.
  std::string trend;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i == 0 || points[i].aep != points[i - 1].aep) {
      trend += (trend.empty() ? "" : " ") + px(f.x(points[i].aep)) + "," + px(f.y(points[i].peak));
    }
  }
  out += "<polyline class=\"trend\" points=\"" + trend + "\"/>";
  // -1 means no label drawn yet; every x is at least `left` (62), so it never clashes with a real
  // position.
  double labelled = -1.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ChartPoint& p = points[i];
    const bool first = i == 0 || p.aep != points[i - 1].aep;
    out += "<circle class=\"" + std::string(first ? "point" : "point other") + "\" cx=\"" +
           px(f.x(p.aep)) + "\" cy=\"" + px(f.y(p.peak)) + "\" r=\"3.5\"><title>" +
           html_text(p.group + ", " + percent_label(p.aep) + " AEP: " + peak_text(p.peak) + " " +
                     units_text(files.units) + ", " + duration_label(p.minutes)) +
           "</title></circle>";
    // Labels closer than a label's width to the last one drawn are left
    // out; the points keep their tooltips.
    if (first && (labelled < 0.0 || f.x(p.aep) - labelled >= 34.0)) {
      // The AEP label sits 13 px below the bottom axis, under its point.
      svg_text(out, f.x(p.aep), f.height - f.bottom + 13, "tick mid", percent_label(p.aep));
      labelled = f.x(p.aep);
    }
  }
}

// The critical figure of each group with an AEP at location k.
void aep_chart(std::string& out, const std::string& id, const std::vector<ChartPoint>& points,
               const StudyFiles& files) {
  // Only called with two points or more, which ChartFrame's front and back need.
  const ChartFrame f(points);
  out += "<div class=\"chart\"><h4>" + html_text(rtrim(id)) + "</h4>";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(f.width) + "\" height=\"" +
         px(f.height) + "\" viewBox=\"0 0 " + px(f.width) + " " + px(f.height) + "\" role=\"img\">";
  draw_chart_axes(out, f);
  draw_chart_points(out, f, points, files);
  svg_text(out, f.left + (f.width - f.left - f.right) / 2, f.height - 4, "title mid",
           "AEP (%, logarithmic)");
  // The y-axis title is rotated about its own anchor (12, middle), so it runs upward along the
  // axis at the plot's vertical centre.
  const double middle = f.top + (f.height - f.top - f.bottom) / 2;
  svg_text(out, 12, middle, "title mid",
           "Critical " + lowercase(statistic_name(files.statistic)) + " (" +
               units_text(files.units) + ")",
           " transform=\"rotate(-90 12 " + px(middle) + ")\"");
  out += "</svg></div>";
}

// `g` is the group's index in `groups`, not its place in `order`, so the links match the ids that
// card writes. Rows without a figure are skipped, as card skips them, so no link points at a
// missing card.
void overview(std::string& out, std::size_t g, const CriticalTable& table, std::string_view name) {
  out +=
      "<h3>Overview</h3><table class=\"list\"><tr><th>Location</th>"
      "<th class=\"n\">Critical duration</th><th class=\"n\">" +
      html_text(std::string(name) + " peak") +
      "</th><th>Representative storm</th><th>Critical at edge</th></tr>";
  for (std::size_t k = 0; k < table.rows.size(); ++k) {
    const CriticalTableRow& row = table.rows[k];
    if (!row.found) {
      continue;
    }
    out += "<tr><td><a href=\"#" + anchor(g, k) + "\">" + html_text(row.id) + "</a></td>";
    cell(out, "td", duration_label(row.critical_minutes), "n");
    cell(out, "td", peak_text(row.figure), "n");
    cell(out, "td", row.representative_storm);
    cell(out, "td", edge_label(row.edge), "edge");
    out += "</tr>";
  }
  out += "</table>";
}

// Locations whose critical duration is one of the edges run, as a sentence.
void edge_sentence(std::string& out, const CriticalTable& table) {
  // Only rows with a figure count, so a page might read "At 3 of 10 locations …", where 10 counts
  // only the found rows.
  std::size_t at_edge = 0;
  std::size_t found = 0;
  for (const CriticalTableRow& row : table.rows) {
    found += row.found ? 1 : 0;
    at_edge += row.found && row.edge != DurationEdge::inside ? 1 : 0;
  }
  if (at_edge > 0) {
    out += "<p class=\"warn\">At " + std::to_string(at_edge) + " of " + std::to_string(found) +
           " locations the critical duration is the shortest or the longest duration run: "
           "the true critical duration may lie beyond, and durations past it should be run.</p>";
  }
}

// A link to a file beside the page, or in a folder below it: its name with
// every byte a URL does not take as it is written %XX ("1%AEP.csv" ->
// "1%25AEP.csv").
std::string file_link(std::string_view name) {
  // Letters, digits and "-._~/" pass as they are, and a backslash becomes '/'. Any other byte,
  // including each byte of a multi-byte UTF-8 character, becomes '%' and its two hex digits, high
  // half first: a space becomes "%20". The visible text is the name, escaped.
  static constexpr char k_hex[] = "0123456789ABCDEF";
  std::string href;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
        std::string_view("-._~/").find(c) != std::string_view::npos) {
      href.push_back(c);
    } else if (c == '\\') {
      href.push_back('/');  // a Windows folder
    } else {
      href += {'%', k_hex[byte >> 4], k_hex[byte & 15]};
    }
  }
  return "<a href=\"" + href + "\">" + html_text(name) + "</a>";
}

// One row per storm that storms_to_run finds to be some location's representative, shortest
// duration first. Location ids are right-trimmed and joined with ", ". The files are looked up
// only when `storm_files` reaches that storm.
void storms_to_run_list(std::string& out, const StudyGroup& group,
                        const std::vector<std::string>& ids) {
  out +=
      "<h3>Storms to run</h3><table class=\"list\"><tr><th>Storm</th>"
      "<th class=\"n\">Duration</th><th>Files written</th><th>Critical case of</th></tr>";
  for (const StormToRun& run : storms_to_run(group)) {
    std::string locations;
    for (std::size_t k : run.locations) {
      locations += (locations.empty() ? "" : ", ") + std::string(rtrim(ids[k]));
    }
    std::string files;
    if (run.storm < group.storm_files.size()) {
      for (const std::string& file : group.storm_files[run.storm]) {
        files += (files.empty() ? "" : ", ") + file;
      }
    }
    out += "<tr>";
    cell(out, "td", group.storms[run.storm].name);
    cell(out, "td", duration_label(group.storms[run.storm].minutes), "n");
    cell(out, "td", files, "wrap");
    cell(out, "td", locations, "wrap");
    out += "</tr>";
  }
  out += "</table>";
}

// `result` and `row` are the same location k in the group's results and in the table.
void card(std::string& out, std::size_t g, std::size_t k, const StudyGroup& group,
          const CriticalTable& table, std::string_view units) {
  const LocationCritical& result = group.results[k];
  const CriticalTableRow& row = table.rows[k];
  const std::string name(statistic_name(table.statistic));
  out += "<div class=\"card\" id=\"" + anchor(g, k) + "\"><h4>" + html_text(row.id) + "</h4>";
  draw_box_plot(out, result, table.durations, units_text(units));
  draw_ensemble_charts(out, group, result, same_text_key(row.id),
                       "Flow (" + units_text(units) + ")");
  out += "<table><tr><th>Duration</th><th>Storms</th><th>" + html_text(name) +
         "</th><th>Min</th><th>Max</th></tr>";
  for (std::size_t d = 0; d < table.durations.size(); ++d) {
    const DurationCells& cells = row.durations[d];
    if (!cells.present) {
      continue;
    }
    // The row of the critical duration gets the class "critical" on every cell; the minutes are
    // compared exactly with the table's duration.
    const std::string_view cls = table.durations[d] == row.critical_minutes ? "critical" : "";
    out += "<tr>";
    cell(out, "td", duration_label(table.durations[d]), cls);
    cell(out, "td", std::to_string(cells.storms), cls);
    cell(out, "td", peak_text(cells.figure), cls);
    cell(out, "td", peak_text(cells.least), cls);
    cell(out, "td", peak_text(cells.most), cls);
    out += "</tr>";
  }
  out += "</table><table class=\"result\">";
  // `values` and `titles` are paired by index, so both arrays must keep the same order.
  const std::string values[5] = {duration_label(row.critical_minutes), peak_text(row.figure),
                                 row.representative_storm, peak_text(row.representative_peak),
                                 std::to_string(row.storms)};
  const std::string titles[5] = {"Critical duration", name + " peak", "Representative storm",
                                 "Representative peak", "Storms"};
  for (int i = 0; i < 5; ++i) {
    out += "<tr>";
    cell(out, "th", titles[i]);
    cell(out, "td", values[i]);
    out += "</tr>";
  }
  // The edge row appears only when the critical duration is at an edge, so most cards have five
  // result rows.
  if (row.edge != DurationEdge::inside) {
    out += "<tr>";
    cell(out, "th", "Critical at edge");
    cell(out, "td", edge_label(row.edge), "edge");
    out += "</tr>";
  }
  out += "</table></div>\r\n";
}

// The page's heading and what its figures mean. A group's own page draws
// its ensembles as box plots; the study page draws each group's figure
// against its AEP and its representative storm, and leaves the ensembles to
// the groups' pages.
void head(std::string& out, const StudyFiles& files, bool one_group) {
  // The style sheets go inline, so the page needs no other file to show.
  out +=
      "<!DOCTYPE html>\r\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\r\n<head>"
      "<meta charset=\"utf-8\"/><title>" +
      html_text(files.title) + "</title><style>" + std::string(page_style()) + ensemble_style() +
      "</style></head>\r\n<body>\r\n<h1>" + html_text(files.title) + "</h1>\r\n";
  const std::string words(statistic_words(files.statistic));
  out +=
      "<p>Each group is one design event: the storms whose names are the same once duration "
      "and pattern are taken out. Per location, the critical duration of a group is the one "
      "whose ensemble has the largest " +
      html_text(words) +
      "; two figures that print the same are a tie, which the shorter duration wins. The "
      "representative storm is the member of that ensemble whose peak is the smallest at or "
      "above that figure.</p>\r\n";
  // The units are escaped here because this string is later joined into the page without
  // html_text.
  const std::string units =
      files.units.empty() ? std::string("in the flow units of the input")
                          : "in " + html_text(files.units) + ", as the input states";
  // A one-group page explains its box plots; the study page explains its AEP and hydrograph charts
  // instead.
  if (one_group) {
    out += "<p>Each box spans the quartiles of a duration's peaks, with the " +
           html_text(lowercase(statistic_name(files.statistic))) +
           " as a line, the whiskers reaching the smallest and largest peak, and every storm as "
           "a dot. The critical duration's box is orange and the representative storm a red "
           "ring. Peaks are " +
           units + ".</p>\r\n";
  } else {
    out += "<p>Per location, the charts draw each group's critical figure against its AEP and "
           "the hydrograph of each group's representative storm; each group's page shows its "
           "ensembles, as box plots and hydrographs. Flows are " +
           units + ".</p>\r\n";
  }
  // Links to the files beside the page; an empty `beside` writes no paragraph.
  if (!files.beside.empty()) {
    out += "<p>Beside this page:";
    for (std::size_t f = 0; f < files.beside.size(); ++f) {
      out += (f == 0 ? " " : ", ") + file_link(files.beside[f]);
    }
    out += ".</p>\r\n";
  }
}

// Rows follow `order`, but table_names is indexed by the group's own index, hence the bounds
// checks on `g`.
void group_list(std::string& out, const std::vector<StudyGroup>& groups,
                const std::vector<std::size_t>& order, const StudyFiles& files) {
  out +=
      "<h2>Groups</h2><table class=\"list\"><tr><th>Group</th><th class=\"n\">AEP</th>"
      "<th class=\"n\">Storms</th><th class=\"n\">Durations</th><th>Table</th><th>Page</th>"
      "</tr>";
  for (std::size_t g : order) {
    const StudyGroup& group = groups[g];
    out += "<tr><td>" + html_text(group.name) + "</td>";
    cell(out, "td", group.aep_percent ? percent_label(*group.aep_percent) : "", "n");
    cell(out, "td", std::to_string(group.storms.size()), "n");
    cell(out, "td", std::to_string(group_durations(group.storms).size()), "n");
    // With no files beside the page, the table's name is plain text; otherwise it is a link.
    if (files.beside.empty()) {
      cell(out, "td", g < files.table_names.size() ? files.table_names[g] : "");
    } else {
      out +=
          "<td>" + (g < files.table_names.size() ? file_link(files.table_names[g]) : "") + "</td>";
    }
    out += "<td>" +
           (g < files.table_names.size() ? file_link(critical_page_name(files.table_names[g]))
                                         : "") +
           "</td>";
    out += "</tr>";
  }
  out += "</table>\r\n";
}

// falling_figures returns indices into `groups`, and `location` indexes `ids` and each group's
// results. With no falling figure the whole section is left out.
void falling_list(std::string& out, const std::vector<std::string>& ids,
                  const std::vector<StudyGroup>& groups, std::string_view name,
                  const StudyFiles& files) {
  const std::vector<FallingFigure> falling = falling_figures(groups);
  if (falling.empty()) {
    return;
  }
  out += "<h2>Figures that fall as the AEP gets rarer</h2><p class=\"warn\">A critical " +
         html_text(lowercase(name)) +
         " should grow as the AEP gets rarer; where it falls, a duration or a pattern may be "
         "missing from the rarer group.</p><table class=\"list\"><tr><th>Location</th>"
         "<th>Group</th><th class=\"n\">Figure</th><th>Note</th><th class=\"n\">Figure there</th>"
         "</tr>";
  for (const FallingFigure& f : falling) {
    const StudyGroup& rarer = groups[f.rarer];
    const StudyGroup& frequent = groups[f.frequent];
    out += "<tr>";
    cell(out, "td", rtrim(ids[f.location]));
    // The rarer group links to its own page when it has a table name, and otherwise shows its
    // heading as text.
    if (f.rarer < files.table_names.size()) {
      out += "<td>" + file_link(critical_page_name(files.table_names[f.rarer])) + "</td>";
    } else {
      cell(out, "td", group_heading(rarer));
    }
    cell(out, "td", peak_text(rarer.results[f.location].figure), "n");
    cell(out, "td", falling_note(frequent), "edge");
    cell(out, "td", peak_text(frequent.results[f.location].figure), "n");
    out += "</tr>";
  }
  out += "</table>\r\n";
}

// A group's own page ends with what the study page leaves to the list of
// groups: where no storm has a peak, and the storms themselves.
void own_page_end(std::string& out, const StudyGroup& group, const CriticalTable& table) {
  // Lists the locations where no storm of the group has a peak, joined with ", ", then every storm
  // in the group's own order.
  std::string empty;
  for (const CriticalTableRow& row : table.rows) {
    if (row.storms == 0) {
      empty += (empty.empty() ? "" : ", ") + row.id;
    }
  }
  if (!empty.empty()) {
    out += "<p>No storm has a peak at: " + html_text(empty) + ".</p>\r\n";
  }
  out +=
      "<h3>Storms</h3><table class=\"list\"><tr><th>Storm</th><th class=\"n\">Duration "
      "(min)</th></tr>";
  for (const Storm& storm : group.storms) {
    out += "<tr>";
    cell(out, "td", storm.name);
    cell(out, "td", minutes_text(storm.minutes), "n");
    out += "</tr>";
  }
  out += "</table>\r\n";
}

// Each group's section: an overview table linking to each location's card,
// the storms to run with their files, and the cards. Only a group's own page
// has one; the study page links to those pages rather than repeat them.
void group_sections(std::string& out, const std::vector<std::string>& ids,
                    const std::vector<StudyGroup>& groups, const std::vector<std::size_t>& order,
                    const StudyFiles& files) {
  // The ensemble switch is written once, before all the sections, and only when some group has
  // hydrographs.
  const std::string name(statistic_name(files.statistic));
  if (has_hydrographs(groups)) {
    out += ensemble_switch();
  }
  for (std::size_t g : order) {
    const StudyGroup& group = groups[g];
    // Each section builds its own CriticalTable from the group's storms and results, and overview,
    // edge_sentence and the cards all read it.
    const CriticalTable table = critical_rows(ids, group.storms, group.results, files.statistic);
    // The section id "g" + (g + 1) matches the group prefix of the anchors inside it.
    out += "<section id=\"g" + std::to_string(g + 1) + "\"><h2>" + html_text(group_heading(group)) +
           "</h2>";
    overview(out, g, table, name);
    edge_sentence(out, table);
    storms_to_run_list(out, group, ids);
    out += "<div class=\"cards\">\r\n";
    for (std::size_t k = 0; k < table.rows.size(); ++k) {
      if (table.rows[k].found) {
        card(out, g, k, group, table, files.units);
      }
    }
    out += "</div>";
    if (groups.size() == 1) {
      own_page_end(out, group, table);
    }
    out += "</section>\r\n";
  }
}

// Per location, each group's representative storm in one chart.
void representative_charts(std::string& out, const std::vector<std::string>& ids,
                           const std::vector<StudyGroup>& groups,
                           const std::vector<std::size_t>& order, const StudyFiles& files) {
  // The charts collect apart from `out` so that the heading is written only when at least one
  // chart was drawn.
  std::string charts;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    draw_representative_chart(charts, groups, order, k, ids[k],
                              "Flow (" + units_text(files.units) + ")");
  }
  if (!charts.empty()) {
    out += "<h2>Representative storms</h2><p>Per location, the hydrograph of each group's "
           "representative storm; each group's page shows its ensembles.</p>"
           "<div class=\"charts wide\">" + charts + "</div>\r\n";
  }
}

}  // namespace

// The text of aep_text with "%" added, as "0.5%".
std::string percent_label(double percent) {
  return aep_text(percent) + "%";
}

// The order is computed once and shared by every part, so the list, charts and sections agree on
// it.
std::string study_page(const std::vector<std::string>& ids, const std::vector<StudyGroup>& groups,
                       const StudyFiles& files) {
  const std::vector<std::size_t> order = study_order(groups);
  const std::string name(statistic_name(files.statistic));
  std::string out;
  // Zero or one group gets the one-group wording.
  head(out, files, groups.size() <= 1);
  // A group's own page is this page with one section, without the list.
  if (groups.size() > 1) {
    group_list(out, groups, order, files);
  }
  std::string charts;
  // A chart is drawn only where two groups or more with an AEP have a figure at the location.
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const std::vector<ChartPoint> points = chart_points(k, groups, order);
    if (points.size() >= 2) {
      aep_chart(charts, ids[k], points, files);
    }
  }
  if (!charts.empty()) {
    out += "<h2>Critical " + html_text(lowercase(name)) +
           " peak against AEP</h2><div class=\"charts\">" + charts + "</div>\r\n";
  }
  // With one group, falling_figures finds nothing, since a figure needs a more frequent group to
  // fall below.
  falling_list(out, ids, groups, name, files);
  // The study page ends in the representative storms' charts; a group's own page ends in its
  // section.
  if (groups.size() > 1) {
    representative_charts(out, ids, groups, order, files);
  } else {
    group_sections(out, ids, groups, order, files);
  }
  out += "</body>\r\n</html>\r\n";
  return out;
}

}  // namespace flowpack
