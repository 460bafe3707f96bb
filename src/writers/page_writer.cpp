/*
 * Builds the HTML hydrograph page in two stages. First, thinned_series reduces each series of a
 * written output to a ChartLine through ColumnThinner. It reads values back from the store's
 * value_source when there is one, and otherwise from the series held in memory. Later,
 * hydrograph_page takes PageStorms of those lines and gathers their locations across storms by
 * key. It writes a peak table and then one card per location, whose anchor the table links to, all
 * appended to one string.
 */
#include "writers/page_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>

#include "support/number_format.h"
#include "support/text.h"

namespace flowpack {

namespace {

// Time of value j (1-based) of a series written on its own times, in
// minutes: the time read with the value where the input gives one, else its
// place between the series' first and last time.
float own_minutes(const Series& series, std::int32_t j) {
  // k is 0-based. The hours list may be shorter than count, and values past its end are placed by
  // even spacing.
  const auto k = static_cast<std::size_t>(j - 1);
  if (k < series.hours.size()) {
    return series.hours[k] * 60.0f;
  }
  // Example: first_time 0, last_time 120 and count 5 give step 30, so value 3 sits at 60. A single
  // value gives step 0 and sits at first_time.
  const float step = series.count > 1 ? (series.last_time - series.first_time) /
                                            static_cast<float>(series.count - 1)
                                      : 0.0f;
  return series.first_time + static_cast<float>(j - 1) * step;
}

LocationLine named_line(const Series& series) {
  LocationLine line;
  line.name = std::string(rtrim(series.id));
  // The key is what the page matches a location by across storms; the name keeps the trimmed ID
  // for display.
  line.key = same_text_key(series.id);
  return line;
}

// Values the input leaves in its file: read back a few rows at a time, every
// series at once, as the writer read them.
void thin_from_source(const HydrographStore& store, std::vector<LocationLine>& lines) {
  const TimeAxis& axis = store.axis;
  // There is one thinner per series, and every thinner spans the whole axis from step 1 to the
  // last, so all lines share one time range.
  std::vector<ColumnThinner> thinners(
      lines.size(), ColumnThinner(axis.time_of(1), axis.time_of(axis.steps), k_chart_columns));
  constexpr std::int32_t k_rows = 64;
  // The tile holds up to 64 rows of every series, row after row: the value of series i in row r is
  // at r * lines.size() + i. lines.size() equals series_count here.
  std::vector<float> tile(lines.size() * k_rows);
  for (std::int32_t first = 1; first <= axis.steps; first += k_rows) {
    // The last tile may be short: for example, 150 steps are read as 64, 64 and 22 rows.
    const std::int32_t rows = std::min(k_rows, axis.steps - first + 1);
    store.value_source->rows(first, rows, 1, store.series_count, tile.data());
    for (std::int32_t r = 0; r < rows; ++r) {
      const float minutes = axis.time_of(first + r);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        thinners[i].add(minutes, tile[static_cast<std::size_t>(r) * lines.size() + i]);
      }
    }
  }
  // finish is called once per thinner, after every row has been added.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lines[i].line = thinners[i].finish();
  }
}

// A series' values on the axis, as the .ts1 and .csv rows hold them: from
// its first step to its last, a slot never written reading as zero.
ChartLine thin_on_axis(const HydrographStore& store, const Series& series,
                       const std::vector<float>& values) {
  const TimeAxis& axis = store.axis;
  ColumnThinner thinner(axis.time_of(1), axis.time_of(axis.steps), k_chart_columns);
  // Only steps first_step..last_step are added, so the line starts and ends where the series does.
  for (std::int32_t p = series.first_step; p <= series.last_step; ++p) {
    const auto k = static_cast<std::size_t>(p - series.first_step);
    thinner.add(axis.time_of(p), k < values.size() ? values[k] : 0.0f);
  }
  return thinner.finish();
}

ChartLine thin_on_own_times(const Series& series) {
  // The range runs from the series' first own time to its last, so each series fills the chart
  // width on its own times.
  ColumnThinner thinner(own_minutes(series, 1), own_minutes(series, series.count),
                        k_chart_columns);
  for (std::int32_t j = 1; j <= series.count; ++j) {
    thinner.add(own_minutes(series, j), series.value(j));
  }
  return thinner.finish();
}

}  // namespace

std::vector<LocationLine> thinned_series(const HydrographStore& store, bool common_axis,
                                         bool with_local) {
  std::vector<LocationLine> lines;
  // Lines are made first, in store order, so the line of series i sits at index i - 1 in both
  // branches below.
  for (std::int32_t i = 1; i <= store.series_count; ++i) {
    lines.push_back(named_line(store.at(i)));
  }
  // With a value source, every line is thinned on the common axis and no local line is made,
  // whatever common_axis and with_local say.
  if (store.value_source && store.series_count > 0 && store.axis.steps > 0) {
    thin_from_source(store, lines);
    return lines;
  }
  for (std::int32_t i = 1; i <= store.series_count; ++i) {
    const Series& series = store.at(i);
    LocationLine& line = lines[static_cast<std::size_t>(i - 1)];
    if (!common_axis) {
      line.line = thin_on_own_times(series);
      continue;
    }
    line.line = thin_on_axis(store, series, series.values);
    // A series without local values keeps an empty local line, which the page treats as having no
    // local flow.
    if (with_local && !series.local_values.empty()) {
      line.local = thin_on_axis(store, series, series.local_values);
    }
  }
  return lines;
}

std::string value_axis_title(const HydrographStore& store) {
  if (!store.values_label.empty()) {
    // Example: the label "node depth (m)" gives "Node depth (m)". The label is known to be
    // non-empty here, so title[0] exists.
    std::string title = store.values_label;
    title[0] = static_cast<char>(uppercase(title.substr(0, 1))[0]);
    return title;
  }
  const FlowUnits& stated = store.peaks.flow_units;
  // If the peaks state no units, or units that differ, the title stays a bare "Flow".
  if (stated.units.empty() || stated.differ) {
    return "Flow";
  }
  return "Flow (" + stated.units + ")";
}

namespace {

// In print, the card grid becomes plain blocks, and cards and table rows avoid breaking across
// pages.
constexpr std::string_view k_page_style =
    "body{font-family:sans-serif;margin:16px;color:#222;background:#fff}"
    "h1{font-size:20px;margin:0 0 6px}"
    "h2{font-size:17px;margin:22px 0 6px}"
    "p{margin:4px 0;font-size:13px;max-width:980px}"
    "table{border-collapse:collapse;font-size:11px}"
    "tr{break-inside:avoid;page-break-inside:avoid}"
    "th,td{border:1px solid #ddd;padding:1px 4px;text-align:right;white-space:nowrap}"
    "th{background:#f3f3f3;font-weight:normal}"
    "td.name,th.name{text-align:left}"
    ".cards{display:grid;grid-template-columns:repeat(auto-fill,minmax(420px,1fr));gap:14px;"
    "margin-top:12px}"
    ".card{border:1px solid #ccc;border-radius:4px;padding:6px;break-inside:avoid;"
    "page-break-inside:avoid}"
    ".card h3{font-size:14px;margin:0;overflow-wrap:anywhere}"
    "svg{display:block}"
    "svg text{font-family:sans-serif}"
    ".tick{font-size:10px;fill:#333}"
    ".title{font-size:11px;fill:#333}"
    ".end{text-anchor:end}"
    ".mid{text-anchor:middle}"
    ".rule{stroke:#e6e6e6;stroke-width:1}"
    ".axis{stroke:#555;stroke-width:1}"
    ".hydrograph .dashed{stroke-dasharray:8 4}.key.dashed{border-top-style:dashed}"  // lines at half scale
    "@media print{body{margin:0}.cards{display:block}.card{margin-bottom:10px}}";

// The locations in the order the storms first give them.
std::vector<std::string> location_keys(const std::vector<PageStorm>& storms,
                                       std::map<std::string, std::string>& names) {
  // try_emplace keeps the first name seen for a key and lists each key once. Example: storms
  // giving X,Y and then Y,Z give the keys X, Y, Z.
  std::vector<std::string> keys;
  for (const PageStorm& storm : storms) {
    for (const LocationLine& line : storm.lines) {
      if (names.try_emplace(line.key, line.name).second) {
        keys.push_back(line.key);
      }
    }
  }
  return keys;
}

// Returns null when the storm lacks the location; every caller skips that storm.
const LocationLine* line_of(const PageStorm& storm, const std::string& key) {
  for (const LocationLine& line : storm.lines) {
    if (line.key == key) {
      return &line;
    }
  }
  return nullptr;
}

void peak_cells(std::string& out, const ChartLine& line) {
  float peak = 0.0f;
  float minutes = 0.0f;
  // Writes two empty cells when line_peak finds no peak; otherwise the peak has 3 decimals and its
  // time 2.
  if (line_peak(line, peak, minutes)) {
    out += "<td>" + fixed_text(peak, 3) + "</td><td>" + fixed_text(minutes, 2) + "</td>";
  } else {
    out += "<td></td><td></td>";
  }
}

void peak_table(std::string& out, const std::vector<PageStorm>& storms,
                const std::vector<std::string>& keys,
                const std::map<std::string, std::string>& names, bool local) {
  // There is a storm column only with more than one storm. Rows go by location and then by each
  // storm holding it, so a location has one row per such storm.
  const bool several = storms.size() > 1;
  out += "<h2>Peaks</h2><table><tr><th class=\"name\">Location</th>";
  out += several ? "<th class=\"name\">Storm</th>" : "";
  out += local ? "<th>Total peak</th><th>Time of peak (min)</th><th>Local peak</th>"
                 "<th>Time of local peak (min)</th></tr>"
               : "<th>Peak</th><th>Time of peak (min)</th></tr>";
  for (std::size_t k = 0; k < keys.size(); ++k) {
    for (const PageStorm& storm : storms) {
      const LocationLine* line = line_of(storm, keys[k]);
      if (line == nullptr) {
        continue;
      }
      // The anchor #l(k+1) matches the id location_card gives the k-th card: the first location
      // links to #l1.
      out += "<tr><td class=\"name\"><a href=\"#l" + std::to_string(k + 1) + "\">" +
             markup_text(names.at(keys[k])) + "</a></td>";
      out += several ? "<td class=\"name\">" + markup_text(storm.name) + "</td>" : "";
      peak_cells(out, line->line);
      if (local) {
        peak_cells(out, line->local);
      }
      out += "</tr>";
    }
  }
  out += "</table>\r\n";
}

// A location's card: its legend and chart.
void location_card(std::string& out, std::size_t k, const std::string& key, const std::string& name,
                   const std::vector<PageStorm>& storms, const PageText& text) {
  static constexpr std::string_view k_colours[] = {"g0", "g1", "g2", "g3", "g4",
                                                   "g5", "g6", "g7", "g8", "g9"};
  static constexpr std::string_view k_dashed[] = {"g0 dashed", "g1 dashed", "g2 dashed",
                                                  "g3 dashed", "g4 dashed", "g5 dashed",
                                                  "g6 dashed", "g7 dashed", "g8 dashed",
                                                  "g9 dashed"};
  const bool several = storms.size() > 1;
  std::vector<ChartTrace> traces;
  std::string legend;
  for (std::size_t s = 0; s < storms.size(); ++s) {
    const LocationLine* line = line_of(storms[s], key);
    if (line == nullptr) {
      continue;
    }
    // Colours follow the storm's index and repeat after ten, so s = 11 reuses g1. A storm's local
    // line uses the dashed form of the same colour.
    const std::string_view colour = k_colours[s % 10];
    const std::string storm = several ? storms[s].name + " " : std::string();
    // With a single storm, the classes are "total" and "local" rather than a numbered colour.
    const std::string_view total_class = several ? colour : std::string_view("total");
    // A trace is named by its storm name followed by "total" or "local". A single storm without
    // local flow gets an empty trace name.
    traces.push_back({&line->line, storm + (line->local.empty() ? "" : "total"), total_class});
    legend += "<span class=\"key " + std::string(total_class) + "\"></span>" +
              markup_text(several ? storms[s].name : std::string("Total")) +
              (several && !line->local.empty() ? " total" : "");
    if (!line->local.empty()) {
      const std::string_view local_class = several ? k_dashed[s % 10] : "local";
      traces.push_back({&line->local, storm + "local", local_class});
      legend += "<span class=\"key " + std::string(local_class) + "\"></span>" +
                markup_text(several ? storms[s].name + " local" : std::string("Local"));
    }
  }
  out += "<div class=\"card\" id=\"l" + std::to_string(k + 1) + "\"><h3>" + markup_text(name) +
         "</h3><p class=\"legend\">" + legend + "</p>";
  // Appends the chart of the collected traces, titled with the page's value axis title.
  draw_hydrograph_chart(out, traces, text.value_title);
  out += "</div>\r\n";
}

}  // namespace

std::string hydrograph_page(const PageText& text, const std::vector<PageStorm>& storms) {
  std::map<std::string, std::string> names;
  const std::vector<std::string> keys = location_keys(storms, names);
  // local turns true once any line of any storm has local values, and it decides which columns the
  // peak table has.
  bool local = false;
  for (const PageStorm& storm : storms) {
    for (const LocationLine& line : storm.lines) {
      local = local || !line.local.empty();
    }
  }
  // Each piece of input text, here the title, goes through markup_text before it enters the
  // markup.
  std::string out =
      "<!DOCTYPE html>\r\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\r\n<head>"
      "<meta charset=\"utf-8\"/><title>Hydrographs: " +
      markup_text(text.title) + "</title><style>" + std::string(k_page_style) +
      std::string(chart_style()) + "</style></head>\r\n<body>\r\n<h1>Hydrographs: " +
      markup_text(text.title) + "</h1>\r\n";
  // Example: 1 location and 3 storms give "1 location, 3 storms overlaid."
  out += "<p>" + std::to_string(keys.size()) + (keys.size() == 1 ? " location" : " locations") +
         (storms.size() > 1 ? ", " + std::to_string(storms.size()) + " storms overlaid" : "") +
         ". Each line keeps the smallest and largest value of the steps in each pixel column, "
         "so no peak or trough is lost; hover over a line for its name.</p>\r\n";
  peak_table(out, storms, keys, names, local);
  out += "<div class=\"cards\">\r\n";
  // Cards follow the same key order as the table, so link k reaches card k.
  for (std::size_t k = 0; k < keys.size(); ++k) {
    location_card(out, k, keys[k], names.at(keys[k]), storms, text);
  }
  out += "</div>\r\n</body>\r\n</html>\r\n";
  return out;
}

}  // namespace flowpack
