#pragma once
// The hydrograph charts of the critical duration pages: on a group's page,
// beside each location's box plot, every storm of the critical duration's
// ensemble, its representative storm in a strong colour and the storm of
// the median-ranked peak marked where it is another; the other durations'
// ensembles below, shown by the page's switch. On the study page, per
// location, each group's representative storm.

#include <string>
#include <string_view>
#include <vector>

#include "analysis/study_table.h"
#include "store/result_table.h"

namespace flowpack {

// The charts of location `key` (its name as a key: same_text_key) in the
// group; nothing where the run kept no hydrographs.
void draw_ensemble_charts(std::string& out, const StudyGroup& group,
                          const LocationCritical& result, const std::string& key,
                          std::string_view value_title);

// Whether any storm of the group, or of the groups, has a hydrograph to draw.
bool has_hydrographs(const StudyGroup& group);
bool has_hydrographs(const std::vector<StudyGroup>& groups);

// The switch that shows the other durations' ensembles: a checkbox that
// needs no script, placed before the sections it shows them in.
std::string_view ensemble_switch();

// One chart of the representative storm of each group of `order` at
// location `k` named `id`; false, writing nothing, when none has one.
bool draw_representative_chart(std::string& out, const std::vector<StudyGroup>& groups,
                               const std::vector<std::size_t>& order, std::size_t k,
                               const std::string& id, std::string_view value_title);

// The hydrographs of the group's representative storms as a table: "Time
// (min)", then per location its representative storm's values, each at the
// times its line keeps (blank at the others'). Locations without a line are
// left out.
ResultTable representative_hydrograph_rows(const std::vector<std::string>& ids,
                                           const StudyGroup& group, std::string_view units);

// The style of the charts and the switch.
std::string ensemble_style();

}  // namespace flowpack
