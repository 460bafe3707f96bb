#pragma once
// XP-RAFTS results (.loc local, .tot total hydrographs). A storm header of
// four free-format numbers (storm number, number of catchments, number of
// time increments n, increment dt; it may run on over several lines), then
// per catchment a name line (the name in columns 11-110) and its n flows,
// five to a line, in fixed fields of 20, 16 or 12 characters:
//
//          1         2        12       5.0
//   SUB    1 Upper Creek
//          0.000       1.250       4.500      12.750      20.000
//         16.500      11.000       7.250       4.000       2.000
//          1.000       0.250
//
// Flow j is at time j × dt (the first at dt, not 0). The field width is
// judged per catchment from the length of its first value line: over 80
// characters 20, over 60 16, else 12. A multi-storm file holds storm after
// storm, numbered 1, 2, ... in file order; each storm then ends after its
// catchments' lines, which is how the storms are found without reading them.

#include <cstdint>
#include <vector>

#include "readers/reader.h"

namespace flowpack {

// One storm: the whole file, or with a multi-storm run storm run.storm,
// which ends at the storm's last line (run.extent).
void read_rafts(ReaderRun& run);

// The storms of a multi-storm file, storm k at k-1, each with its header
// and last line; read from the top, jumping from header to header.
std::vector<StormExtent> rafts_storm_extents(LineReader& lines);  // was raftsstorminfo

// The storm list of a multi-storm run, with its count on the console; the
// storms' event names come from the run's event file.
std::vector<StormExtent> list_rafts_storms(LineReader& lines, std::string_view input_name,
                                           HydrographStore& store, MessageSink& messages);
// Each storm's header, as progress lines.
void report_rafts_storms(const std::vector<StormExtent>& storms, MessageSink& messages);

// The width of a catchment's value fields, from its first value line.
int rafts_field_width(std::string_view first_value_line);

}  // namespace flowpack
