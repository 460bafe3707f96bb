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

// Every group's checks in turn (`parts`: each group's storms' name parts).
void add_group_checks(StudyAnalysis& analysis, const std::vector<std::string>& ids,
                      const std::vector<std::vector<StormName>>& parts);

// The groups that lack storms whose files could not be converted, and lost
// storms that no group holds.
void add_lost_storms(StudyAnalysis& analysis, const StudyInput& input);

// The checks over two groups or more: a critical figure that falls as the
// AEP gets rarer, and a group without an AEP.
void add_study_checks(StudyAnalysis& analysis, const std::vector<std::string>& ids,
                      Statistic statistic);

}  // namespace flowpack
