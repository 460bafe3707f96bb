#pragma once
// The input kinds: one row each, naming the switch that selects the kind,
// the reader that fills the store, and what the driver must know of its
// outputs and storms. Adding an input kind is a row here and a reader file.

#include <string>
#include <string_view>

#include "flowpack/flowpack.h"

#include "readers/binary/swmm5_input.h"
#include "readers/binary/xp_input.h"
#include "readers/kolva.h"
#include "readers/rafts.h"
#include "readers/reader.h"
#include "readers/rorb.h"
#include "readers/rows.h"
#include "readers/urbs.h"
#include "readers/wbnm.h"
#include "store/run_options.h"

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

// Words an input kind adds to what the run writes, from the run's switches;
// for example the object kind and variable of a SWMM 5 output's name.
using RunWordsFunction = std::string (*)(const ReaderOptions& options);

struct InputKind {
  // The kind, as the switches, the library's callers and the readers name it.
  FileKind file_kind;
  // The switch that selects the kind, without its option character and
  // compared on as many letters as it has; as the usage text shows it; and
  // what the kind's files are, the switch's usage line.
  std::string_view switch_name;
  std::string_view usage_name;
  std::string_view usage_line;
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
  // The time axis comes from -dt and the length of the first series: the
  // file's own times are too coarse to build it from.
  bool axis_from_step_switch = false;
  // Every series starts at the axis' first step and runs to its last.
  bool series_fill_axis = false;
  // False where the series are bound by memory only, not by the tables'
  // limits of values and steps.
  bool within_table_limits = true;
  // Added to each output's name after the input's stem, so that outputs of
  // other selections from the same file never replace them; null for none.
  RunWordsFunction output_tag = nullptr;
  // The heading of the summary's column of peaks; null for "Q Peak".
  RunWordsFunction peak_heading = nullptr;
};

// Every input kind, in the order the usage lists them. The command line
// takes its input switches from these rows.
inline constexpr InputKind k_input_kinds[] = {
    {.file_kind = FileKind::kolva,
     .switch_name = "kolva",
     .usage_name = "-kolva",
     .usage_line = "KOLVA fixed field formatted files.",
     .read = read_kolva},
    {.file_kind = FileKind::rafts,
     .switch_name = "rafts",
     .usage_name = "-rafts",
     .usage_line = "XP-RAFTS .loc or .tot files.",
     .read = read_rafts,
     .storms = {.list = list_rafts_storms,
                .names_from_event_file = true,
                .report = report_rafts_storms}},
    {.file_kind = FileKind::rorb,
     .switch_name = "rorb",
     .usage_name = "-rorb",
     .usage_line = "RORB .out files (-dt argument must also be specified).",
     .read = read_rorb,
     .axis_from_step_switch = true,
     .series_fill_axis = true},
    {.file_kind = FileKind::rows,
     .switch_name = "row",
     .usage_name = "-rows",
     .usage_line = "Data blocks in one or more rows (no time data exists).",
     .read = read_rows,
     .peak_summary = false},
    {.file_kind = FileKind::urbs,
     .switch_name = "urbs",
     .usage_name = "-urbs",
     .usage_line = "URBS .q files.",
     .read = read_urbs,
     .series_fill_axis = true},
    {.file_kind = FileKind::wbnm,
     .switch_name = "wbnm",
     .usage_name = "-wbnm",
     .usage_line = "WBNM _Meta.out file (DEFAULT INPUT FORMAT).",
     .read = read_wbnm,
     .total_and_local = true,
     .storms = {.list = list_wbnm_storms}},
    {.file_kind = FileKind::xp,
     .switch_name = "xp",
     .usage_name = "-xp",
     .usage_line = "XP .int or .ext results files.",
     .read = read_xp,
     .line_input = false},
    {.file_kind = FileKind::swmm,
     .switch_name = "swmm",
     .usage_name = "-swmm",
     .usage_line = "SWMM 5 .out results files: node total inflows.",
     .read = read_swmm,
     .line_input = false,
     .within_table_limits = false,
     .output_tag = swmm_run_output_tag,
     .peak_heading = swmm_run_peak_heading},
};

// The row of the input kind.
const InputKind& input_kind(FileKind kind);

// Whether the kind builds its axis from a step the caller gives (-dt) and
// none usable was given: the one check of it, for the command line and the
// library alike.
bool step_missing(const InputKind& kind, float step_minutes);

// The switches of every input kind but this one, as a message offers them:
// "-kolva, -rafts, ..., -xp or -swmm".
std::string other_kind_switches(const InputKind& kind);

}  // namespace flowpack
