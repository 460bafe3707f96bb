#pragma once
// The time steps of an XP-SWMM interface or external file, which follow its
// header (xp_layout.h), and the flow series taken from them. REAL is REAL8
// in layouts 1 and 3 and REAL4 otherwise. A step comes in one of two forms:
//
//   whole-step  one record: JULIANDAY INTEGER, TIMESEC REAL, DELTASEC (REAL8
//               in layouts 1-4, REAL4 in layout 5), then the flow of every
//               node, REAL each; layouts 3 and 4 pass over anything the
//               record holds after the flows (pollutant values)
//   per-value   a record JULIANDAY INTEGER, TIMESEC REAL, DELTASEC REAL, then
//               for each node a record with its flow followed by NPOLLUT
//               records with one pollutant value each
//
// In layout 5 every one of these records follows two 4-byte markers.
// JULIANDAY is year × 1000 + day of the year, with a four- or two-digit
// year; TIMESEC is the time of day in seconds; DELTASEC is not used.
// A file whose LAYOUTVALUE is above 0 has whole-step records. A "rafts" file
// has whole-step records until one with |JULIANDAY| ≥ 100000000, and
// per-value records from the next step on. Every other file has per-value
// records.
//
// The steps are read in one pass. It ends at the first step that cannot be
// read completely, and at the first step 10 000 000 seconds (about 116 days)
// or more away from the step before it, which is how bytes after the last
// real step that happen to decode as a step are told apart. Pollutant values
// are passed over; only the flows are handed out.

#include <cstdint>
#include <string>
#include <vector>

#include "readers/binary/xp_layout.h"

namespace flowpack {

enum class StepLayout { whole_step, per_value };

// The form of the next step; `raftsswitch` is set once a "rafts" file has
// given a whole-step record with |JULIANDAY| ≥ 100000000.
StepLayout xp_step_layout(const XpHeader& header, bool raftsswitch);

// Calendar of the step dates. A year below 100 is a leap year whenever it
// is divisible by 4 (0 and negative years included); from 100 on the
// Gregorian rule holds.
bool xp_is_leap_year(std::int32_t year);
// Days from the start of year 1 to the date (day 1 of year 1 is 1).
std::int64_t xp_day_number(std::int32_t julianday);
// Seconds from the first date and time of day to the second, in single
// precision, the days counted year by year.
float xp_seconds_between(std::int32_t julianday1, double seconds1, std::int32_t julianday2,
                         double seconds2);

// Whether a file's steps and nodes fit what the caller holds.
enum class XpCapacity { fits, too_many_steps, too_many_nodes };

struct XpSeriesRead {
  XpCapacity capacity = XpCapacity::fits;
  std::int32_t ntime = 0;         // steps handed out; 0 when they do not fit
  std::int32_t series_count = 0;  // the file's node count
  XpHeader header;                // with the node names
  // Time of each step in hours from midnight of the first step's day.
  std::vector<float> hours;
  std::int32_t first_julianday = 0;  // the first step's JULIANDAY
  std::vector<std::vector<float>> flows;  // flows[node][step]
};

// Reads every node's flow series from the file. A file that cannot be
// opened or whose header fits no layout gives no steps and no series. More
// steps than `maxtimes` or more nodes than `maxnames` give no steps and say
// which did not fit (series_count is the node count all the same); the
// caller reports it. A file without nodes gives the number of its steps and no
// times. The storage grows with the steps read, sized from the bytes left
// after each, and never holds more than `maxtimes` steps. The file is opened
// and closed here. With `threads` above 1, a file of 8 MB and more whose
// steps all take the bytes of its first is read in ranges of steps on that
// many threads, and taken in order up to the first step the reading in one
// pass would end at; what it gives is the same.
XpSeriesRead read_xp_series(const std::string& path, std::int32_t maxtimes, std::int32_t maxnames,
                            int threads = 1);

}  // namespace flowpack
