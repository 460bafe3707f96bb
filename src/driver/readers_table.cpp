/*
 * Holds one row per input kind and finds a format's row by a linear search. Rows left short take
 * InputKind's defaults: line input, one output per storm, no storm list and a peak summary. Rafts
 * and wbnm have storm lists. Rafts takes its event names from the event file and reports its
 * storms. Wbnm names its storms from its list and writes total and local outputs. The rows kind
 * writes no peak summary, and the xp and swmm readers open their files themselves.
 */
#include "driver/readers_table.h"

#include "readers/kolva.h"
#include "readers/rafts.h"
#include "readers/rorb.h"
#include "readers/rows.h"
#include "readers/urbs.h"
#include "readers/wbnm.h"
#include "xpint/swmm5_input.h"
#include "xpint/xp_input.h"

namespace flowpack {

namespace {

// In the order the usage lists them; `reads` is the usage's description.
constexpr InputKind k_input_kinds[] = {
    {InputFormat::kolva, "kolva", "KOLVA fixed field formatted files.", read_kolva},
    {InputFormat::rafts,
     "rafts",
     "XP-RAFTS .loc or .tot files.",
     read_rafts,
     true,
     false,
     {list_rafts_storms, true, report_rafts_storms}},
    {InputFormat::rorb, "rorb", "RORB .out files (-dt argument must also be specified).",
     read_rorb},
    {InputFormat::rows,
     "rows",
     "Data blocks in one or more rows (no time data exists).",
     read_rows,
     true,
     false,
     {},
     false},
    {InputFormat::urbs, "urbs", "URBS .q files.", read_urbs},
    {InputFormat::wbnm,
     "wbnm",
     "WBNM _Meta.out file (DEFAULT INPUT FORMAT).",
     read_wbnm,
     true,
     true,
     {list_wbnm_storms, false, nullptr}},
    {InputFormat::xp, "xp", "XP .int or .ext results files.", read_xp, false},
    {InputFormat::swmm, "swmm", "SWMM 5 .out results files: node total inflows.", read_swmm, false},
};

}  // namespace

const InputKind& input_kind(InputFormat format) {
  for (const auto& kind : k_input_kinds) {
    if (kind.format == format) {
      return kind;
    }
  }
  // Not reached: every format has a row.
  return k_input_kinds[0];
}

}  // namespace flowpack
