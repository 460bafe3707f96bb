#pragma once
// The drawing and the text of the critical duration pages (study_page.h
// lays them out): one self-contained HTML file (inline SVG, no script, no
// outside file or font), written as well-formed XML, so that any XML tool
// can read it too.

#include <string>
#include <string_view>
#include <vector>

#include "analysis/critical_duration.h"

namespace flowpack {

// The box plots of one location as an inline SVG drawing, one box per
// duration of `durations` (the group's, ascending); `units` labels the
// peak axis.
void draw_box_plot(std::string& out, const LocationCritical& row,
                   const std::vector<double>& durations, std::string_view units);

// 1, 2 or 5 times a power of ten, at least `rough`: the step between the
// ticks of an axis.
double nice_step(double rough);

// A tick's value with as many decimals as its step needs.
std::string tick_text(double value, double step);

// The page's style sheet, which the study page builds on.
std::string_view page_style();

// Text for an HTML text node or attribute: markup characters escaped, a name
// that is not UTF-8 read as Windows-1252, control characters replaced.
std::string html_text(std::string_view text);

// How the page labels a duration: "30 min", "1.5 h".
std::string duration_label(double minutes);

}  // namespace flowpack
