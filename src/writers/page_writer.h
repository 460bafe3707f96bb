#pragma once
// The page of a converted file's hydrographs (-page): one self-contained
// HTML file beside the file's outputs, opening with a table of every
// location's peak and time of peak, then a chart per location (total and
// local flows where the input gives both; every storm of a multi-storm
// file overlaid). Lines are thinned to the chart's pixel columns as each
// storm is written, so the page of a file of any size stays small.

#include <string>
#include <vector>

#include "store/hydrograph_store.h"
#include "support/hydrograph_chart.h"

namespace flowpack {

// Every series of the output just written, thinned to the chart's columns,
// on the times the output wrote them (`common_axis`: the axis; else each
// series' own). The local flows only `with_local`: only the file's own page
// draws them.
std::vector<LocationLine> thinned_series(const HydrographStore& store, bool common_axis,
                                         bool with_local);

// A storm of the page: its name (empty for a file of one storm) and lines.
struct PageStorm {
  std::string name;
  std::vector<LocationLine> lines;
};

struct PageText {
  std::string title;        // the input file's name
  std::string value_title;  // the value axis: "Flow (m3/s)", "Node depth (m)"
};

// The title of the value axis: what the series hold where the input says,
// else flows in the units it states.
std::string value_axis_title(const HydrographStore& store);

// The page's whole text.
std::string hydrograph_page(const PageText& text, const std::vector<PageStorm>& storms);

}  // namespace flowpack
