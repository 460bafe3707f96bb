#pragma once
// The variables a SWMM 5 results file records, by the names -var takes:
// each kind's own (depth, flow, runoff, ...), the pollutants by the names the
// file gives them, and their units. A run names its outputs and refuses
// -crit from the switches alone, before any file is read; which names a file
// actually holds is known once its layout is read.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "readers/binary/swmm5_out.h"
#include "store/run_options.h"

namespace flowpack {

enum class SwmmUnit {
  flow,           // the file's flow units
  length,         // m or ft
  rate,           // mm/h or in/h
  daily_rate,     // mm/day or in/day
  snow_depth,     // mm or in
  volume,         // m3 or ft3
  velocity,       // m/s or ft/s
  fraction,       // a fraction, no unit
  temperature,    // deg C or deg F
  concentration,  // the pollutant's concentration units
};

struct SwmmVariable {
  std::string_view name;  // as -var takes it
  std::int32_t code;      // in the file's list of the kind's variables
  SwmmUnit unit;
  std::string_view what;  // as the console says it
};

// The variables of each kind other than pollutants, in the order of their codes.
std::span<const SwmmVariable> swmm_variables(SwmmKind kind);

SwmmKind swmm_kind(SwmmObjectKind objects);
// "subcatchment", "node", "link", "system".
std::string_view swmm_kind_word(SwmmKind kind);
// The name of what the objects give without -var; empty for the system,
// which then gives every variable.
std::string_view swmm_default_variable(SwmmKind kind);

// True when the objects' variable `name` (empty: the default) is a flow;
// a pollutant or a name not known is not.
bool swmm_gives_flow(SwmmObjectKind objects, std::string_view name);

// What the outputs of a SWMM 5 run carry in their names, so that no two
// kinds or variables of one file write the same file: empty for node total
// inflow, which keeps the names it always had, otherwise "_" + kind, and
// "_" + variable unless the whole system is read ("_link_flow",
// "_node_tss", "_system").
std::string swmm_output_tag(SwmmObjectKind objects, std::string_view name);

// The heading of a peak summary's column: "Q Peak" for a flow, otherwise
// "Max" and the variable ("Max depth", "Max TSS"; "Max" for the whole
// system), since its values are the series' maxima.
std::string swmm_summary_header(SwmmObjectKind objects, std::string_view name);

// A variable of a file, found by name.
struct SwmmChoice {
  std::int32_t index = -1;  // in the file's list of the kind's variables
  std::string name;         // as the table or the file spells it
  std::string what;         // as the console says it: "total inflow", "TSS"
  std::string unit;         // "m", "m3/s", "mg/L"
  bool flow = false;
};

// The variable `name` (any letter case) of the kind in the file: one of the
// table's, then a pollutant; false when the file does not record it.
bool find_swmm_variable(const SwmmLayout& layout, SwmmKind kind, std::string_view name,
                        SwmmChoice& choice);

// Every name find_swmm_variable takes for the kind in this file.
std::vector<std::string> swmm_names_held(const SwmmLayout& layout, SwmmKind kind);

// The unit of a variable in this file; `pollutant` is the pollutant's
// number for a concentration.
std::string swmm_unit_text(const SwmmLayout& layout, SwmmUnit unit, std::int32_t pollutant = 0);

}  // namespace flowpack
