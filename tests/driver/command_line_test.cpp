#include "driver/command_line.h"

#include <gtest/gtest.h>

#include "../console_fixture.h"
#include "support/platform.h"

namespace flowpack {
namespace {

using CommandLineTest = flowpack_test::ConsoleTest;

TEST_F(CommandLineTest, SwitchesByPrefixAndOptionCharacter) {
  struct Case {
    std::vector<std::string> args;
    FileKind in;
    OutputFormat out;
  };
  const Case cases[] = {
      {{"/csv"}, FileKind::wbnm, OutputFormat::csv},
      {{"-CSV"}, FileKind::wbnm, OutputFormat::csv},
      {{"\x96" "csv"}, FileKind::wbnm, OutputFormat::csv},        // en dash, one byte
      {{"\xE2\x80\x93" "csv"}, FileKind::wbnm, OutputFormat::csv},  // en dash in UTF-8
      {{"-csv", "-wbnm"}, FileKind::wbnm, OutputFormat::ts1},     // -wbnm also picks ts1
      {{"-wbnm", "-csv"}, FileKind::wbnm, OutputFormat::csv},
      {{"-ts2", "-wbnm"}, FileKind::wbnm, OutputFormat::ts1},
      {{"-rows"}, FileKind::rows, OutputFormat::ts1},
      {{"-rowdata"}, FileKind::rows, OutputFormat::ts1},
      {{"-r"}, FileKind::wbnm, OutputFormat::ts1},  // matches nothing: ignored
      {{"-RaFtS'x"}, FileKind::rafts, OutputFormat::ts1},  // only the first five count
      {{"-urbs", "-xp", "-kolva"}, FileKind::kolva, OutputFormat::ts1},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("x.out");
    CommandLine cl = parse_command_line(args);
    EXPECT_EQ(cl.options.input_format, c.in) << c.args[0];
    EXPECT_EQ(cl.options.output_format, c.out) << c.args[0];
    EXPECT_FALSE(cl.show_usage);
  }
}

TEST_F(CommandLineTest, UnknownSwitchesAreNamedOnceEachAndIgnored) {
  CommandLine cl = parse_command_line({"-csb", "-r", "x.out", "-csb", "-csv", "/zz"});
  EXPECT_EQ(console,
            "\nWARNING - Switch not recognised and ignored: -csb\n"
            "\nWARNING - Switch not recognised and ignored: -r\n"
            "\nWARNING - Switch not recognised and ignored: -csb\n"
            "\nWARNING - Switch not recognised and ignored: /zz\n");
  EXPECT_EQ(cl.options.output_format, OutputFormat::csv);
  EXPECT_EQ(cl.inputs, (std::vector<std::string>{"x.out"}));
  EXPECT_FALSE(cl.show_usage);
  EXPECT_TRUE(cl.unknown_switch);
  EXPECT_FALSE(parse_command_line({"-csv", "-rowdata", "/b", "x.out"}).unknown_switch);
}

TEST_F(CommandLineTest, HelpWordsShowTheUsageAsNoError) {
  for (const char* word : {"--help", "-h", "-help", "-?", "/?", "-HELP", "/h"}) {
    console.clear();
    CommandLine cl = parse_command_line({"-b", word, "x.out"});
    EXPECT_TRUE(cl.show_usage) << word;
    EXPECT_FALSE(cl.usage_is_error) << word;
    EXPECT_EQ(console, "") << word;
  }
  // Only the whole word asks for help; a longer one is an unknown switch.
  CommandLine cl = parse_command_line({"-hour", "x.out"});
  EXPECT_FALSE(cl.show_usage);
  EXPECT_EQ(console, "\nWARNING - Switch not recognised and ignored: -hour\n");
}

TEST_F(CommandLineTest, FlagsValuesAndInputs) {
  CommandLine cl = parse_command_line({"-batch", "-s0", "-e0", "-dt5.7", "-col20", "-thour", "-dss",
                                       "-date", "-J3", "a.out", "data/b*.out"});
  const RunOptions& o = cl.options;
  EXPECT_TRUE(o.batch && o.zero_start && o.zero_end && o.times_in_hours && o.dss && o.date);
  EXPECT_EQ(o.step_minutes, 5.7f);
  EXPECT_EQ(o.columns_per_block, 20);
  EXPECT_EQ(o.workers, 3);
  EXPECT_EQ(cl.inputs, (std::vector<std::string>{"a.out", "data/b*.out"}));
  EXPECT_EQ(parse_command_line({"-dt 2, 9"}).options.step_minutes, 2.0f);
}

// "/data/b*.out" is an absolute path on POSIX, so an input there; on Windows
// '/' always starts a switch (and "/data" matches none).
TEST_F(CommandLineTest, SlashWithASecondSlashIsAnInputOnPosixOnly) {
  CommandLine cl = parse_command_line({"/data/b*.out", "/csv", "/b"});
  const std::vector<std::string> inputs =
      k_windows ? std::vector<std::string>{} : std::vector<std::string>{"/data/b*.out"};
  EXPECT_EQ(cl.inputs, inputs);
  EXPECT_EQ(cl.options.output_format, OutputFormat::csv);
  EXPECT_TRUE(cl.options.batch);
}

TEST_F(CommandLineTest, VersionIsAnsweredAlone) {
  EXPECT_TRUE(answer_question({"--version"}));
  EXPECT_EQ(console, "flowpack " FLOWPACK_VERSION "\n");
  console.clear();
  // Anywhere on the line, so that a script appending it to its usual
  // switches still gets the answer and no conversion.
  EXPECT_TRUE(answer_question({"-b", "--version"}));
  EXPECT_EQ(console, "flowpack " FLOWPACK_VERSION "\n");
  console.clear();
  EXPECT_FALSE(answer_question({"-b", "-version", "q.out"}));
  EXPECT_FALSE(answer_question({}));
  EXPECT_EQ(console, "");
}

TEST_F(CommandLineTest, UnreadableValuesEndTheRun) {
  for (const char* arg : {"-dt", "-dtx", "-col2.5", "-col", "-jx"}) {
    console.clear();
    EXPECT_THROW(parse_command_line({arg, "-csv"}), ProgramExit) << arg;
    EXPECT_EQ(console.substr(0, console.find('\n')),
              std::string("ERROR - Reading argument value: ") + arg);
  }
}

TEST_F(CommandLineTest, CombinationsThatShowTheUsage) {
  struct Case {
    std::vector<std::string> args;
    bool usage;
    const char* message;
  };
  const Case cases[] = {
      {{"-mr", "-csv", "-rafts", "x.tot"}, true,
       "\nERROR - Text file containing event names required as next argument when using the "
       "Multiple RAFTS events -mr switch\n"},
      {{"-mr", " \t", "-rafts", "x.tot"}, true,
       "\nERROR -Text file containing event names required as next argument when using the "
       "Multiple RAFTS events -mr switch, blank encountered.\n"},
      {{"-rafts", "-mr", "no-such-events.txt", "x.tot"}, true,
       "\nERROR - File no-such-events.txt does not exist.\n"},
      {{"-mw", "-rafts", "x.tot"}, true,
       "ERROR - -mw switch compatible with WBNM results only. Check input switches and result "
       "files\n \n"},
      {{"-mw", "x.out"}, false, ""},
      // switches without an input convert nothing: a wrong command line
      {{"-b", "-csv"}, true, "ERROR - No input file given, nothing to convert\n \n"},
  };
  for (const auto& c : cases) {
    console.clear();
    CommandLine cl = parse_command_line(c.args);
    EXPECT_EQ(cl.show_usage, c.usage) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(cl.usage_is_error, c.usage) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(console, c.message);
  }
  EXPECT_TRUE(parse_command_line({}).show_usage);
  EXPECT_FALSE(parse_command_line({}).usage_is_error);
}

TEST_F(CommandLineTest, CriticalDurationSwitch) {
  EXPECT_TRUE(parse_command_line({"-CRIT", "a.out"}).options.crit);
  EXPECT_TRUE(parse_command_line({"/critical", "a.out"}).options.crit);
  EXPECT_FALSE(parse_command_line({"-cri", "a.out"}).options.crit);
  // Row blocks have no locations to find a critical duration for.
  // A refusal of a newer switch points to --help rather than scrolling its
  // reason away under the whole usage text.
  CommandLine cl = parse_command_line({"-crit", "-rows", "a.txt"});
  EXPECT_TRUE(!cl.show_usage && cl.usage_is_error);
  EXPECT_NE(console.find("ERROR - -crit switch needs results with locations; -rows input has "
                         "none. Check input switches\n \nflowpack --help lists every switch.\n"),
            std::string::npos)
      << console;
}

// -swmm, -links and -runoff neither take an existing switch's place nor are
// taken by one: each name is compared on as many letters as it has.
TEST_F(CommandLineTest, SwmmSwitchesAndTheirNeighbours) {
  const struct {
    std::vector<std::string> args;
    FileKind in;
    SwmmObjectKind objects;
    bool warned;
  } cases[] = {
      {{"-swmm"}, FileKind::swmm, SwmmObjectKind::nodes, false},
      {{"-SWMM5"}, FileKind::swmm, SwmmObjectKind::nodes, false},
      {{"-links"}, FileKind::swmm, SwmmObjectKind::links, false},
      {{"/runoff"}, FileKind::swmm, SwmmObjectKind::subcatchments, false},
      {{"-runoff", "-swmm"}, FileKind::swmm, SwmmObjectKind::subcatchments, false},
      {{"-runoff", "-links"}, FileKind::swmm, SwmmObjectKind::links, false},
      {{"-links", "-xp"}, FileKind::xp, SwmmObjectKind::links, false},
      {{"-System"}, FileKind::swmm, SwmmObjectKind::system, false},
      {{"-links", "-varDepth"}, FileKind::swmm, SwmmObjectKind::links, false},
      {{"-rows"}, FileKind::rows, SwmmObjectKind::nodes, false},
      {{"-rorb"}, FileKind::rorb, SwmmObjectKind::nodes, false},
      {{"-s0"}, FileKind::wbnm, SwmmObjectKind::nodes, false},
      {{"-sw"}, FileKind::wbnm, SwmmObjectKind::nodes, true},
      {{"-link"}, FileKind::wbnm, SwmmObjectKind::nodes, true},
      {{"-run"}, FileKind::wbnm, SwmmObjectKind::nodes, true},
  };
  for (const auto& c : cases) {
    console.clear();
    std::vector<std::string> args = c.args;
    args.push_back("x.out");
    CommandLine cl = parse_command_line(args);
    EXPECT_EQ(cl.options.input_format, c.in) << c.args[0];
    EXPECT_EQ(cl.options.swmm_objects, c.objects) << c.args[0];
    EXPECT_EQ(cl.unknown_switch, c.warned) << c.args[0] << ": " << console;
  }
  EXPECT_TRUE(parse_command_line({"-s0", "-swmm", "x.out"}).options.zero_start);
  EXPECT_EQ(parse_command_line({"-varDepth ", "x.out"}).options.swmm_variable, "Depth");
  EXPECT_THROW(parse_command_line({"-var", "x.out"}), ProgramExit);
}

// Refused before any file is read: a variable for another input kind, and a
// critical duration of anything but a flow.
TEST_F(CommandLineTest, SwmmVariablesTheRunCannotUse) {
  const struct {
    std::vector<std::string> args;
    const char* message;  // the start of the ERROR; empty when the run goes on
  } cases[] = {
      {{"-vardepth", "-rafts", "x.tot"}, "ERROR - -var switch names a variable of SWMM 5"},
      {{"-crit", "-vardepth", "*.out"}, "ERROR - -crit switch finds critical durations of peak"},
      {{"-crit", "-links", "-varTSS", "*.out"}, "ERROR - -crit switch finds critical"},
      {{"-crit", "-system", "*.out"}, "ERROR - -crit switch finds critical"},
      {{"-crit", "-system", "-varoutflow", "*.out"}, ""},
      {{"-crit", "-varFlooding", "*.out"}, ""},
      {{"-crit", "-runoff", "*.out"}, ""},
  };
  for (const auto& c : cases) {
    console.clear();
    const CommandLine cl = parse_command_line(c.args);
    if (*c.message == '\0') {
      EXPECT_NO_THROW(refuse_impossible_run(cl)) << c.args[1];
    } else {
      EXPECT_THROW(refuse_impossible_run(cl), ProgramExit) << c.args[1];
    }
    EXPECT_EQ(console.substr(0, std::string_view(c.message).size()), c.message) << c.args[1];
  }
}

// The usage text is built from the table rows; a long help line or a row
// left out would only show on a console.
TEST_F(CommandLineTest, UsageListsEverySwitchWithinAConsoleLine) {
  const std::string usage = usage_text();
  for (const char* shown :
       {"    -kolva  ", "or  -rows   ", "or  -xp     ", "or  -swmm   ", "    -links  ",
        "    -runoff ", "    -system ", "    -var<name>  ", "or  -ts2    ", "    -dt<dt> ",
        "    -mr <file>  ", "    -col<ncol>  ", "    -date   ", "    -crit   ", "    -dss    ",
        "    --help  ", "    --version  "}) {
    EXPECT_NE(usage.find(std::string("\n") + shown), std::string::npos) << shown;
  }
  std::size_t start = 0;
  for (std::size_t end = usage.find('\n'); end != std::string::npos;
       start = end + 1, end = usage.find('\n', start)) {
    EXPECT_LE(end - start, 79u) << usage.substr(start, end - start);
  }
}

// Known before the command line is read, so that an error in it does not wait.
TEST_F(CommandLineTest, BatchSwitchFoundAnywhere) {
  struct Case {
    std::vector<std::string> args;
    bool batch;
  };
  const Case cases[] = {
      {{"-dtx", "x.out", "-b"}, true},  // after an unreadable value
      {{"/B"}, true},
      {{"-batch"}, true},
      {{"\xE2\x80\x93" "b"}, true},
      {{"b.out", "-csv"}, false},
      {{"-"}, false},
      {{"/bin/q100.out"}, k_windows},  // an absolute path on POSIX
  };
  for (const auto& c : cases) {
    EXPECT_EQ(batch_requested(c.args), c.batch) << c.args[0];
  }
}

}  // namespace
}  // namespace flowpack
