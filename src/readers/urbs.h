#pragma once
// URBS result files (.q). A parameter line gives the number of locations
// and of values, a rule line of hyphens stands above the line of names
// (9-character fields), an optional line of types ("Calc" calculated,
// "Recd" recorded) follows, then one row per time step:
//
//   DATA PARAMETERS : Locations =  2  Values =    3
//   -----------------------------------------------
//                      Outlet   Dam_In
//                      Calc     Recd
//        0.000          0.000    1.200
//
// Without -date a row is the time in hours and one flow per hydrograph, in
// free format, and may run on over following lines; the names are taken
// from the line's first non-blank character. With -date every row starts
// with a 25-character date text («Mon Jan 01 2001 09:00») and the flows
// (and the names) start at column 26; times are counted from the first
// row's date. When the type line counts more hydrographs than locations,
// the recorded ones are added and named «name - Recd».

#include <cstdint>
#include <string_view>

#include "readers/reader.h"

namespace flowpack {

void read_urbs(ReaderRun& run);

// The counts of the "DATA PARAMETERS :" line; -1 where a marker is missing.
struct UrbsParameters {
  std::int32_t locations = -1;
  std::int32_t values = -1;
  bool readable = true;  // false: the text after a marker holds no integer
};
UrbsParameters urbs_parameters(std::string_view line);

// Hours since 1900-01-01 00:00 of a 25-character URBS date text: month name
// in columns 5-7, day 9-10, year 12-15, hour 17-18, minute 20-21. Ends the
// run on a text it cannot read, at the line `lines` read last where given.
double urbs_date_hours(std::string_view datestr, const LineReader* lines = nullptr);

}  // namespace flowpack
