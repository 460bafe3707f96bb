#pragma once
// The page that shows the critical duration analysis: one self-contained
// HTML file (inline SVG, no script, no outside file or font) with a small box
// plot per location in a grid, each with its row of the table under it.
// Written as well-formed XML, so that any XML tool can read it too.

#include <string>
#include <string_view>
#include <vector>

#include "analysis/critical_duration.h"

namespace flowpack {

// The page of a group of storms; `group` names it in the title (the input
// file or the argument the storms come from).
std::string critical_page(std::string_view group, const std::vector<std::string>& ids,
                          const std::vector<Storm>& storms,
                          const std::vector<LocationCritical>& results);

// The box plots of one location as an inline SVG drawing, one box per
// duration of `durations` (the group's, ascending); `units` labels the
// peak axis.
void draw_box_plot(std::string& out, const LocationCritical& row,
                   const std::vector<double>& durations, std::string_view units);

// The page's style sheet, which the study page builds on.
std::string_view page_style();

// Text for an HTML text node or attribute: markup characters escaped, a name
// that is not UTF-8 read as Windows-1252, control characters replaced.
std::string html_text(std::string_view text);

// How the page labels a duration: "30 min", "1.5 h".
std::string duration_label(double minutes);

}  // namespace flowpack
