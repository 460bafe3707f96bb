#pragma once
// The study page: every group of a flood study on one self-contained page
// (inline SVG, no script, well-formed XML). A list of the groups, per
// location a chart of the critical figure against AEP, the figures that fall
// as the AEP gets rarer, then a section per group: an overview table linking
// to each location's card, the storms to run with their files, and the cards
// with their box plots and every duration's figures. A group's own page is
// the same page over that group alone.

#include <string>
#include <string_view>
#include <vector>

#include "analysis/study_table.h"

namespace flowpack {

struct StudyFiles {
  std::string title;                     // "Flood study: " and the storms' folder
  std::vector<std::string> table_names;  // each group's table, in group order
  std::string units;                     // of the peaks, where the inputs state them
  Statistic statistic = Statistic::median;
  // The study's other files beside the page, linked from it (the study
  // table, the peaks, the workbook); none on a group's own page.
  std::vector<std::string> beside;
};

// The study page of `groups`; over one group, that group's own page, which
// also names the locations without a peak and lists the storms.
std::string study_page(const std::vector<std::string>& ids, const std::vector<StudyGroup>& groups,
                       const StudyFiles& files);

// A percent in the page's words: "1%", "0.5%", "39.35%".
std::string percent_label(double percent);

}  // namespace flowpack
