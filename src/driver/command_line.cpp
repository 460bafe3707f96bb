#include "driver/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "store/hydrograph_store.h"
#include "support/console.h"
#include "support/file_search.h"
#include "support/free_format.h"
#include "support/platform.h"
#include "support/text.h"
#include "support/units.h"

namespace flowpack {

namespace {

constexpr std::size_t k_max_argument = 1000;

// Length of the option character the argument starts with, or 0 when it is
// not a switch: '-', '/', the en dash as a Windows-1252 byte or in UTF-8.
std::size_t option_prefix(std::string_view arg) {
  if (arg.empty()) {
    return 0;
  }
  if (arg[0] == '-' || arg[0] == '\x96') {
    return 1;
  }
  if (arg.substr(0, 3) == "\xE2\x80\x93") {
    return 3;
  }
  if (arg[0] == '/') {
    // On POSIX an absolute path starts with '/' too; no switch holds a second
    // one, so "/data/q100.out" stays an input. On Windows it is always a switch.
    if (!k_windows && arg.find('/', 1) != std::string_view::npos) {
      return 0;
    }
    return 1;
  }
  return 0;
}

enum class Switch {
  s0, e0, mr, mw, b, dt, thour, col, csv, ts1, ts2, kolva, rafts, rorb, row, urbs, wbnm, xp,
  dss, date, crit
};

struct SwitchName {
  std::string_view name;
  Switch which;
};

// Tried in this order; the first whose name matches the same number of
// characters after the option character decides.
constexpr std::array<SwitchName, 21> k_switches{{
    {"s0", Switch::s0},       {"e0", Switch::e0},       {"mr", Switch::mr},
    {"mw", Switch::mw},       {"b", Switch::b},         {"dt", Switch::dt},
    {"thour", Switch::thour}, {"col", Switch::col},     {"csv", Switch::csv},
    {"ts1", Switch::ts1},     {"ts2", Switch::ts2},     {"kolva", Switch::kolva},
    {"rafts", Switch::rafts}, {"rorb", Switch::rorb},   {"row", Switch::row},
    {"urbs", Switch::urbs},   {"wbnm", Switch::wbnm},   {"xp", Switch::xp},
    {"dss", Switch::dss},     {"date", Switch::date},
    {"crit", Switch::crit},
}};

// What a newcomer types to ask for help. The whole word after the option
// character must match (any letter case): a prefix such as "-h" would turn
// a mistyped switch into a run that converts nothing and reports success.
constexpr std::array<std::string_view, 4> k_help_words{"h", "help", "-help", "?"};

bool is_help(std::string_view word) {
  return std::any_of(k_help_words.begin(), k_help_words.end(),
                     [word](std::string_view help) { return asame(word, help); });
}

void write_version() {
  console_write("flowpack " FLOWPACK_VERSION "\n");
}

struct Question {
  std::string_view name;
  void (*answer)();
};

constexpr std::array<Question, 1> k_questions{{
    {"--version", write_version},
}};

[[noreturn]] void unreadable_value(std::string_view arg) {
  console_write("ERROR - Reading argument value: " + std::string(rtrim(arg)) + "\n");
  exits(1);
}

template <typename T>
void read_value(std::string_view arg, std::size_t from, ListTarget target) {
  std::string_view rest = from < arg.size() ? arg.substr(from) : std::string_view{};
  if (read_list(rest, std::span<const ListTarget>(&target, 1)) != ListStatus::ok) {
    unreadable_value(arg);
  }
}

}  // namespace

bool answer_question(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    for (const auto& question : k_questions) {
      if (arg == question.name) {
        question.answer();
        return true;
      }
    }
  }
  return false;
}

bool batch_requested(const std::vector<std::string>& args) {
  // No other switch name starts with "b", so the first letter decides.
  return std::any_of(args.begin(), args.end(), [](const std::string& arg) {
    std::size_t off = option_prefix(arg);
    return off > 0 && off < arg.size() && (arg[off] == 'b' || arg[off] == 'B');
  });
}

CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine cl;
  RunOptions& o = cl.options;
  if (args.empty()) {
    cl.show_usage = true;
    return cl;
  }
  bool event_file_next = false;
  bool usage = false;
  bool help = false;
  o.last_argument = args.back();
  for (const std::string& full : args) {
    std::string_view arg(full);
    if (arg.size() > k_max_argument) {
      arg = arg.substr(0, k_max_argument);
    }
    if (event_file_next) {
      event_file_next = false;
      o.event_inf.assign(arg);
      if (option_prefix(arg) > 0) {
        console_write(
            "\nERROR - Text file containing event names required as next argument when using the "
            "Multiple RAFTS events -mr switch\n");
        usage = true;
      } else if (removetabs(arg).find_first_not_of(' ') == std::string::npos) {
        console_write(
            "\nERROR -Text file containing event names required as next argument when using the "
            "Multiple RAFTS events -mr switch, blank encountered.\n");
        usage = true;
      } else if (!file_exists(rtrim(arg))) {
        console_write("\nERROR - File " + std::string(rtrim(arg)) + " does not exist.\n");
        usage = true;
      }
      continue;
    }
    std::size_t off = option_prefix(arg);
    if (off == 0) {
      if (static_cast<std::int32_t>(cl.inputs.size()) >= k_max_inputs) {
        limit_exceeded(k_max_inputs, " input file arguments allowed.");
      }
      cl.inputs.emplace_back(arg);
      continue;
    }
    if (is_help(arg.substr(off))) {
      help = true;
      continue;
    }
    bool known = false;
    for (const auto& sw : k_switches) {
      std::string_view window = arg.substr(off, sw.name.size());
      if (!asame(window, sw.name)) {
        continue;
      }
      known = true;
      std::size_t after = off + sw.name.size();
      switch (sw.which) {
        case Switch::s0: o.zero_start = true; break;
        case Switch::e0: o.zero_end = true; break;
        case Switch::mr: o.multi_rafts = o.multi_event = event_file_next = true; break;
        case Switch::mw: o.multi_wbnm = o.multi_event = true; break;
        case Switch::b: o.batch = true; break;
        case Switch::dt: read_value<float>(arg, after, real4_target(o.dt)); break;
        case Switch::thour: o.thour = true; break;
        case Switch::col: read_value<std::int32_t>(arg, after, int4_target(o.ncol)); break;
        case Switch::csv: o.outformat = OutputFormat::csv; break;
        case Switch::ts1: o.outformat = OutputFormat::ts1; break;
        case Switch::ts2: o.outformat = OutputFormat::ts2; break;
        case Switch::kolva: o.informat = InputFormat::kolva; break;
        case Switch::rafts: o.informat = InputFormat::rafts; break;
        case Switch::rorb: o.informat = InputFormat::rorb; break;
        case Switch::row: o.informat = InputFormat::rows; break;
        case Switch::urbs: o.informat = InputFormat::urbs; break;
        case Switch::wbnm:
          o.informat = InputFormat::wbnm;
          o.outformat = OutputFormat::ts1;
          break;
        case Switch::xp: o.informat = InputFormat::xp; break;
        case Switch::dss: o.dss = true; break;
        case Switch::date: o.date = true; break;
        case Switch::crit: o.crit = true; break;
      }
      break;
    }
    // A switch that matches no name is ignored, but said so: a typo such as
    // "-csb" would otherwise pass unnoticed while .ts1 files are written.
    if (!known) {
      console_write("\nWARNING - Switch not recognised and ignored: " + std::string(rtrim(arg)) +
                    "\n");
    }
  }
  if (o.multi_rafts && cl.inputs.size() >= 2) {
    console_write(
        "ERROR - Multiple input filename via wildcard not currently supported with the -mr switch "
        "enabled\n \n");
    usage = true;
  }
  if (o.multi_rafts && o.informat == InputFormat::wbnm) {
    console_write(
        "ERROR - -mr switch compatible with RAFTS results only. Check input switches and result "
        "files\n \n");
    usage = true;
  }
  if (o.multi_wbnm && o.informat == InputFormat::rafts) {
    console_write(
        "ERROR - -mw switch compatible with WBNM results only. Check input switches and result "
        "files\n \n");
    usage = true;
  }
  if (o.crit && o.informat == InputFormat::rows) {
    console_write(
        "ERROR - -crit switch needs results with locations; -rows input has none. Check input "
        "switches\n \n");
    usage = true;
  }
  // Switches alone convert nothing; a batch script whose list of files came
  // out empty must see that as a failure, not as a finished run.
  if (!help && !usage && cl.inputs.empty()) {
    console_write("ERROR - No input file given, nothing to convert\n \n");
    usage = true;
  }
  cl.show_usage = usage || help;
  cl.usage_is_error = usage;
  return cl;
}

const char* usage_text() {
  return "Converts output files from hydrologic models to .ts1 or .csv format.\n"
         "\n"
         ".ts1 format is a special .csv format recognised by QUARRO to enhance\n"
         "  processing time of time-series data.  You can also view the file in\n"
         "  Excel by adding a .csv extension to the filename and\n"
         "  double clicking on the file in Explorer.\n"
         "\n"
         "Options:\n"
         "\n"
         "    -kolva  KOLVA fixed field formatted files.\n"
         "or  -rafts  XP-RAFTS .loc or .tot files.\n"
         "or  -rorb   RORB .out files (-dt argument must also be specified).\n"
         "or  -rows   Data blocks in one or more rows (no time data exists).\n"
         "or  -urbs   URBS .q files.\n"
         "or  -wbnm   WBNM _Meta.out file (DEFAULT INPUT FORMAT).\n"
         "or  -xp     XP .int or .ext results files.\n"
         "\n"
         "    -csv    Output file(s) in .csv format\n"
         "or  -ts1    Output file(s) in .ts1 format (DEFAULT OUTPUT FORMAT)\n"
         "or  -ts2    Output file(s) in .ts2 format\n"
         "\n"
         "    -b      Batch process, ie. no Press Enter required when finished.\n"
         "    -dt<dt> Time increment of RORB hydrographs in minutes, eg. -dt5.\n"
         "    -s0     Add zero flow at start of hydrographs.\n"
         "    -e0     Add zero flow at end of hydrographs.\n"
         "    -mw     Allows processing of multiple durations in conjunction with -wbnm.\n"
         "    -mr     Allows processing of multiple durations in conjunction with -rafts.\n"
         "    -thour  Output times in hours (.csv format only).\n"
         "    -col<ncol>  Maximum number of columns (.csv format only).\n"
         "\n"
         "Any number of input files may be specified in the argument list.\n"
         "  The * wildcard can be used.  Example *.out\n"
         "\n"
         "-wbnm option only outputs in .ts1 format, with two files created:\n"
         "  _loc.ts1 contains the WBNM local hydrographs, and\n"
         "  _tot.ts1 contains the WBNM total hydrographs.\n"
         "\n"
         "For most options, an additional file, _peak_Q.csv\n"
         "  provides a summary of the peak flows for each hydrograph.\n"
         "  For file groups (eg. 100yr*.out), it is for all files within the group,\n"
         "  and a second file _peak_F.csv contains which file caused the peak. \n"
         "  Useful for determining the critical duration in terms of peak flow.\n"
         "\n"
         "Examples:\n"
         "\n"
         "flowpack.exe -wbnm Q100_Meta.out\n"
         "  will create two files Q100_Meta_loc.ts1 and Q100_Meta_tot.ts1\n"
         "\n"
         "flowpack.exe -rafts -ts1 Q100.tot Q050.tot Q100.loc Q050.loc\n"
         "  will create four .ts1 files as follows:\n"
         "  Q100.tot.ts1 Q050.tot.ts1 Q100.loc.ts1 Q050.loc.ts1\n"
         "\n"
         "flowpack.exe -rorb -dt5 -ts1 *.out\n"
         "  will create a .ts1 file for every RORB .out file in the folder\n"
         "  using a 5 minute time increment.\n"
         "\n"
         "flowpack.exe -rafts -csv Q100.tot Q050.tot Q100.loc Q050.loc\n"
         "  same as above but will output as .csv files\n"
         "\n"
         "flowpack.exe -rafts -ts1 -mr event.txt Q100.tot\n"
         "  will create a .ts1 for every event within the tot file named via event.txt\n"
         "\n";
}

}  // namespace flowpack
