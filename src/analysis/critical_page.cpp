/*
 * Draws one location's critical-duration result as an SVG box plot and provides the page's shared
 * style sheet and label helpers. draw_box_plot sizes the drawing, builds a Scale from the
 * location's member peaks through scale_of and nice_step, and draws the grid, axes and duration
 * labels through draw_axes. For each duration it then adds whiskers from the least to the most
 * peak, a box between the quartiles, a line at the ensemble figure and one dot per member. The
 * class names written into the SVG are styled by k_style, so renaming one means changing the
 * other.
 */
#include "analysis/critical_page.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "analysis/storm_duration.h"
#include "support/hydrograph_chart.h"
#include "support/markup_text.h"
#include "support/text.h"

namespace flowpack {

namespace {

// The drawing of one location.
constexpr double k_width = 340.0;
constexpr double k_plot = 166.0;  // height of the plotting area
constexpr double k_left = 58.0;
constexpr double k_right = 10.0;
constexpr double k_top = 24.0;             // room for the "critical" note over a top whisker
// The duration axis sits at y = 24 + 166 = 190. Higher flows get smaller y.
constexpr double k_axis = k_top + k_plot;  // y of the duration axis
// Below the axis: room for the duration labels, more when they are slanted.
constexpr double k_below = 38.0;
constexpr double k_below_slanted = 58.0;

// y() maps `lo` to the axis and `hi` to k_top, clamping anything outside. For example, with lo 0
// and hi 100, the value 25 maps to 190 - 0.25 * 166 = 148.5. scale_of always leaves hi above lo,
// so the division is never by zero.
struct Scale {
  double lo = 0.0;
  double hi = 1.0;
  double step = 0.25;
  double y(double value) const {
    double at = k_axis - (value - lo) / (hi - lo) * k_plot;
    return std::clamp(at, k_top, k_axis);
  }
};

// Flows are drawn from zero unless some are below it; four or five ticks.
Scale scale_of(const LocationCritical& row) {
  // Starting both bounds at zero keeps zero on the axis. Non-finite peaks are skipped.
  double lo = 0.0;
  double hi = 0.0;
  for (const Member& member : row.members) {
    if (std::isfinite(member.peak)) {
      lo = std::min(lo, member.peak);
      hi = std::max(hi, member.peak);
    }
  }
  // When every peak is zero, or there are none, the range becomes 0 to 1. For peaks of 3.2 to 17,
  // the rough step is 4.25, which rounds to 5, giving an axis from 0 to 20 with four intervals.
  if (hi <= lo) {
    hi = lo + 1.0;
  }
  Scale scale;
  scale.step = nice_step((hi - lo) / 4.0);
  scale.lo = std::floor(lo / scale.step) * scale.step;
  scale.hi = std::ceil(hi / scale.step) * scale.step;
  return scale;
}

// `cls` is inserted unescaped, so callers pass fixed class names.
void line(std::string& out, double x1, double y1, double x2, double y2, std::string_view cls) {
  out += "<line class=\"" + std::string(cls) + "\" x1=\"" + px(x1) + "\" y1=\"" + px(y1) +
         "\" x2=\"" + px(x2) + "\" y2=\"" + px(y2) + "\"/>";
}

// Only `body` is escaped. `cls` and `extra` go in as raw attribute text, for example a rotate
// transform.
void text(std::string& out, double x, double y, std::string_view cls, std::string_view body,
          std::string_view extra = {}) {
  out += "<text class=\"" + std::string(cls) + "\" x=\"" + px(x) + "\" y=\"" + px(y) + "\"" +
         std::string(extra) + ">" + html_text(body) + "</text>";
}

// Up to six durations fit side by side under a plot; more are slanted.
bool slanted_labels(const std::vector<double>& durations) {
  return durations.size() > 6;
}

void draw_axes(std::string& out, const Scale& scale, const std::vector<double>& durations,
               double band, std::string_view units) {
  const double bottom = k_axis;
  const double right = k_width - k_right;
  // Rounding absorbs floating error in (hi - lo) / step, so four intervals give exactly five
  // gridlines.
  const double tick_count = std::round((scale.hi - scale.lo) / scale.step);
  for (int i = 0; i <= static_cast<int>(tick_count); ++i) {
    double value = scale.lo + i * scale.step;
    double y = scale.y(value);
    line(out, k_left, y, right, y, "rule");
    text(out, k_left - 4, y + 3.5, "tick end", tick_text(value, scale.step));
  }
  line(out, k_left, k_top, k_left, bottom, "axis");
  line(out, k_left, bottom, right, bottom, "axis");
  const bool slanted = slanted_labels(durations);
  for (std::size_t d = 0; d < durations.size(); ++d) {
    // Durations sit at the centres of equal bands: the d-th is at k_left + band * (d + 0.5).
    double x = k_left + band * (static_cast<double>(d) + 0.5);
    line(out, x, bottom, x, bottom + 3, "axis");
    if (slanted) {
      std::string turn = " transform=\"rotate(-45 " + px(x) + " " + px(bottom + 12) + ")\"";
      text(out, x, bottom + 12, "tick end", duration_label(durations[d]), turn);
    } else {
      text(out, x, bottom + 14, "tick mid", duration_label(durations[d]));
    }
  }
  // Uses the same height as draw_box_plot, so the axis title sits 4 px above the drawing's bottom
  // edge.
  const double height = k_axis + (slanted ? k_below_slanted : k_below);
  text(out, k_left + (right - k_left) / 2, height - 4, "title mid", "Storm duration");
  double middle = k_top + (bottom - k_top) / 2;
  text(out, 12, middle, "title mid", "Peak flow (" + std::string(units) + ")",
       " transform=\"rotate(-90 12 " + px(middle) + ")\"");
}

}  // namespace

// Rounds up to 1, 2, 5 or 10 times a power of ten. For example, 4.25 becomes 5 and 0.03 becomes
// 0.05. Zero, negative, NaN and infinite inputs give 1.
double nice_step(double rough) {
  if (!(rough > 0.0) || !std::isfinite(rough)) {
    return 1.0;
  }
  double power = std::pow(10.0, std::floor(std::log10(rough)));
  double f = rough / power;
  return (f <= 1.0 ? 1.0 : f <= 2.0 ? 2.0 : f <= 5.0 ? 5.0 : 10.0) * power;
}

std::string tick_text(double value, double step) {
  // One decimal is used per power of ten below 1: a step of 0.05 gives 2 decimals, and a step of 5
  // gives 0.
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step))));
  std::array<char, 400> buffer{};
  if (value == 0.0) {
    value = 0.0;  // no "-0"
  }
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, decimals);
  (void)error;
  return std::string(buffer.data(), end);
}

void draw_box_plot(std::string& out, const LocationCritical& row,
                   const std::vector<double>& durations, std::string_view units) {
  const double height = k_axis + (slanted_labels(durations) ? k_below_slanted : k_below);
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(k_width) + "\" height=\"" +
         px(height) + "\" viewBox=\"0 0 " + px(k_width) + " " + px(height) + "\" role=\"img\">";
  const Scale scale = scale_of(row);
  // The plot width is shared equally among `durations`, which must hold every duration in
  // row.durations for the lower_bound position to be right.
  const double band = (k_width - k_left - k_right) / static_cast<double>(durations.size());
  draw_axes(out, scale, durations, band, units);
  // The box half-width is capped at 14 px and shrinks with many durations. With eight durations
  // the band is 272 / 8 = 34, so the half-width is 10.2.
  const double half = std::min(14.0, band * 0.3);
  for (const DurationStats& stats : row.durations) {
    auto at = std::lower_bound(durations.begin(), durations.end(), stats.minutes);
    double x = k_left + band * (static_cast<double>(at - durations.begin()) + 0.5);
    const bool critical = row.found && stats.minutes == row.critical_minutes;
    const std::span<const double> peaks(stats.peaks);
    // The box runs from q3 (smaller y) down to q1. A minimum height of 0.5 px keeps equal
    // quartiles visible.
    double q1 = scale.y(quantile(peaks, 0.25));
    double q3 = scale.y(quantile(peaks, 0.75));
    line(out, x, scale.y(peaks.front()), x, scale.y(peaks.back()), "whisker");
    line(out, x - half / 2, scale.y(peaks.front()), x + half / 2, scale.y(peaks.front()),
         "whisker");
    line(out, x - half / 2, scale.y(peaks.back()), x + half / 2, scale.y(peaks.back()), "whisker");
    out += "<rect class=\"" + std::string(critical ? "box critical" : "box") + "\" x=\"" +
           px(x - half) + "\" y=\"" + px(q3) + "\" width=\"" + px(2 * half) + "\" height=\"" +
           px(std::max(q1 - q3, 0.5)) + "\"/>";
    // This line marks the ensemble figure whatever the statistic, so it is the mean when the mean
    // is chosen.
    line(out, x - half, scale.y(stats.figure), x + half, scale.y(stats.figure), "median");
    if (critical) {
      // The note sits 5 px above the top whisker, inside the k_top margin.
      text(out, x, scale.y(peaks.back()) - 5, "note mid", "critical");
    }
    // Every member as a dot, spread across the box in run order.
    const double gaps = static_cast<double>(peaks.size() - 1);
    // Dot spacing is at most 3 px, with the whole spread at most 1.6 half-widths, centred on x.
    // For example, five peaks with a half-width of 14 give 1.6 * 14 / 4 = 5.6, capped to 3, so the
    // dots run from x - 6 to x + 6. A single peak has no gaps and sits at x.
    const double spread = gaps > 0 ? std::min(3.0, 1.6 * half / gaps) : 0.0;
    double j = 0.0;
    const double first = -spread * gaps / 2.0;
    // Walking `members` rather than the sorted peaks puts the dots left to right in run order.
    for (std::size_t m = 0; m < row.members.size(); ++m) {
      const Member& member = row.members[m];
      if (member.minutes != stats.minutes) {
        continue;
      }
      // The representative is drawn larger (4.5 against 2.2) and styled as a ring by k_style.
      const bool representative = row.found && m == row.representative;
      out += "<circle class=\"" + std::string(representative ? "dot representative" : "dot") +
             "\" cx=\"" + px(x + first + spread * j) + "\" cy=\"" + px(scale.y(member.peak)) +
             "\" r=\"" + (representative ? "4.5" : "2.2") + "\"/>";
      j += 1.0;
    }
  }
  out += "</svg>";
}

namespace {

// Printed, a card or a chart moves to the next page whole rather than
// losing table rows at the page's foot.
constexpr std::string_view k_style =
    "body{font-family:sans-serif;margin:16px;color:#222;background:#fff}"
    "h1{font-size:20px;margin:0 0 6px}"
    "h2{font-size:17px;margin:22px 0 6px}"
    "h3{font-size:14px;margin:14px 0 4px}"
    "p{margin:4px 0;font-size:13px;max-width:980px}"
    "section{border-top:2px solid #4a6f95;margin-top:20px}"
    ".cards{display:grid;grid-template-columns:repeat(auto-fill,minmax(540px,1fr));gap:14px;"
    "margin-top:12px}"
    ".card{border:1px solid #ccc;border-radius:4px;padding:6px;display:flex;flex-wrap:wrap;"
    "gap:8px;align-items:flex-start;break-inside:avoid;page-break-inside:avoid}"
    ".card h4{flex-basis:100%;font-size:14px;margin:0;overflow-wrap:anywhere}"
    ".card table td:first-child,.card table th:first-child{text-align:left}"
    ".result th{text-align:left}"
    "td.critical{font-weight:bold;background:#fde3c8}"
    "td.edge{color:#a0450c}"
    "table{border-collapse:collapse;font-size:11px}"
    "tr{break-inside:avoid;page-break-inside:avoid}"
    "th,td{border:1px solid #ddd;padding:1px 4px;text-align:right;white-space:nowrap}"
    "th{background:#f3f3f3;font-weight:normal}"
    ".list td,.list th{text-align:left}"
    ".list td.n,.list th.n{text-align:right}"
    "td.wrap{white-space:normal;max-width:620px}"
    ".charts{display:grid;grid-template-columns:repeat(auto-fill,minmax(290px,1fr));gap:10px}"
    ".chart{border:1px solid #ddd;border-radius:4px;padding:4px;break-inside:avoid;"
    "page-break-inside:avoid}"
    ".chart h4{font-size:12px;margin:0}"
    ".warn{color:#a0450c}"
    "svg{display:block}"
    "svg text{font-family:sans-serif}"
    ".tick{font-size:10px;fill:#333}"
    ".title{font-size:11px;fill:#333}"
    ".note{font-size:9px;fill:#a0450c}"
    ".end{text-anchor:end}"
    ".mid{text-anchor:middle}"
    ".rule{stroke:#e6e6e6;stroke-width:1}"
    ".axis{stroke:#555;stroke-width:1}"
    ".whisker{stroke:#4a6f95;stroke-width:1}"
    ".box{fill:#d4e3f2;stroke:#4a6f95;stroke-width:1}"
    ".box.critical{fill:#f6b26b;stroke:#a0450c;stroke-width:1.5}"
    ".median{stroke:#1d3557;stroke-width:2}"
    ".dot{fill:#222;fill-opacity:0.6}"
    ".trend{fill:none;stroke:#4a6f95;stroke-width:1.5}"
    ".point{fill:#f6b26b;stroke:#a0450c;stroke-width:1}"
    ".point.other{fill:#fff}"
    // The representative storm as a ring, through which a narrow box's
    // line stays visible.
    ".dot.representative{fill:none;fill-opacity:1;stroke:#d62828;stroke-width:2}"
    "@media print{body{margin:0}.cards{display:block}.card{margin-bottom:10px}}";

}  // namespace

// The view refers to a constexpr string literal, so it stays valid for the whole program.
std::string_view page_style() {
  return k_style;
}

std::string html_text(std::string_view text) {
  return markup_text(text);
}

std::string duration_label(double minutes) {
  // Hours read better from an hour on, when they come out short (1.5 h, not
  // 1.3333 h).
  if (minutes >= 60.0 && std::fmod(minutes, 15.0) == 0.0) {
    return minutes_text(minutes / 60.0) + " h";
  }
  return minutes_text(minutes) + " min";
}

}  // namespace flowpack
