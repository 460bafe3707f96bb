/*
 * Tests wbnm_simulation_events on meta-file text built in memory. It checks the event name and
 * first line given to each simulation, the WARNING printed for a storm or simulation that yields
 * no event, and the ERROR that ends the run on an unusable tag or on a block cut off by the end of
 * the file. Each check first runs scan_wbnm_layout over a LineReader, then hands the layout and
 * the same reader to wbnm_simulation_events.
 */
#include "readers/wbnm_simulations.h"

#include <gtest/gtest.h>

#include <string>

#include "../console_fixture.h"
#include "driver/console_sink.h"

namespace flowpack {
namespace {

class WbnmSimulations : public flowpack_test::ConsoleTest {
 protected:
  // The events of a file, and whether they came without a WARNING.
  bool events(const std::string& text) {
    LineReader lines{std::string_view(text)};
    // Both lists are emptied before each file, so the assertions see only that file's events.
    names.clear();
    starts.clear();
    ConsoleSink messages;
    try {
      return wbnm_simulation_events(scan_wbnm_layout(lines), lines, "T_Meta.out", messages, names,
                                    starts);
    } catch (const Error& fault) {
      // The fault goes to the console fixture; the error cases below expect this to end in
      // ProgramExit.
      end_with_fault(fault);
    }
  }
  std::vector<std::string> names;
  std::vector<long> starts;
};

// Builds one simulation tagged "::tag". With its hydrograph block it takes five lines. When
// hydrographs is false it is only the START_SIMULATION line, a simulation without hydrographs.
std::string simulation(const std::string& tag, bool hydrographs = true) {
  std::string text = "#####START_SIMULATION for DES87 storm with event ID of, ::" + tag + "\n";
  if (hydrographs) {
    text += "#####START_HYDROGRAPHS_Sub1   ::" + tag + "\n h\n 0 0 0 0 0 0 0 0 1\n" +
            "#####END_HYDROGRAPHS_Sub1   ::" + tag + "\n";
  }
  return text;
}

TEST_F(WbnmSimulations, EventsNamedFromTagsWithTheirLines) {
  EXPECT_TRUE(events("#####START_STORM#1\n" + simulation("1-100-5-1(DES87)") +
                     simulation("1-100-10-1(DES87)") + "#####START_STORM#2\n" +
                     simulation("2-Historic-Historic-Historic(REC")));
  EXPECT_EQ(names, (std::vector<std::string>{"100yrARI_5min_TP01", "100yrARI_10min_TP01",
                                             "2-Historic-Historic-Historic_REC"}));
  EXPECT_EQ(starts, (std::vector<long>{2, 7, 13}));
  EXPECT_EQ(console, "");
}

TEST_F(WbnmSimulations, StormFaultsAreNamed) {
  EXPECT_FALSE(events("#####START_STORM#1\n" + simulation("1-100-5-1(DES87)", false) +
                      simulation("1-100-10-1(DES87)") + "#####START_STORM#2\n" +
                      "#####START_STORM#3\n" + simulation("3-100-x-1(DES87)")));
  EXPECT_EQ(names, (std::vector<std::string>{"100yrARI_10min_TP01", "3-100-x-1_DES87"}));
  EXPECT_EQ(starts, (std::vector<long>{3, 10}));
  // A design tag whose duration is not a number (x) still gives an event, named from the tag
  // itself.
  EXPECT_EQ(console,
            "\nWARNING - Storm 2 (line 8) holds no simulation: it gives no event.\n"
            "\nWARNING - Simulation ::1-100-5-1(DES87) (storm 1, line 2) holds no hydrographs: "
            "it gives no event.\n"
            "\nWARNING - Simulation tag not read as a design storm: ::3-100-x-1(DES87) (storm 3, "
            "line 10); event named 3-100-x-1_DES87\n");
}

TEST_F(WbnmSimulations, UnusableTagsEndTheRun) {
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"#####START_STORM#1\n#####START_SIMULATION for REC storm\n",
       "ERROR - Simulation without an event tag (::) at storm 1, line 2"},
      {"#####START_STORM#1\n" + simulation("(*)"),
       "ERROR - Simulation tag gives no event name: ::(*) (storm 1, line 2)"},
      // A file whose run was stopped: the last block never closed.
      {"#####START_STORM#1\n" + simulation("1-100-5-1(DES87)") +
           "#####START_HYDROGRAPHS_Sub2 ::1-100-5-1(DES87)\n h\n 0 0 0 0 0 0 0 0 1\n",
       "ERROR - WBNM hydrograph Sub2 from line 7 is cut off by the end of the file at line 9"},
  };
  for (const auto& c : cases) {
    console.clear();
    EXPECT_THROW(events(c.text), ProgramExit);
    EXPECT_EQ(error(), c.error);
  }
}

}  // namespace
}  // namespace flowpack
