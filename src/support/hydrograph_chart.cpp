#include "support/hydrograph_chart.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "support/number_format.h"

namespace flowpack {

ColumnThinner::ColumnThinner(double first_minutes, double last_minutes, int columns)
    : first_(first_minutes),
      width_(last_minutes > first_minutes ? (last_minutes - first_minutes) / columns : 1.0),
      columns_(columns) {}

int ColumnThinner::column_of(double minutes) const {
  const double at = std::floor((minutes - first_) / width_);
  return static_cast<int>(std::clamp(at, 0.0, static_cast<double>(columns_ - 1)));
}

void ColumnThinner::flush() {
  if (column_ < 0) {
    return;
  }
  const bool low_first = low_minutes_ < high_minutes_;
  const bool one = low_minutes_ == high_minutes_;
  auto put = [this](float minutes, float value) {
    line_.minutes.push_back(minutes);
    line_.values.push_back(value);
  };
  if (one) {
    put(high_minutes_, high_);
  } else if (low_first) {
    put(low_minutes_, low_);
    put(high_minutes_, high_);
  } else {
    put(high_minutes_, high_);
    put(low_minutes_, low_);
  }
}

void ColumnThinner::add(float minutes, float value) {
  if (!std::isfinite(value)) {
    return;
  }
  const int column = column_of(minutes);
  if (column != column_) {
    flush();
    column_ = column;
    low_minutes_ = high_minutes_ = minutes;
    low_ = high_ = value;
    return;
  }
  // The first of equal values stays: a flat peak is drawn from its start.
  if (value < low_) {
    low_ = value;
    low_minutes_ = minutes;
  }
  if (value > high_) {
    high_ = value;
    high_minutes_ = minutes;
  }
}

ChartLine ColumnThinner::finish() {
  flush();
  column_ = -1;
  ChartLine line = std::move(line_);
  line_ = {};
  line.first_minutes = first_;
  line.last_minutes = first_ + width_ * columns_;
  line.minutes.shrink_to_fit();
  line.values.shrink_to_fit();
  return line;
}

bool line_peak(const ChartLine& line, float& peak, float& minutes) {
  if (line.empty()) {
    return false;
  }
  std::size_t at = 0;
  for (std::size_t i = 1; i < line.values.size(); ++i) {
    if (line.values[i] > line.values[at]) {
      at = i;
    }
  }
  peak = line.values[at];
  minutes = line.minutes[at];
  return true;
}

double round_step(double rough) {
  if (!(rough > 0.0) || !std::isfinite(rough)) {
    return 1.0;
  }
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  const double f = rough / power;
  return (f <= 1.0 ? 1.0 : f <= 2.0 ? 2.0 : f <= 5.0 ? 5.0 : 10.0) * power;
}

void put_px(std::string& out, double value) {
  if (!std::isfinite(value)) {
    value = 0.0;
  }
  // Axes, ticks and labels only: the lines, a page's bulk, are written as
  // whole moves (draw_trace).
  std::array<char, 330> buffer;
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, 1);
  (void)error;
  out.append(buffer.data(), end);
}

std::string px(double value) {
  std::string out;
  put_px(out, value);
  return out;
}

namespace {

// A value in shortest round-trip form, for the frame a reader reads back.
std::string exact(double value) {
  std::array<char, 64> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  (void)error;
  return std::string(buffer.data(), end);
}

std::string tick_label(double value, double step) {
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  std::array<char, 400> buffer{};
  if (std::fabs(value) < step * 1e-6) {
    value = 0.0;  // no "-0"
  }
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, decimals);
  (void)error;
  return std::string(buffer.data(), end);
}

// A time step a reader counts in: minutes in fives, tens and quarters,
// hours in ones, threes, sixes, halves and whole days.
double time_step(double span, bool hours) {
  static constexpr double k_minutes[] = {1, 2, 5, 10, 15, 20, 30, 60, 120};
  static constexpr double k_hours[] = {0.5, 1, 2, 3, 6, 12, 24, 48, 72, 96, 120, 168};
  const double rough = span / 6.0;
  if (hours) {
    for (double step : k_hours) {
      if (step >= rough) {
        return step;
      }
    }
    return round_step(rough);
  }
  for (double step : k_minutes) {
    if (step >= rough) {
      return step;
    }
  }
  return round_step(rough);
}

void svg_text(std::string& out, double x, double y, std::string_view cls, std::string_view body,
              std::string_view extra = {}) {
  out += "<text class=\"" + std::string(cls) + "\" x=\"" + px(x) + "\" y=\"" + px(y) + "\"" +
         std::string(extra) + ">" + markup_text(body) + "</text>";
}

// The rules and ticks as one path each, the labels in groups that carry
// their class: a page of many charts stays small.
void draw_chart_axes(std::string& out, const ChartFrame& f, std::string_view value_title) {
  const double right = f.left + f.plot_width;
  const double bottom = f.top + f.plot_height;
  const int value_ticks = static_cast<int>(std::round((f.high - f.low) / f.value_step));
  std::string rules;
  std::string labels;
  for (int i = 0; i <= value_ticks; ++i) {
    const double value = f.low + i * f.value_step;
    rules += "M" + px(f.left) + " " + px(f.y(value)) + "H" + px(right);
    labels += "<text x=\"" + px(f.left - 4) + "\" y=\"" + px(f.y(value) + 3.5) + "\">" +
              tick_label(value, f.value_step) + "</text>";
  }
  out += "<path class=\"rule\" d=\"" + rules + "\"/><g class=\"tick end\">" + labels + "</g>";
  const double unit = f.hours ? 60.0 : 1.0;
  const double span = (f.last_minutes - f.first_minutes) / unit;
  const double first_tick = std::ceil(f.first_minutes / unit / f.time_step - 1e-9) * f.time_step;
  std::string ticks = "M" + px(f.left) + " " + px(f.top) + "V" + px(bottom) + "H" + px(right);
  labels.clear();
  for (double t = first_tick; t <= f.last_minutes / unit + 1e-9; t += f.time_step) {
    const double x = f.left + (t - f.first_minutes / unit) / span * f.plot_width;
    ticks += "M" + px(x) + " " + px(bottom) + "v3";
    labels += "<text x=\"" + px(x) + "\" y=\"" + px(bottom + 14) + "\">" +
              tick_label(t, f.time_step) + "</text>";
  }
  out += "<path class=\"axis\" d=\"" + ticks + "\"/><g class=\"tick mid\">" + labels + "</g>";
  svg_text(out, f.left + f.plot_width / 2, f.height - 4, "title mid",
           f.hours ? "Time (h)" : "Time (min)");
  const double middle = f.top + f.plot_height / 2;
  svg_text(out, 12, middle, "title mid", value_title,
           " transform=\"rotate(-90 12 " + px(middle) + ")\"");
}

// Lines are drawn in whole half-pixels, in a group scaled by one half: a
// step that fine is not seen, and it lets a point be written as a small
// whole move from the one before.
constexpr double k_line_scale = 2.0;

// A whole number of a path's data: a blank before it only where the one
// before is a number and its own sign does not part them.
char* put_move(char* p, long value, bool after_number) {
  if (value < 0) {
    *p++ = '-';
  } else if (after_number) {
    *p++ = ' ';
  }
  const auto magnitude = static_cast<std::uint32_t>(value < 0 ? -value : value);
  char digits[16];
  char* end = digits + sizeof digits;
  char* q = number_format_detail::put_whole(end, magnitude);
  std::memcpy(p, q, static_cast<std::size_t>(end - q));
  return p + (end - q);
}

// The trace thinned again to the chart's `columns` (fewer than its pixel
// columns for a chart seen only as context; a line kept over a shorter span
// than the chart's has finer ones), in time order: the first point where it
// goes, then each as a relative move, so most points cost a few characters.
void draw_trace(std::string& out, const ChartFrame& f, const ChartTrace& trace, int columns) {
  ColumnThinner thinner(f.first_minutes, f.last_minutes, columns);
  const ChartLine& line = *trace.line;
  for (std::size_t i = 0; i < line.values.size(); ++i) {
    thinner.add(line.minutes[i], line.values[i]);
  }
  const ChartLine drawn = thinner.finish();
  out += "<path class=\"";
  out += trace.style;
  out += "\" d=\"M";
  // Each point goes where its time is, to the half-pixel, kept within its
  // column: a column shows its lowest and highest step where they were, so
  // a chart of few columns still follows the line's shape.
  const double width = k_line_scale * f.plot_width / columns;
  const double per_minute = k_line_scale * f.plot_width / (f.last_minutes - f.first_minutes);
  // The moves are written into a block on the stack and added to the page a
  // block at a time.
  std::array<char, 8192> block;
  char* p = block.data();
  long x_before = 0;
  long y_before = 0;
  for (std::size_t i = 0; i < drawn.values.size(); ++i) {
    if (block.data() + block.size() - p < 64) {
      out.append(block.data(), p);
      p = block.data();
    }
    const int column = thinner.column_of(drawn.minutes[i]);
    const long column_start = std::lround(k_line_scale * f.left + width * column);
    const long column_end = std::lround(k_line_scale * f.left + width * (column + 1)) - 1;
    const double x_exact =
        k_line_scale * f.left + (drawn.minutes[i] - f.first_minutes) * per_minute;
    const long x = std::clamp(std::lround(x_exact), column_start, column_end);
    const double y_exact = k_line_scale * f.y(drawn.values[i]);
    const long y = std::isfinite(y_exact) && std::fabs(y_exact) < 1e9 ? std::lround(y_exact) : 0;
    if (i == 0) {
      p = put_move(p, x, false);
      p = put_move(p, y, true);
    } else {
      if (i == 1) {
        *p++ = 'l';
      }
      p = put_move(p, x - x_before, i > 1);
      p = put_move(p, y - y_before, true);
    }
    x_before = x;
    y_before = y;
  }
  out.append(block.data(), p);
  out += "\"><title>";
  out += markup_text(trace.name);
  out += "</title></path>";
}

}  // namespace

double ChartFrame::y(double value) const {
  return top + (1.0 - (value - low) / (high - low)) * plot_height;
}

ChartFrame chart_frame(const std::vector<ChartTrace>& traces) {
  ChartFrame f;
  double first = std::numeric_limits<double>::infinity();
  double last = -first;
  double low = 0.0;
  double high = 0.0;
  for (const ChartTrace& trace : traces) {
    const ChartLine& line = *trace.line;
    if (line.empty()) {
      continue;
    }
    first = std::min(first, std::min(line.first_minutes, static_cast<double>(line.minutes.front())));
    last = std::max(last, std::max(line.last_minutes, static_cast<double>(line.minutes.back())));
    for (float v : line.values) {
      low = std::min(low, static_cast<double>(v));
      high = std::max(high, static_cast<double>(v));
    }
  }
  if (!(last > first)) {
    first = std::isfinite(first) ? first : 0.0;
    last = first + 1.0;
  }
  f.first_minutes = first;
  f.last_minutes = last;
  if (high <= low) {
    high = low + 1.0;
  }
  f.value_step = round_step((high - low) / 4.0);
  f.low = std::floor(low / f.value_step) * f.value_step;
  f.high = std::ceil(high / f.value_step) * f.value_step;
  // Hours read better once a chart spans three of them.
  f.hours = last - first >= 180.0;
  f.time_step = time_step((last - first) / (f.hours ? 60.0 : 1.0), f.hours);
  return f;
}

void draw_hydrograph_chart(std::string& out, const std::vector<ChartTrace>& traces,
                           std::string_view value_title, int columns) {
  const ChartFrame f = chart_frame(traces);
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"hydrograph\" width=\"" + px(f.width) +
         "\" height=\"" + px(f.height) + "\" viewBox=\"0 0 " + px(f.width) + " " + px(f.height) +
         "\" role=\"img\" data-frame=\"" + exact(f.first_minutes) + " " + exact(f.last_minutes) +
         " " + exact(f.low) + " " + exact(f.high) + "\">";
  draw_chart_axes(out, f, value_title);
  out += "<g transform=\"scale(.5)\">";
  for (const ChartTrace& trace : traces) {
    if (!trace.line->empty()) {
      draw_trace(out, f, trace, columns);
    }
  }
  out += "</g></svg>";
}

std::string_view chart_style() {
  return ".hydrograph path{fill:none}"
         // The lines' group is drawn at half scale: their widths are doubled.
         ".hydrograph g path{stroke-linejoin:round;stroke-width:3}"
         ".hydrograph g path:hover{stroke-width:6}"
         ".hydrograph .storm{stroke:#8a9bb0;stroke-width:1.6;stroke-opacity:0.7}"
         ".hydrograph .representative{stroke:#d62828;stroke-width:4.4}"
         ".hydrograph .median-storm{stroke:#1d3557;stroke-width:3.2;stroke-dasharray:10 6}"
         ".hydrograph .local{stroke:#2a9d8f}"
         ".hydrograph .total{stroke:#1d3557}"
         ".key{display:inline-block;width:18px;height:0;border-top:3px solid;vertical-align:middle;"
         "margin:0 4px 0 10px}"
         ".g0{stroke:#1f77b4;border-color:#1f77b4}.g1{stroke:#ff7f0e;border-color:#ff7f0e}"
         ".g2{stroke:#2ca02c;border-color:#2ca02c}.g3{stroke:#d62728;border-color:#d62728}"
         ".g4{stroke:#9467bd;border-color:#9467bd}.g5{stroke:#8c564b;border-color:#8c564b}"
         ".g6{stroke:#e377c2;border-color:#e377c2}.g7{stroke:#7f7f7f;border-color:#7f7f7f}"
         ".g8{stroke:#bcbd22;border-color:#bcbd22}.g9{stroke:#17becf;border-color:#17becf}"
         ".key.storm{border-color:#8a9bb0}.key.representative{border-color:#d62828}"
         ".key.median-storm{border-top-style:dashed;border-color:#1d3557}"
         ".key.local{border-color:#2a9d8f}.key.total{border-color:#1d3557}"
         ".legend{font-size:11px;margin:2px 0}"
         "svg.hydrograph{max-width:100%;height:auto}";
}

}  // namespace flowpack
