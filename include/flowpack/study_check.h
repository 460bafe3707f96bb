#pragma once
// The checks of a flood study's storms and groups, as the program warns of
// them and the library hands them to its callers.

#include <string>

namespace flowpack {

// What a study check is about.
enum class StudyCheckKind {
  no_duration,      // a storm's name gives no duration
  two_durations,    // a storm's name gives two different ones
  source_left_out,  // the storms of source (files of one argument, or a multi-storm file) with such a storm
  uneven_ensemble,  // a duration with another count of storms than the rest
  pattern_twice,    // a duration and pattern run twice
  missing_peaks,    // a storm without a peak where its group has one
  single_storms,    // one storm per duration where other groups have ensembles
  duration_edge,    // critical at the shortest, longest or only duration run
  falling_figure,   // a critical figure that falls as the AEP gets rarer
  no_aep,           // in a study, a group whose names give no AEP
  lost_storms,      // a group lacks storms whose files could not be converted
};

// A check the study failed, in the words of the program's WARNING (without
// "WARNING - ").
struct StudyCheck {
  StudyCheckKind kind = StudyCheckKind::no_duration;
  std::string message;
  std::string group;  // the group it is about; "" for a storm
};

}  // namespace flowpack
