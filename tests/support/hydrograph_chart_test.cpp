#include "support/hydrograph_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace flowpack {
namespace {

struct ThinCase {
  std::vector<float> values;     // at minutes 0, 1, 2, ... over [0, 9] in 3 columns
  std::vector<float> kept;       // the values kept, in time order
  std::vector<float> kept_at;    // their minutes
};

TEST(ColumnThinner, KeepsEachColumnsSmallestAndLargestInTimeOrder) {
  const ThinCase cases[] = {
      // Columns [0,3), [3,6), [6,9]: a peak and a trough inside each.
      {{1, 5, 2, 0, 7, 3, 4, 4, 9, 1}, {1, 5, 0, 7, 9, 1}, {0, 1, 3, 4, 8, 9}},
      // A flat column keeps one point; the first of equal values stays.
      {{2, 2, 2, 3, 3, 1}, {2, 3, 1}, {0, 3, 5}},
      // Values that are not numbers are left out.
      {{NAN, 4, NAN, NAN}, {4}, {1}},
  };
  for (const ThinCase& c : cases) {
    ColumnThinner thinner(0.0, 9.0, 3);
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      thinner.add(static_cast<float>(i), c.values[i]);
    }
    const ChartLine line = thinner.finish();
    EXPECT_EQ(line.values, c.kept);
    EXPECT_EQ(line.minutes, c.kept_at);
  }
}

// The points of the chart's first line of a style, in the half-pixels they
// are written in, and its frame.
struct DrawnPoints {
  std::vector<std::pair<long, long>> points;
  double first = 0, last = 0, low = 0, high = 0;
};

// Reads a line's path data back: "M" and the first point, then "l" and
// relative moves, numbers parted by a blank or by their sign.
DrawnPoints read_back(const std::string& svg, const std::string& style) {
  DrawnPoints drawn;
  const std::size_t frame = svg.find("data-frame=\"");
  std::istringstream(svg.substr(frame + 12)) >> drawn.first >> drawn.last >> drawn.low >>
      drawn.high;
  EXPECT_NE(svg.find("<g transform=\"scale(.5)\">"), std::string::npos);
  const std::size_t at = svg.find("d=\"", svg.find("class=\"" + style + "\" d=")) + 3;
  const std::string data = svg.substr(at, svg.find('"', at) - at);
  EXPECT_EQ(data[0], 'M');
  const std::size_t relative = data.find('l');
  std::vector<long> numbers;
  std::size_t first_relative = 0;
  for (std::size_t i = 1; i < data.size();) {
    if (i == relative) {
      first_relative = numbers.size();
      ++i;
      continue;
    }
    if (data[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t used = 0;
    numbers.push_back(std::stol(data.substr(i), &used));
    i += used;
  }
  if (relative == std::string::npos) {
    first_relative = numbers.size();
  }
  EXPECT_EQ(first_relative, 2u);
  long x = 0, y = 0;
  for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
    x = i < first_relative ? numbers[i] : x + numbers[i];
    y = i < first_relative ? numbers[i + 1] : y + numbers[i + 1];
    drawn.points.emplace_back(x, y);
  }
  return drawn;
}

// A value's height in the chart, in the whole half-pixels a line is drawn in.
long half_pixels(const ChartFrame& frame, double value) {
  return std::lround(2.0 * frame.y(value));
}

// The column of the chart's `columns` a point drawn at x half-pixels is in.
int column_of_x(long x, int columns) {
  return static_cast<int>(std::floor((x / 2.0 - ChartFrame::left) / (ChartFrame::plot_width / columns)));
}

// A long series, with a one-step spike and a one-step dip that a plain
// sample would miss, drawn; its points read back must give, column by
// column, exactly the series' smallest and largest value there, and never
// more than two points.
void expect_columns_kept(const std::vector<float>& minutes, const std::vector<float>& values,
                         const ChartLine& line, int chart_columns) {
  std::string svg;
  draw_hydrograph_chart(svg, {{&line, "this", "representative"}}, "Flow (m3/s)", chart_columns);
  const DrawnPoints drawn = read_back(svg, "representative");
  ChartFrame frame;
  frame.low = drawn.low;
  frame.high = drawn.high;
  ColumnThinner columns(drawn.first, drawn.last, chart_columns);
  std::map<int, std::pair<float, float>> expected;  // column: smallest, largest
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int c = columns.column_of(minutes[i]);
    auto [at, added] = expected.try_emplace(c, values[i], values[i]);
    at->second.first = std::min(at->second.first, values[i]);
    at->second.second = std::max(at->second.second, values[i]);
  }
  std::map<int, std::vector<long>> seen;
  for (const auto& [x, y] : drawn.points) {
    seen[column_of_x(x, chart_columns)].push_back(y);
  }
  ASSERT_EQ(seen.size(), expected.size());
  for (const auto& [c, range] : expected) {
    const std::vector<long>& ys = seen[c];
    EXPECT_LE(ys.size(), 2u) << "column " << c;
    EXPECT_NE(std::find(ys.begin(), ys.end(), half_pixels(frame, range.first)), ys.end())
        << "smallest of column " << c;
    EXPECT_NE(std::find(ys.begin(), ys.end(), half_pixels(frame, range.second)), ys.end())
        << "largest of column " << c << ": " << half_pixels(frame, range.second) << " among "
        << ys.front() << " " << ys.back();
  }
}

// Drawn on the chart's pixel columns, and on the fewer columns of a chart
// shown as context (the hidden ensembles of the other durations).
TEST(HydrographChart, PointsReadBackKeepEveryColumnsSmallestAndLargest) {
  std::vector<float> minutes;
  std::vector<float> values;
  for (int i = 0; i < 20000; ++i) {
    minutes.push_back(static_cast<float>(i) * 0.5f);
    values.push_back(50.0f + 40.0f * std::sin(static_cast<float>(i) / 900.0f) +
                     3.0f * std::sin(static_cast<float>(i) * 1.7f));
  }
  values[7777] = 250.0f;  // a one-step spike
  values[12345] = -30.0f;  // a one-step dip
  ColumnThinner whole(minutes.front(), minutes.back(), k_chart_columns);
  for (std::size_t i = 0; i < values.size(); ++i) {
    whole.add(minutes[i], values[i]);
  }
  const ChartLine line = whole.finish();
  EXPECT_LE(line.values.size(), 2u * k_chart_columns);
  for (int columns : {k_chart_columns, k_context_columns}) {
    SCOPED_TRACE(columns);
    expect_columns_kept(minutes, values, line, columns);
  }
}

// A storm kept over its own span, then drawn in a chart beside a longer
// one, is thinned again to the chart's coarser columns: still at most two
// points a column, and its largest and smallest value still drawn.
TEST(HydrographChart, ALineKeptOverAShorterSpanKeepsItsPeakAndTrough) {
  ColumnThinner kept(0.0, 6000.0, k_chart_columns);
  for (int i = 0; i <= 6000; ++i) {
    const float value = i == 4321 ? 500.0f : i == 987 ? -5.0f : static_cast<float>((i * 7919) % 1000) / 10.0f;
    kept.add(static_cast<float>(i), value);
  }
  const ChartLine line = kept.finish();
  ChartLine longer{{0.0f, 9000.0f}, {0.0f, 0.0f}};
  longer.last_minutes = 9000.0;
  for (int columns : {k_chart_columns, k_context_columns}) {
    SCOPED_TRACE(columns);
    std::string svg;
    draw_hydrograph_chart(svg, {{&longer, "longer", "storm"}, {&line, "this", "representative"}},
                          "Flow", columns);
    const DrawnPoints drawn = read_back(svg, "representative");
    EXPECT_EQ(drawn.last, 9000.0);
    ChartFrame frame;
    frame.low = drawn.low;
    frame.high = drawn.high;
    std::map<int, int> per_column;
    std::set<long> ys;
    for (const auto& [x, y] : drawn.points) {
      ++per_column[column_of_x(x, columns)];
      ys.insert(y);
    }
    EXPECT_LE(per_column.size(), static_cast<std::size_t>(columns));
    for (const auto& [column, count] : per_column) {
      EXPECT_LE(count, 2) << "column " << column;
    }
    EXPECT_TRUE(ys.count(half_pixels(frame, 500.0)));
    EXPECT_TRUE(ys.count(half_pixels(frame, -5.0)));
  }
}

TEST(HydrographChart, TimeAxisTurnsToHoursAndTicksRound) {
  const ChartLine day{{0.0f, 1440.0f}, {0.0f, 12.0f}};
  std::string svg;
  draw_hydrograph_chart(svg, {{&day, "a", "storm"}}, "Flow");
  EXPECT_NE(svg.find(">Time (h)<"), std::string::npos);
  EXPECT_NE(svg.find(">6<"), std::string::npos);
  EXPECT_NE(svg.find(">24<"), std::string::npos);
  const ChartLine hour{{0.0f, 90.0f}, {0.0f, 12.0f}};
  svg.clear();
  draw_hydrograph_chart(svg, {{&hour, "a", "storm"}}, "Flow");
  EXPECT_NE(svg.find(">Time (min)<"), std::string::npos);
  EXPECT_NE(svg.find(">15<"), std::string::npos);
}

// The pixel formatter writes its own digits; its text must be to_chars' to
// a tenth (the exact value rounded, ties to even) for every coordinate, next
// to ties, negative, huge and not finite alike.
TEST(HydrographChart, PixelsAreWrittenAsToCharsWritesThem) {
  std::vector<double> values = {0.0, -0.0, 0.05, 0.15, 0.25, 0.35, 2.45, -0.04, -0.05, -0.25,
                                10.0 / 3.0, 189.99999999, 230.05, 1e9, 1e12, -1e12,
                                99999999.95, 4294967295.5, 1e-300};
  std::mt19937_64 random(32);
  std::uniform_real_distribution<double> pixels(-50.0, 500.0);
  for (int i = 0; i < 200000; ++i) {
    values.push_back(pixels(random));
    // Next to a tie of tenths, above and below it.
    const double tie = (std::floor(pixels(random) * 10.0) + 0.5) / 10.0;
    values.push_back(std::nextafter(tie, 0.0));
    values.push_back(tie);
    values.push_back(std::nextafter(tie, 1e9));
  }
  for (double value : values) {
    char buffer[400];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, 1);
    ASSERT_EQ(px(value), std::string(buffer, end)) << value;
  }
  EXPECT_EQ(px(std::numeric_limits<double>::infinity()), "0.0");
  EXPECT_EQ(px(std::numeric_limits<double>::quiet_NaN()), "0.0");
}

}  // namespace
}  // namespace flowpack
