#pragma once
// The figure of each duration's ensemble of peaks that the critical duration
// is chosen by, shared by the library's callers and the program's switches.

namespace flowpack {

// The median (of an even count, the mean of the two middle peaks), the
// upper median (of an even count, the upper of the two, a storm that really
// ran; the program's -upper) or the mean (-mean).
enum class Statistic { median, upper_median, mean };

}  // namespace flowpack
