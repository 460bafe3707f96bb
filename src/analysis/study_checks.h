#pragma once
// The checks of a study's groups once they are formed, each failed one a
// record with the words the program warns it in: ensembles that do not add
// up, a group of single storms among ensembles, a critical duration at the
// edge of those run; over two groups or more, a critical figure that falls
// as the AEP gets rarer and a group without an AEP.

#include <string>
#include <vector>

#include "analysis/storm_name.h"
#include "analysis/study.h"

namespace flowpack {

// Every group's checks in turn (`parts`: each group's storms' name parts),
// then those of the study as a whole.
void add_group_checks(StudyAnalysis& analysis, const std::vector<std::string>& ids,
                      const std::vector<std::vector<StormName>>& parts, Statistic statistic);

}  // namespace flowpack
