#include "analysis/study_page.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "analysis/critical_page.h"
#include "analysis/storm_duration.h"
#include "analysis/storm_name.h"
#include "support/text.h"

namespace flowpack {

namespace {

// The group pages' sheet, and what this page adds: cards wide enough for a
// plot and its medians side by side, so that every duration's median shows
// without scrolling; the representative storm as a ring, through which a
// narrow box's median line stays visible.
constexpr std::string_view k_more_style =
    ".cards{display:grid;grid-template-columns:repeat(auto-fill,minmax(540px,1fr));gap:14px;"
    "margin-top:12px}"
    ".card{border:1px solid #ccc;border-radius:4px;padding:6px;display:flex;flex-wrap:wrap;"
    "gap:8px;align-items:flex-start}"
    ".card h4{flex-basis:100%;font-size:14px;margin:0;overflow-wrap:anywhere}"
    ".card table td:first-child,.card table th:first-child{text-align:left}"
    "h2{font-size:17px;margin:22px 0 6px}"
    "h3{font-size:14px;margin:14px 0 4px}"
    "section{border-top:2px solid #4a6f95;margin-top:20px}"
    ".list td,.list th{text-align:left}"
    ".list td.n,.list th.n{text-align:right}"
    "td.wrap{white-space:normal;max-width:620px}"
    ".charts{display:grid;grid-template-columns:repeat(auto-fill,minmax(290px,1fr));gap:10px}"
    ".chart{border:1px solid #ddd;border-radius:4px;padding:4px}"
    ".chart h4{font-size:12px;margin:0}"
    ".trend{fill:none;stroke:#4a6f95;stroke-width:1.5}"
    ".point{fill:#f6b26b;stroke:#a0450c;stroke-width:1}"
    ".point.other{fill:#fff}"
    ".dot.representative{fill:none;fill-opacity:1;stroke:#d62828;stroke-width:2}";

std::string number_text(double value, int decimals) {
  std::array<char, 400> buffer{};
  if (!std::isfinite(value)) {
    return "?";
  }
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, decimals);
  (void)error;
  return std::string(buffer.data(), end);
}

std::string px(double value) {
  return number_text(std::isfinite(value) ? value : 0.0, 1);
}

void cell(std::string& out, std::string_view tag, std::string_view body,
          std::string_view cls = {}) {
  out += "<" + std::string(tag);
  if (!cls.empty()) {
    out += " class=\"" + std::string(cls) + "\"";
  }
  out += ">" + html_text(body) + "</" + std::string(tag) + ">";
}

std::string anchor(std::size_t g, std::size_t k) {
  return "g" + std::to_string(g + 1) + "-l" + std::to_string(k + 1);
}

std::string group_heading(const StudyGroup& group) {
  return group.aep_percent ? group.name + " (" + percent_label(*group.aep_percent) + " AEP)"
                           : group.name;
}

void svg_text(std::string& out, double x, double y, std::string_view cls, std::string_view body) {
  out += "<text class=\"" + std::string(cls) + "\" x=\"" + px(x) + "\" y=\"" + px(y) + "\">" +
         html_text(body) + "</text>";
}

// The critical median peak of each group with an AEP at location k, on a
// logarithmic AEP axis with the frequent events on the left.
void aep_chart(std::string& out, const std::string& id, std::size_t k,
               const std::vector<StudyGroup>& groups, const std::vector<std::size_t>& order) {
  struct Point {
    double aep;
    double peak;
    double minutes;
    std::string group;
  };
  std::vector<Point> points;
  for (std::size_t g : order) {
    const StudyGroup& group = groups[g];
    if (group.aep_percent && k < group.results.size() && group.results[k].found) {
      points.push_back({*group.aep_percent, group.results[k].median,
                        group.results[k].critical_minutes, group.name});
    }
  }
  if (points.size() < 2) {
    return;
  }
  constexpr double width = 280.0;
  constexpr double height = 170.0;
  constexpr double left = 50.0;
  constexpr double right = 14.0;
  constexpr double top = 14.0;
  constexpr double bottom = 34.0;
  const double most = points.front().aep;
  const double least = points.back().aep;
  double hi = 0.0;
  for (const Point& p : points) {
    hi = std::max(hi, p.peak);
  }
  hi = hi > 0.0 ? hi * 1.1 : 1.0;
  const double span = std::log10(most) - std::log10(least);
  auto x = [&](double aep) {
    return span > 0.0 ? left + (std::log10(most) - std::log10(aep)) / span * (width - left - right)
                      : left + (width - left - right) / 2.0;
  };
  auto y = [&](double peak) { return top + (1.0 - peak / hi) * (height - top - bottom); };
  out += "<div class=\"chart\"><h4>" + html_text(rtrim(id)) + "</h4>";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(width) + "\" height=\"" +
         px(height) + "\" viewBox=\"0 0 " + px(width) + " " + px(height) + "\" role=\"img\">";
  out += "<line class=\"axis\" x1=\"" + px(left) + "\" y1=\"" + px(top) + "\" x2=\"" + px(left) +
         "\" y2=\"" + px(height - bottom) + "\"/>";
  out += "<line class=\"axis\" x1=\"" + px(left) + "\" y1=\"" + px(height - bottom) + "\" x2=\"" +
         px(width - right) + "\" y2=\"" + px(height - bottom) + "\"/>";
  const int decimals = hi >= 100.0 ? 0 : hi >= 1.0 ? 1 : 3;
  for (double f : {0.0, 0.5, 1.0}) {
    svg_text(out, left - 4, y(hi * f) + 3.5, "tick end", number_text(hi * f, decimals));
  }
  // The line joins the first group of each AEP in study order; a second
  // group of the same AEP (a climate-change scenario, say) is a ring beside
  // it, named in its tooltip.
  std::string trend;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i == 0 || points[i].aep != points[i - 1].aep) {
      trend += (trend.empty() ? "" : " ") + px(x(points[i].aep)) + "," + px(y(points[i].peak));
    }
  }
  out += "<polyline class=\"trend\" points=\"" + trend + "\"/>";
  double labelled = -1.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point& p = points[i];
    const bool first = i == 0 || p.aep != points[i - 1].aep;
    out += "<circle class=\"" + std::string(first ? "point" : "point other") + "\" cx=\"" +
           px(x(p.aep)) + "\" cy=\"" + px(y(p.peak)) + "\" r=\"3.5\"><title>" +
           html_text(p.group + ", " + percent_label(p.aep) + " AEP: " + peak_text(p.peak) + ", " +
                     duration_label(p.minutes)) +
           "</title></circle>";
    // Labels closer than a label's width to the last one drawn are left
    // out; the points keep their tooltips.
    if (first && (labelled < 0.0 || x(p.aep) - labelled >= 30.0)) {
      svg_text(out, x(p.aep), height - bottom + 13, "tick mid", percent_label(p.aep));
      labelled = x(p.aep);
    }
  }
  svg_text(out, left + (width - left - right) / 2, height - 4, "title mid",
           "AEP (logarithmic), critical median peak");
  out += "</svg></div>";
}

void overview(std::string& out, std::size_t g, const StudyGroup& group,
              const std::vector<std::string>& ids) {
  out +=
      "<h3>Overview</h3><table class=\"list\"><tr><th>Location</th>"
      "<th class=\"n\">Critical duration</th><th class=\"n\">Median peak</th>"
      "<th>Representative storm</th></tr>";
  for (std::size_t k = 0; k < group.results.size() && k < ids.size(); ++k) {
    const LocationCritical& row = group.results[k];
    if (!row.found) {
      continue;
    }
    out += "<tr><td><a href=\"#" + anchor(g, k) + "\">" + html_text(rtrim(ids[k])) + "</a></td>";
    cell(out, "td", duration_label(row.critical_minutes), "n");
    cell(out, "td", peak_text(row.median), "n");
    cell(out, "td", group.storms[row.members[row.representative].storm].name);
    out += "</tr>";
  }
  out += "</table>";
}

// A link to a file beside the page, or in a folder below it: its name with
// every byte a URL does not take as it is written %XX ("1%AEP.csv" ->
// "1%25AEP.csv").
std::string file_link(std::string_view name) {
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

void storms_to_run_list(std::string& out, const StudyGroup& group,
                        const std::vector<std::string>& ids) {
  out +=
      "<h3>Storms to run</h3><table class=\"list\"><tr><th>Storm</th>"
      "<th class=\"n\">Duration</th><th>Critical case of</th></tr>";
  for (const StormToRun& run : storms_to_run(group)) {
    std::string locations;
    for (std::size_t k : run.locations) {
      locations += (locations.empty() ? "" : ", ") + std::string(rtrim(ids[k]));
    }
    out += "<tr>";
    cell(out, "td", group.storms[run.storm].name);
    cell(out, "td", duration_label(group.storms[run.storm].minutes), "n");
    cell(out, "td", locations, "wrap");
    out += "</tr>";
  }
  out += "</table>";
}

void card(std::string& out, std::size_t g, std::size_t k, const StudyGroup& group,
          const std::string& id, const std::vector<double>& durations, std::string_view units) {
  const LocationCritical& row = group.results[k];
  out += "<div class=\"card\" id=\"" + anchor(g, k) + "\"><h4>" + html_text(rtrim(id)) + "</h4>";
  draw_box_plot(out, row, durations, units.empty() ? "input units" : units);
  out += "<table><tr><th>Duration</th><th>Storms</th><th>Median</th></tr>";
  for (const DurationStats& d : row.durations) {
    const bool critical = d.minutes == row.critical_minutes;
    out += critical ? "<tr class=\"critical\">" : "<tr>";
    cell(out, "td", duration_label(d.minutes), critical ? "critical" : "");
    cell(out, "td", std::to_string(d.peaks.size()), critical ? "critical" : "");
    cell(out, "td", peak_text(d.median), critical ? "critical" : "");
    out += "</tr>";
  }
  const Member& representative = row.members[row.representative];
  out += "</table><table class=\"result\">";
  const std::string values[4] = {duration_label(row.critical_minutes), peak_text(row.median),
                                 group.storms[representative.storm].name,
                                 peak_text(representative.peak)};
  const std::string_view titles[4] = {"Critical duration", "Median peak", "Representative storm",
                                      "Representative peak"};
  for (int i = 0; i < 4; ++i) {
    out += "<tr>";
    cell(out, "th", titles[i]);
    cell(out, "td", values[i]);
    out += "</tr>";
  }
  out += "</table></div>\r\n";
}

}  // namespace

std::string percent_label(double percent) {
  return shortest_text(percent) + "%";
}

std::string study_page(const std::vector<std::string>& ids, const std::vector<StudyGroup>& groups,
                       const StudyFiles& files) {
  const std::vector<std::size_t> order = study_order(groups);
  const std::string& title = files.title;
  std::string out;
  out +=
      "<!DOCTYPE html>\r\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\r\n<head>"
      "<meta charset=\"utf-8\"/><title>" +
      html_text(title) + "</title><style>" + std::string(page_style()) + std::string(k_more_style) +
      "</style></head>\r\n<body>\r\n<h1>" + html_text(title) + "</h1>\r\n";
  out +=
      "<p>Each group is one design event: the storms whose names are the same once duration "
      "and pattern are taken out. Per location, the critical duration of a group is the one "
      "whose ensemble has the largest median peak; the representative storm is the member of "
      "that ensemble whose peak is the smallest at or above the median. Peaks are " +
      (files.units.empty() ? std::string("in the flow units of the input")
                           : "in " + html_text(files.units) + ", as the input states") +
      ".</p>\r\n";
  if (!files.beside.empty()) {
    out += "<p>Beside this page:";
    for (std::size_t f = 0; f < files.beside.size(); ++f) {
      out += (f == 0 ? " " : ", ") + file_link(files.beside[f]);
    }
    out += ".</p>\r\n";
  }
  // A group's own page is this page with one section, without the list.
  if (groups.size() > 1) {
    out +=
        "<h2>Groups</h2><table class=\"list\"><tr><th>Group</th><th class=\"n\">AEP</th>"
        "<th class=\"n\">Storms</th><th class=\"n\">Durations</th><th>Table</th></tr>";
    for (std::size_t g : order) {
      const StudyGroup& group = groups[g];
      out += "<tr><td><a href=\"#g" + std::to_string(g + 1) + "\">" + html_text(group.name) +
             "</a></td>";
      cell(out, "td", group.aep_percent ? percent_label(*group.aep_percent) : "", "n");
      cell(out, "td", std::to_string(group.storms.size()), "n");
      cell(out, "td", std::to_string(group_durations(group.storms).size()), "n");
      if (files.beside.empty()) {
        cell(out, "td", g < files.table_names.size() ? files.table_names[g] : "");
      } else {
        out += "<td>" + (g < files.table_names.size() ? file_link(files.table_names[g]) : "") +
               "</td>";
      }
      out += "</tr>";
    }
    out += "</table>\r\n";
  }
  std::string charts;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    aep_chart(charts, ids[k], k, groups, order);
  }
  if (!charts.empty()) {
    out +=
        "<h2>Critical median peak against AEP</h2><div class=\"charts\">" + charts + "</div>\r\n";
  }
  for (std::size_t g : order) {
    const StudyGroup& group = groups[g];
    const std::vector<double> durations = group_durations(group.storms);
    out += "<section id=\"g" + std::to_string(g + 1) + "\"><h2>" + html_text(group_heading(group)) +
           "</h2>";
    overview(out, g, group, ids);
    storms_to_run_list(out, group, ids);
    out += "<div class=\"cards\">\r\n";
    for (std::size_t k = 0; k < group.results.size() && k < ids.size(); ++k) {
      if (group.results[k].found) {
        card(out, g, k, group, ids[k], durations, files.units);
      }
    }
    out += "</div></section>\r\n";
  }
  out += "</body>\r\n</html>\r\n";
  return out;
}

}  // namespace flowpack
