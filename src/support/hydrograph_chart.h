#pragma once
// Hydrograph charts as inline SVG, small however long the series: a line
// keeps at most two points per pixel column, the smallest and the largest
// value of the steps that fall in it, in time order, so a peak or a trough
// is never lost and a line of a million steps costs as much as one of a few
// hundred. The group and study pages of -crit and the page of a converted
// file (-page) all draw with this.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/markup_text.h"

namespace flowpack {

// A coordinate or length of a drawing, to a tenth of a pixel (0 for a value
// that is not finite): appended to `out`, or as text.
void put_px(std::string& out, double value);
std::string px(double value);

// Pixel columns of a chart's plotting area, and so the columns a line is
// thinned to.
inline constexpr int k_chart_columns = 320;

// Columns of a chart shown only as context, such as a group page's hidden
// ensembles of the other durations: each still keeps its smallest and
// largest value, so no peak is lost, only detail along the time axis, and
// the many lines of such a chart stay small.
inline constexpr int k_context_columns = 32;

// A line's points in time order, and the span of time it was thinned over
// (a chart over the same span draws them in the same columns).
struct ChartLine {
  std::vector<float> minutes;
  std::vector<float> values;
  double first_minutes = 0.0;
  double last_minutes = 0.0;
  bool empty() const { return values.empty(); }
};

// One location's line of a storm, under the location's key (its name in
// upper case without blanks around it), with its local flows where the
// input gives them.
struct LocationLine {
  std::string key;
  std::string name;
  ChartLine line;
  ChartLine local;
};

// Thins values handed in time order to the smallest and largest of each of
// `columns` equal columns of [first, last] minutes, kept in time order
// (one point where they are the same step). Values that are not numbers
// are left out.
class ColumnThinner {
 public:
  ColumnThinner(double first_minutes, double last_minutes, int columns);
  void add(float minutes, float value);
  ChartLine finish();
  int column_of(double minutes) const;

 private:
  void flush();
  double first_;
  double width_;
  int columns_;
  int column_ = -1;
  float low_minutes_ = 0.0f;
  float low_ = 0.0f;
  float high_minutes_ = 0.0f;
  float high_ = 0.0f;
  ChartLine line_;
};

// The line's peak (the first of equal ones) and its time; false when it
// has no point.
bool line_peak(const ChartLine& line, float& peak, float& minutes);

// A line as a chart draws it: the points, its hover text, its class in the
// page's style ("storm", "representative", "median", "local", "g0".."g9").
struct ChartTrace {
  const ChartLine* line = nullptr;
  std::string name;
  std::string_view style;
};

// Where a chart's values fall: the plotting area in pixels and the span of
// time and value it shows. Also written on the chart (data-frame), so that
// a reader of the page can turn points back into values.
struct ChartFrame {
  static constexpr double width = 400.0;
  static constexpr double height = 230.0;
  static constexpr double left = 60.0;
  static constexpr double top = 10.0;
  static constexpr double plot_width = k_chart_columns;
  static constexpr double plot_height = 180.0;
  double first_minutes = 0.0;
  double last_minutes = 1.0;
  double low = 0.0;
  double high = 1.0;
  double time_step = 10.0;  // between time ticks, in the axis' unit
  double value_step = 0.25;
  bool hours = false;
  double y(double value) const;
};

// The frame of the traces: time from the first point to the last, values
// from zero (or below, where some are) to the largest, in round steps.
ChartFrame chart_frame(const std::vector<ChartTrace>& traces);

// The chart as an <svg> element: rules and round ticks, the time axis in
// minutes or hours, the value axis titled `value_title`, then each trace
// thinned to `columns` equal columns of the plotting area, as a path with a
// <title> of its name, in the order given (the last on top). The paths are
// in a group scaled by one half: their data is in whole half-pixels, the
// first point absolute, the others relative moves (`l`).
void draw_hydrograph_chart(std::string& out, const std::vector<ChartTrace>& traces,
                           std::string_view value_title, int columns = k_chart_columns);

// 1, 2 or 5 times a power of ten, at least `rough`.
double round_step(double rough);

// The style the charts need, for a page's style sheet.
std::string_view chart_style();

}  // namespace flowpack
