/*
 * Keeps each storm's thinned hydrographs when options.page or options.crit is set, and writes a
 * file's page as HTML through an output unit. The same kept storms serve both purposes.
 * hydrographs_for_critical takes its own copy, drops the local series and orders the locations by
 * key.
 */
#include "driver/storm_hydrographs.h"

#include <algorithm>

#include "support/output_file.h"
#include "support/units.h"
#include "writers/output_formats.h"

namespace flowpack {

bool keeps_hydrographs(const RunOptions& options) {
  return options.page || options.crit;
}

void keep_storm_hydrographs(const HydrographStore& store, const RunOptions& options,
                            std::string storm, std::vector<PageStorm>& kept) {
  kept.push_back(PageStorm{std::move(storm),
                           thinned_series(store, output_kind(options.output_format).common_axis,
                                          options.page)});
}

std::vector<PageStorm> hydrographs_for_critical(std::vector<PageStorm> kept) {
  for (PageStorm& storm : kept) {
    for (LocationLine& line : storm.lines) {
      line.local = {};
    }
    // stable_sort keeps locations with equal keys in the order the page had them.
    std::stable_sort(storm.lines.begin(), storm.lines.end(),
                     [](const LocationLine& a, const LocationLine& b) { return a.key < b.key; });
  }
  return kept;
}

std::string page_output_name(const std::string& matched) {
  return matched + ".html";
}

void write_file_page(const std::string& name, const std::string& input_name,
                     const HydrographStore& store, const std::vector<PageStorm>& storms) {
  // The OutputFile lives in its own block so it is destroyed before close_unit closes the unit
  // behind its stream.
  int unit = open_unit(FileRole::output, name);
  {
    OutputFile out(unit_stream(unit));
    out.text(hydrograph_page(PageText{input_name, value_axis_title(store)}, storms));
  }
  close_unit(unit);
}

}  // namespace flowpack
