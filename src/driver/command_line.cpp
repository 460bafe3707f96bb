#include "driver/command_line.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <utility>

#include "driver/run_end.h"
#include "library/readers_table.h"
#include "readers/binary/swmm5_variables.h"
#include "store/hydrograph_store.h"
#include "support/console.h"
#include "support/file_search.h"
#include "support/free_format.h"
#include "support/platform.h"
#include "support/text.h"
#include "support/units.h"
#include "writers/output_formats.h"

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

// The command line as it is being read.
struct Parse {
  CommandLine cl;
  std::string_view arg;  // the argument being read, cut to k_max_argument
  bool event_file_next = false;
  bool help = false;
  bool usage = false;

  RunOptions& options() { return cl.options; }
};

[[noreturn]] void unreadable_value(std::string_view arg) {
  console_write("ERROR - Reading argument value: " + std::string(rtrim(arg)) + "\n");
  end_run(1);
}

// The one number a value switch carries after its name ("-dt5.7", "-col 20").
void read_value(const Parse& p, std::string_view value, ListTarget target) {
  if (read_list(value, std::span<const ListTarget>(&target, 1)) != ListStatus::ok) {
    unreadable_value(p.arg);
  }
}

// What a switch sets; `value` is the rest of the argument after the name.
using SwitchEffect = void (*)(Parse& p, std::string_view value);

// How the usage text lists a switch: the input kinds and the output formats
// are each one choice ("or" before every alternative), the rest stand alone.
// An input option says what to read of the input kind listed above it, and
// stands alone under it.
enum class SwitchGroup { input_kind, input_option, output_format, other };

struct SwitchRow {
  std::string_view name;  // compared on as many letters as it has, any letter case
  SwitchEffect effect;
  SwitchGroup group;
  std::string_view usage_name;  // as the usage text writes it
  std::string_view usage_line;  // a line break continues it below
};

// Selecting an input kind: the switch of row I of the input kinds.
template <std::size_t I>
void select_input(Parse& p, std::string_view) {
  constexpr const InputKind& kind = k_input_kinds[I];
  p.options().input_format = kind.file_kind;
  if constexpr (kind.total_and_local) {
    p.options().output_format = OutputFormat::ts1;
  }
}

// The input kinds' switches, one row each, taken from the reader table so
// that a new input kind needs no edit here.
template <std::size_t... I>
constexpr auto input_kind_rows(std::index_sequence<I...>) {
  return std::array<SwitchRow, sizeof...(I)>{
      SwitchRow{k_input_kinds[I].switch_name, select_input<I>, SwitchGroup::input_kind,
                k_input_kinds[I].usage_name, k_input_kinds[I].usage_line}...};
}

template <SwmmObjectKind objects>
void select_swmm_objects(Parse& p, std::string_view) {
  p.options().input_format = FileKind::swmm;
  p.options().swmm_objects = objects;
}

// -var<name>: the variable of the SWMM 5 objects chosen, which the reader
// looks up in each file; it says what a SWMM 5 file gives, like -links.
void select_swmm_variable(Parse& p, std::string_view value) {
  const std::string_view name = trim(value);
  if (name.empty()) {
    unreadable_value(p.arg);
  }
  p.options().input_format = FileKind::swmm;
  p.options().swmm_variable.assign(name);
}

// Selecting an output format: the switch of row I of the output formats.
template <std::size_t I>
void select_output(Parse& p, std::string_view) {
  p.options().output_format = k_output_kinds[I].format;
}

// The output formats' switches, one row each, taken from the writer table.
template <std::size_t... I>
constexpr auto output_format_rows(std::index_sequence<I...>) {
  return std::array<SwitchRow, sizeof...(I)>{
      SwitchRow{k_output_kinds[I].switch_name, select_output<I>, SwitchGroup::output_format,
                k_output_kinds[I].usage_name, k_output_kinds[I].usage_line}...};
}

// The switches other than the input kinds, in the order of the usage text.
constexpr auto k_other_switches = std::to_array<SwitchRow>({
    // Each says what a SWMM 5 file gives, so it selects that input too; a
    // -swmm after it keeps the choice.
    {"links", select_swmm_objects<SwmmObjectKind::links>, SwitchGroup::input_option, "-links",
     "SWMM 5 link flows instead (implies -swmm)."},
    {"runoff", select_swmm_objects<SwmmObjectKind::subcatchments>, SwitchGroup::input_option,
     "-runoff", "SWMM 5 subcatchment runoff instead (implies -swmm)."},
    {"system", select_swmm_objects<SwmmObjectKind::system>, SwitchGroup::input_option, "-system",
     "SWMM 5 system variables instead (implies -swmm)."},
    {"var", select_swmm_variable, SwitchGroup::input_option, "-var<name>",
     "SWMM 5 variable of those objects instead, eg. -vardepth,\n"
     "or a pollutant, eg. -varTSS (implies -swmm)."},
    {"b", [](Parse& p, std::string_view) { p.options().batch = true; }, SwitchGroup::other, "-b",
     "Batch process, ie. no Press Enter required when finished."},
    {"keep", [](Parse& p, std::string_view) { p.options().keep_going = true; },
     SwitchGroup::other, "-keep",
     "Keep going: a file that cannot be converted gets its ERROR and no\n"
     "outputs, the other files are converted, and the run ends with\n"
     "status 1.  Without it the first such ERROR ends the run."},
    {"j",
     [](Parse& p, std::string_view value) {
       read_value(p, value, int4_target(p.options().workers));
     },
     SwitchGroup::other, "-j<n>",
     "Convert n files at once (default: as many as the machine has\n"
     "hardware threads); -j1 converts one file at a time."},
    {"dt",
     [](Parse& p, std::string_view value) {
       read_value(p, value, real4_target(p.options().step_minutes));
     },
     SwitchGroup::other, "-dt<dt>", "Time increment of RORB hydrographs in minutes, eg. -dt5."},
    {"s0", [](Parse& p, std::string_view) { p.options().zero_start = true; }, SwitchGroup::other,
     "-s0", "Add zero flow at start of hydrographs."},
    {"e0", [](Parse& p, std::string_view) { p.options().zero_end = true; }, SwitchGroup::other,
     "-e0", "Add zero flow at end of hydrographs."},
    {"mw",
     [](Parse& p, std::string_view) { p.options().multi_wbnm = p.options().multi_event = true; },
     SwitchGroup::other, "-mw",
     "Allows processing of multiple durations in conjunction with -wbnm."},
    {"mr",
     [](Parse& p, std::string_view) {
       p.options().multi_rafts = p.options().multi_event = p.event_file_next = true;
     },
     SwitchGroup::other, "-mr <file>",
     "Allows processing of multiple durations in conjunction with\n"
     "-rafts; <file> is a text file naming the events, one a line."},
    {"thour", [](Parse& p, std::string_view) { p.options().times_in_hours = true; },
     SwitchGroup::other, "-thour", "Output times in hours (.csv format only)."},
    {"col",
     [](Parse& p, std::string_view value) {
       read_value(p, value, int4_target(p.options().columns_per_block));
     },
     SwitchGroup::other, "-col<ncol>", "Maximum number of columns (.csv format only)."},
    {"date", [](Parse& p, std::string_view) { p.options().date = true; }, SwitchGroup::other,
     "-date", "URBS files whose time column holds dates."},
    {"crit", [](Parse& p, std::string_view) { p.options().crit = true; }, SwitchGroup::other,
     "-crit",
     "Also find the critical storm duration of every location: a\n"
     "table and a page per group of storms, such as\n"
     "Q100_Meta_critical.out.csv and .html, and for two or more\n"
     "groups flowpack_study.csv and .html.  Storm names must give\n"
     "their duration, eg. 60min."},
    {"upper",
     [](Parse& p, std::string_view) { p.options().statistic = Statistic::upper_median; },
     SwitchGroup::other, "-upper",
     "With -crit, the median of an even ensemble is the upper of its\n"
     "two middle peaks (a storm that ran), not their mean."},
    {"mean", [](Parse& p, std::string_view) { p.options().statistic = Statistic::mean; },
     SwitchGroup::other, "-mean",
     "With -crit, each duration's figure is its ensemble's mean peak."},
    {"xlsx", [](Parse& p, std::string_view) { p.options().xlsx = true; }, SwitchGroup::other,
     "-xlsx",
     "With -crit, also write the study as one Excel workbook,\n"
     "flowpack_study.xlsx: the study table, every group's table,\n"
     "every peak, the storms to run and what each column means."},
    {"page", [](Parse& p, std::string_view) { p.options().page = true; }, SwitchGroup::other,
     "-page",
     "Also write a page of each file's hydrographs beside its\n"
     "outputs, eg. Q100_Meta.out.html: a chart per location and a\n"
     "table of the peaks and their times."},
    {"dss", [](Parse& p, std::string_view) { p.options().dss = true; }, SwitchGroup::other, "-dss",
     "Accepted for older command lines; has no effect."},
});

template <std::size_t N, std::size_t M>
constexpr std::array<SwitchRow, N + M> joined(const std::array<SwitchRow, N>& a,
                                              const std::array<SwitchRow, M>& b) {
  std::array<SwitchRow, N + M> rows{};
  std::copy(a.begin(), a.end(), rows.begin());
  std::copy(b.begin(), b.end(), rows.begin() + N);
  return rows;
}

// Every switch, in the order the names are tried: the first whose name
// matches the same number of characters after the option character decides.
// No name begins another, so no row can hide a later one and the order is
// free to follow the usage text.
constexpr auto k_switches =
    joined(joined(input_kind_rows(std::make_index_sequence<std::size(k_input_kinds)>{}),
                  output_format_rows(std::make_index_sequence<std::size(k_output_kinds)>{})),
           k_other_switches);

// Guards the table's order: with no name beginning another, at most one row
// can match an argument, so a new switch cannot be hidden by an older one.
constexpr bool no_name_begins_another() {
  for (const SwitchRow& a : k_switches) {
    for (const SwitchRow& b : k_switches) {
      if (&a != &b && b.name.starts_with(a.name)) {
        return false;
      }
    }
  }
  return true;
}
static_assert(no_name_begins_another(), "a switch name begins another; the first would hide it");

// What a newcomer types to ask for help. The whole word after the option
// character must match (any letter case): a prefix such as "-h" would turn
// a mistyped switch into a run that converts nothing and reports success.
constexpr std::array<std::string_view, 4> k_help_words{"h", "help", "-help", "?"};

bool is_help(std::string_view word) {
  return std::any_of(k_help_words.begin(), k_help_words.end(),
                     [word](std::string_view help) { return same_text(word, help); });
}

void write_version() {
  console_write(std::string(k_program_version) + "\n");
}

struct Question {
  std::string_view name;
  void (*answer)();
  std::string_view help;  // its usage line
};

constexpr std::array<Question, 1> k_questions{{
    {"--version", write_version, "Show the program's name and version only."},
}};

constexpr std::string_view k_help_usage = "Show this text (also -h, -help, -?, /?).";

// A combination of switches that cannot run: its message, and then either
// the usage text (a wrong command line) or the end of the run.
struct CombinationCheck {
  bool (*applies)(const Parse& p);
  std::string_view message;
  // The combinations of the long-standing switches show the usage text after
  // their message, as they always have; for the newer switches one line
  // pointing to --help keeps the reason on the screen.
  bool shows_usage = true;
};

constexpr std::string_view k_help_pointer = "flowpack --help lists every switch.\n";

// Tried in order after the last argument; every one that applies is reported.
constexpr auto k_usage_checks = std::to_array<CombinationCheck>({
    {[](const Parse& p) { return p.cl.options.multi_rafts && p.cl.inputs.size() >= 2; },
     "ERROR - Multiple input filename via wildcard not currently supported with the -mr switch "
     "enabled\n \n"},
    {[](const Parse& p) {
       return p.cl.options.multi_rafts && p.cl.options.input_format == FileKind::wbnm;
     },
     "ERROR - -mr switch compatible with RAFTS results only. Check input switches and result "
     "files\n \n"},
    {[](const Parse& p) {
       return p.cl.options.multi_wbnm && p.cl.options.input_format == FileKind::rafts;
     },
     "ERROR - -mw switch compatible with WBNM results only. Check input switches and result "
     "files\n \n"},
    {[](const Parse& p) {
       return p.cl.options.crit && p.cl.options.input_format == FileKind::rows;
     },
     "ERROR - -crit switch needs results with locations; -rows input has none. Check input "
     "switches\n \n",
     false},
    {[](const Parse& p) {
       return p.cl.options.statistic != Statistic::median && !p.cl.options.crit;
     },
     "ERROR - -upper and -mean choose the figure of -crit; give -crit with them. Check input "
     "switches\n \n",
     false},
    {[](const Parse& p) { return p.cl.options.xlsx && !p.cl.options.crit; },
     "ERROR - -xlsx switch writes the study of -crit; add -crit. Check input switches\n \n",
     false},
    // Switches alone convert nothing; a batch script whose list of files came
    // out empty must see that as a failure, not as a finished run.
    {[](const Parse& p) { return !p.help && !p.usage && p.cl.inputs.empty(); },
     "ERROR - No input file given, nothing to convert\n \n"},
});

// Checked once the usage text is out of the way, just before converting.
constexpr auto k_run_checks = std::to_array<CombinationCheck>({
    {[](const Parse& p) {
       return !p.cl.options.swmm_variable.empty() && p.cl.options.input_format != FileKind::swmm;
     },
     "ERROR - -var switch names a variable of SWMM 5 results only. Check input switches\n"
     "flowpack --help lists every switch.\n"},
    // A critical duration is that of the largest median peak flow; a depth
    // or a concentration peaks for reasons a storm's duration does not rule.
    {[](const Parse& p) {
       const RunOptions& o = p.cl.options;
       return o.crit && o.input_format == FileKind::swmm &&
              !swmm_gives_flow(o.swmm_objects, o.swmm_variable);
     },
     "ERROR - -crit switch finds critical durations of peak flows; the SWMM 5 variable read is\n"
     "        not a flow. Leave out -crit, or read a flow (-varinflow, -links, -runoff).\n"},
    {[](const Parse& p) {
       return step_missing(input_kind(p.cl.options.input_format), p.cl.options.step_minutes);
     },
     "ERROR - -dt argument must be specified for -rorb, as time values\n"
     "        in .out files are not sufficiently accurate to use.\n"
     "        For example, use -dt5 to specify an increment of 5 minutes.\n"},
});

// The argument after -mr names the file of event names, whatever it looks like.
void read_event_file(Parse& p) {
  p.event_file_next = false;
  p.options().event_names_file.assign(p.arg);
  if (option_prefix(p.arg) > 0) {
    console_write(
        "\nERROR - Text file containing event names required as next argument when using the "
        "Multiple RAFTS events -mr switch\n");
    p.usage = true;
  } else if (remove_tabs(p.arg).find_first_not_of(' ') == std::string::npos) {
    console_write(
        "\nERROR -Text file containing event names required as next argument when using the "
        "Multiple RAFTS events -mr switch, blank encountered.\n");
    p.usage = true;
  } else if (!file_exists(rtrim(p.arg))) {
    console_write("\nERROR - File " + std::string(rtrim(p.arg)) + " does not exist.\n");
    p.usage = true;
  }
}

void add_input(Parse& p) {
  if (static_cast<std::int32_t>(p.cl.inputs.size()) >= k_max_inputs) {
    limit_exceeded(k_max_inputs, " input file arguments allowed.");
  }
  p.cl.inputs.emplace_back(p.arg);
}

const SwitchRow* find_switch(std::string_view word) {
  for (const SwitchRow& row : k_switches) {
    if (same_text(word.substr(0, row.name.size()), row.name)) {
      return &row;
    }
  }
  return nullptr;
}

void read_switch(Parse& p, std::size_t prefix) {
  const std::string_view word = p.arg.substr(prefix);
  if (is_help(word)) {
    p.help = true;
    return;
  }
  const SwitchRow* row = find_switch(word);
  if (row == nullptr) {
    // Ignored, but said so: a typo such as "-csb" would otherwise pass
    // unnoticed while .ts1 files are written.
    console_write("\nWARNING - Switch not recognised and ignored: " + std::string(rtrim(p.arg)) +
                  "\n");
    p.cl.unknown_switch = true;
    return;
  }
  const std::size_t after = std::min(row->name.size(), word.size());
  row->effect(p, word.substr(after));
}

// One switch of the usage text: "    -b      Batch ...", the help starting
// in column 13 (further on after a long name) and its later lines there too.
void write_usage_line(std::string& text, std::string_view lead, std::string_view shown,
                      std::string_view help) {
  text += lead;
  text += shown;
  text.append(shown.size() < 8 ? 8 - shown.size() : 2, ' ');
  for (char c : help) {
    text += c;
    if (c == '\n') {
      text.append(12, ' ');
    }
  }
  text += '\n';
}

// A group of choices has "or" before every alternative but the first; an
// input option is listed under its input kind and stands alone.
void write_usage_group(std::string& text, SwitchGroup group) {
  bool first = true;
  for (const SwitchRow& row : k_switches) {
    const bool option = group == SwitchGroup::input_kind && row.group == SwitchGroup::input_option;
    if (row.group == group || option) {
      const bool alone = first || option || group == SwitchGroup::other;
      write_usage_line(text, alone ? "    " : "or  ", row.usage_name, row.usage_line);
      first = false;
    }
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
  Parse p;
  if (args.empty()) {
    p.cl.show_usage = true;
    return p.cl;
  }
  p.options().last_argument = args.back();
  p.options().command_arguments = args;
  for (const std::string& full : args) {
    p.arg = std::string_view(full).substr(0, k_max_argument);
    if (p.event_file_next) {
      read_event_file(p);
    } else if (std::size_t prefix = option_prefix(p.arg); prefix > 0) {
      read_switch(p, prefix);
    } else {
      add_input(p);
    }
  }
  bool refused = false;
  for (const CombinationCheck& check : k_usage_checks) {
    if (check.applies(p)) {
      console_write(check.message);
      (check.shows_usage ? p.usage : refused) = true;
    }
  }
  if (refused && !p.usage && !p.help) {
    console_write(k_help_pointer);
  }
  p.cl.show_usage = p.usage || p.help;
  p.cl.usage_is_error = p.usage || refused;
  return p.cl;
}

void refuse_impossible_run(const CommandLine& cl) {
  Parse p;
  p.cl = cl;
  for (const CombinationCheck& check : k_run_checks) {
    if (check.applies(p)) {
      console_write(check.message);
      end_run(1);
    }
  }
}

std::string usage_text() {
  std::string text =
      "Converts output files from hydrologic models to .ts1, .csv or .ts2 format.\n"
      "\n"
      ".ts1 format is a special .csv format recognised by QUARRO to enhance\n"
      "  processing time of time-series data.  You can also view the file in\n"
      "  Excel by adding a .csv extension to the filename and\n"
      "  double clicking on the file in Explorer.\n"
      "\n"
      "Usage: flowpack [switches] FILE|PATTERN ...\n"
      "\n"
      "Switches start with -, / or an en dash and may stand anywhere among the\n"
      "  files; later ones override earlier ones.  Any letter case is accepted,\n"
      "  and letters after a switch's name are ignored (-batch is -b).\n"
      "\n"
      "Switches:\n"
      "\n";
  write_usage_group(text, SwitchGroup::input_kind);
  text += '\n';
  write_usage_group(text, SwitchGroup::output_format);
  text += '\n';
  write_usage_group(text, SwitchGroup::other);
  write_usage_line(text, "    ", "--help", k_help_usage);
  for (const Question& question : k_questions) {
    write_usage_line(text, "    ", question.name, question.help);
  }
  text +=
      "\n"
      "Any number of input files may be specified in the argument list.\n"
      "  The * and ? wildcards can be used.  Example *.out\n"
      "\n"
      "Outputs are written to the working folder, named from the input:\n"
      "  -wbnm writes two files: _tot holds the WBNM total hydrographs and\n"
      "  _loc the local hydrographs, as Q100_Meta_tot.ts1 and Q100_Meta_loc.ts1,\n"
      "  or with -csv (given after -wbnm) Q100_Meta.out_tot.csv and\n"
      "  Q100_Meta.out_loc.csv.\n"
      "  Other inputs keep their name and add the format: Q100.tot.ts1.\n"
      "  SWMM 5 results other than node inflows also name the kind and the\n"
      "  variable: model_link_flow.out.ts1, model_node_depth.out.ts1.\n"
      "\n"
      "Except with -rows, an additional file, _peak_Q.csv, provides a summary\n"
      "  of the peak flows for each hydrograph (Q100_Meta_peak_Q.csv).\n"
      "  For a pattern (eg. Q100*.out) it is for all files matched and names\n"
      "  the file that caused each peak: Q100_peak_Q_.out.csv.  With -mw or\n"
      "  -mr every file gets one, with a column per event.\n"
      "  Useful for determining the critical duration in terms of peak flow.\n"
      "\n"
      "Examples:\n"
      "\n"
      "flowpack -wbnm Q100_Meta.out\n"
      "  will create two files Q100_Meta_loc.ts1 and Q100_Meta_tot.ts1\n"
      "\n"
      "flowpack -rafts -ts1 Q100.tot Q050.tot Q100.loc Q050.loc\n"
      "  will create four .ts1 files as follows:\n"
      "  Q100.tot.ts1 Q050.tot.ts1 Q100.loc.ts1 Q050.loc.ts1\n"
      "\n"
      "flowpack -rorb -dt5 -ts1 *.out\n"
      "  will create a .ts1 file for every RORB .out file in the folder\n"
      "  using a 5 minute time increment.\n"
      "\n"
      "flowpack -rafts -csv Q100.tot Q050.tot Q100.loc Q050.loc\n"
      "  same as above but will output as .csv files\n"
      "\n"
      "flowpack -rafts -ts1 -mr event.txt Q100.tot\n"
      "  will create a .ts1 for every event within the tot file named via event.txt\n"
      "\n";
  return text;
}

}  // namespace flowpack
