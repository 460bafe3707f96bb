#pragma once
// The input kinds: one row each, naming the switch that selects the kind,
// the reader that fills the store, and what the driver must know of its
// outputs and storms. Adding an input kind is a row here and a reader file.

#include <string>
#include <string_view>

#include "readers/kolva.h"
#include "readers/rafts.h"
#include "readers/reader.h"
#include "readers/rorb.h"
#include "readers/rows.h"
#include "readers/urbs.h"
#include "readers/wbnm.h"
#include "store/run_options.h"
#include "xpint/swmm5_input.h"
#include "xpint/xp_input.h"

namespace flowpack {

// How a multi-storm run finds a file's storms; an input kind without a storm
// list holds one storm per file.
struct StormHooks {
  StormListFunction list = nullptr;
  // The event names come from the run's event file, one per storm, rather
  // than from the storm list.
  bool names_from_event_file = false;
  StormReportFunction report = nullptr;  // after the events are named; may be null
};

struct InputKind {
  InputFormat format;
  // The switch that selects the kind, without its option character and
  // compared on as many letters as it has; as the usage text shows it; and
  // what the kind's files are, the switch's usage line.
  std::string_view switch_name;
  std::string_view shown;
  std::string_view reads;
  ReaderFunction read;
  // False: the reader opens its (binary) file by path itself; true: the
  // driver opens the file and hands the reader its lines.
  bool line_input = true;
  // Two outputs per storm, one of total and one of local flows. They were
  // only ever .ts1, so selecting the kind also selects .ts1 (a later -csv
  // still applies).
  bool total_and_local = false;
  StormHooks storms = {};
  // Each input argument gets a summary of its files' peaks; false where the
  // series are not hydrographs and carry no peaks.
  bool peak_summary = true;
};

// Every input kind, in the order the usage lists them. The command line
// takes its input switches from these rows.
inline constexpr InputKind k_input_kinds[] = {
    {InputFormat::kolva, "kolva", "-kolva", "KOLVA fixed field formatted files.", read_kolva},
    {InputFormat::rafts,
     "rafts",
     "-rafts",
     "XP-RAFTS .loc or .tot files.",
     read_rafts,
     true,
     false,
     {list_rafts_storms, true, report_rafts_storms}},
    {InputFormat::rorb, "rorb", "-rorb", "RORB .out files (-dt argument must also be specified).",
     read_rorb},
    {InputFormat::rows,
     "row",
     "-rows",
     "Data blocks in one or more rows (no time data exists).",
     read_rows,
     true,
     false,
     {},
     false},
    {InputFormat::urbs, "urbs", "-urbs", "URBS .q files.", read_urbs},
    {InputFormat::wbnm,
     "wbnm",
     "-wbnm",
     "WBNM _Meta.out file (DEFAULT INPUT FORMAT).",
     read_wbnm,
     true,
     true,
     {list_wbnm_storms, false, nullptr}},
    {InputFormat::xp, "xp", "-xp", "XP .int or .ext results files.", read_xp, false},
    {InputFormat::swmm, "swmm", "-swmm", "SWMM 5 .out results files: node total inflows.",
     read_swmm, false},
};

// The row of the input kind.
const InputKind& input_kind(InputFormat format);

// The switches of every input kind but this one, as a message offers them:
// "-kolva, -rafts, ..., -xp or -swmm".
std::string other_kind_switches(const InputKind& kind);

}  // namespace flowpack
