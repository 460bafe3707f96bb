/*
 * Tests `read_swmm` on small results files made by the builder in swmm5_builder.h, covering what
 * reaches the store, what the console shows, and whether the run finished. The fixture writes each
 * file into a temporary folder and reads it as file 1 of argument 1. It resets the console and the
 * store on every call, so a test may read several files in turn. Runs that end report "[exit n]"
 * and files of the wrong kind report "[no …]". Both markers are appended to the console text that
 * the tests compare.
 */
#include "xpint/swmm5_input.h"

#include <gtest/gtest.h>

#include "../console_fixture.h"
#include "../run_flowpack.h"
#include "driver/console_sink.h"
#include "swmm5_builder.h"

namespace flowpack {
namespace {

using flowpack_test::swmm_file;
using flowpack_test::swmm_value;
using flowpack_test::SwmmContent;

class Swmm5Input : public flowpack_test::ConsoleTest {
 protected:
  // Reads the file as converted file 1 of input argument 1; the console text
  // with "[exit n]" when the run ended, and whether the run finished.
  std::string read(const std::string& bytes, SwmmObjects objects = SwmmObjects::nodes) {
    // Clearing the console and the store here keeps an earlier read in the same test from adding
    // series, times or text to this one.
    console.clear();
    store = HydrographStore{};
    store.current_arg = 1;
    store.file_count = 1;
    flowpack_test::write_file(path, bytes);
    RunOptions options;
    options.informat = InputFormat::swmm;
    options.swmm_objects = objects;
    ConsoleSink messages;
    ReaderRun run{nullptr, store, options, 1, "model.out", path, nullptr, &messages};
    try {
      // A status of zero or more means the run ended through its exit path. Otherwise reading
      // returned normally, and it counts as finished only when the store holds no input warning.
      const int status = flowpack_test::run_to_end([&] { read_swmm(run); });
      if (status >= 0) {
        console += "[exit " + std::to_string(status) + "]";
      } else {
        finished = !store.input_warning;
      }
    } catch (const NothingOfKind& nothing) {
      console += "[no " + nothing.contents + ": " + nothing.missing + "]";
    }
    return console;
  }

  flowpack_test::TempFolder work;
  HydrographStore store;
  std::string path = (work.path() / "model.out").string();
  bool finished = false;
};

SwmmContent two_days() {
  SwmmContent c;
  c.subcatchments = {"S1"};
  c.nodes = {"J1", "OUT"};
  c.links = {"C1"};
  c.step = 43200;  // half a day, so the second day's times go on past 1440
  c.start = 36526.0;
  // The three periods are dated 0.5, 1.0 and 1.5 days after start, which are 720, 1440 and 2160
  // minutes.
  flowpack_test::swmm_add_periods(c, 3);
  return c;
}

TEST_F(Swmm5Input, ObjectsBecomeSeriesOnThePeriodDatesWithTheirPeaks) {
  const SwmmContent c = two_days();
  EXPECT_EQ(read(swmm_file(c)),
            "...Reading SWMM 5 results\n   2 nodes, total inflow, flow units CMS\n"
            "...Finished Extracting Data\n");
  EXPECT_TRUE(finished);
  ASSERT_EQ(store.series_count, 2);
  EXPECT_EQ(store.at(2).id, "OUT");
  EXPECT_EQ(store.at(2).count, 3);
  // With the builder's values, node OUT (kind 2, object 1) with code 4 gives 2140, 2140.25 and
  // 2140.5. The last of these is the largest, so it is also the peak checked below.
  EXPECT_EQ(store.at(2).values, (std::vector<float>{swmm_value(2, 1, 4, 0), swmm_value(2, 1, 4, 1),
                                               swmm_value(2, 1, 4, 2)}));
  EXPECT_EQ(store.read_times, (std::vector<float>{720.0f, 1440.0f, 2160.0f}));
  EXPECT_EQ(store.at(1).first_time, 720.0f);
  EXPECT_EQ(store.at(1).last_time, 2160.0f);
  ASSERT_EQ(store.peak_count(), 2);
  EXPECT_EQ(peak_cell(store, 2).q, swmm_value(2, 1, 4, 2));

  read(swmm_file(c), SwmmObjects::links);
  ASSERT_EQ(store.series_count, 1);
  EXPECT_EQ(store.at(1).id, "C1");
  // Link C1, code 0, period 1: 3000 + 0.25 = 3000.25.
  EXPECT_EQ(store.at(1).values[1], swmm_value(3, 0, 0, 1));
  EXPECT_EQ(read(swmm_file(c), SwmmObjects::subcatchments),
            "...Reading SWMM 5 results\n   1 subcatchments, runoff, flow units CMS\n"
            "...Finished Extracting Data\n");
  // Subcatchment S1, code 4, period 2: 1040 + 0.5 = 1040.5.
  EXPECT_EQ(store.at(1).values[2], swmm_value(1, 0, 4, 2));
}

// Each code other than 3 is named in the summary and warned of; code 9, having no name, shows as
// "code 9". The series are still read.
TEST_F(Swmm5Input, FlowUnitsOtherThanCmsAreWarnedOfOnce) {
  const struct {
    std::int32_t code;
    std::string text;
  } cases[] = {
      {0, "CFS"}, {1, "GPM"}, {2, "MGD"}, {4, "LPS"}, {5, "MLD"}, {9, "code 9"},
  };
  for (const auto& c : cases) {
    SwmmContent content = two_days();
    content.flow_units = c.code;
    EXPECT_EQ(read(swmm_file(content)),
              "...Reading SWMM 5 results\n   2 nodes, total inflow, flow units " + c.text +
                  "\n\nWARNING - Flow units " + c.text + " (not CMS, m3/s) in " + path +
                  ": values are written as stored.\n...Finished Extracting Data\n");
    EXPECT_TRUE(finished) << "a warning of units leaves the status as it is";
    EXPECT_EQ(store.series_count, 2);
  }
}

TEST_F(Swmm5Input, ARunThatDidNotFinishGivesItsCompletePeriods) {
  SwmmContent c = two_days();
  c.closing = false;
  std::string bytes = swmm_file(c);
  // Each period here holds an 8-byte date and 40 floats (8 + 2×6 + 5 + 15), so 168 bytes. Cutting
  // 5 bytes leaves the third period incomplete, and only two periods count.
  bytes.resize(bytes.size() - 5);  // into the third period
  EXPECT_EQ(read(bytes),
            "...Reading SWMM 5 results\n   2 nodes, total inflow, flow units CMS\n"
            "...Finished Extracting Data\n\nWARNING - SWMM 5 run did not finish: 2 complete "
            "periods read from " +
                path + "\n");
  // The warning of the unfinished run sets the store's input warning, so `finished` stays false.
  EXPECT_FALSE(finished);
  EXPECT_EQ(store.at(1).count, 2);
  EXPECT_EQ(store.read_times, (std::vector<float>{720.0f, 1440.0f}));
}

TEST_F(Swmm5Input, FilesItCannotConvertEndTheRunNamingThem) {
  SwmmContent wrong = two_days();
  wrong.magic = 1234;
  SwmmContent failed = two_days();
  failed.error_code = 303;
  SwmmContent no_links = two_days();
  no_links.links.clear();
  SwmmContent no_flow = two_days();
  // The list leaves out code 0, which is the code the links test above reads as link flow.
  no_flow.link_vars = {1, 2};
  SwmmContent no_periods = two_days();
  no_periods.periods.clear();
  SwmmContent many_nodes;
  many_nodes.nodes.assign(10001, "N");
  many_nodes.node_vars = {4};
  flowpack_test::swmm_add_periods(many_nodes, 1);
  SwmmContent many_periods;
  many_periods.nodes = {"N"};
  many_periods.node_vars = {4};
  // With no system variables each period holds one value, which keeps 10001 periods small.
  many_periods.system_vars = 0;
  flowpack_test::swmm_add_periods(many_periods, 10001);
  std::string long_name = swmm_file(two_days());
  // The header is seven 4-byte integers, so the first name length sits at bytes 28–31. Setting its
  // high byte to 0x40 makes that length far larger than the file.
  long_name[31] = '\x40';

  const std::string head = "...Reading SWMM 5 results\n";
  const std::string close = "\nPress Enter to Close\n[exit 1]";
  const struct {
    const char* what;
    std::string bytes;
    SwmmObjects objects;
    std::string message;
  } cases[] = {
      {"error code", swmm_file(failed), SwmmObjects::nodes,
       "SWMM 5 run failed with error code 303, results not converted"},
      {"name length", long_name, SwmmObjects::nodes,
       "SWMM 5 results file damaged (counts or name lengths do not fit in it)"},
      {"no links", swmm_file(no_links), SwmmObjects::links, "No links in SWMM 5 results file"},
      {"no link flow", swmm_file(no_flow), SwmmObjects::links,
       "No flow of links in SWMM 5 results file"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read(c.bytes, c.objects),
              head + "\nERROR - " + c.message + ".\n   " + path + "\n" + close)
        << c.what;
  }
  // A wrong opening mark is reported as a file of another kind, not as an error that ends the run.
  EXPECT_EQ(read(swmm_file(wrong)),
            head + "[no SWMM 5 results: no SWMM 5 file mark at its start]");
  EXPECT_EQ(read(swmm_file(no_periods)),
            head + "   2 nodes, total inflow, flow units CMS\n...Finished Extracting Data\n" +
                "\nERROR - No complete reporting period in SWMM 5 results file.\n   " + path +
                "\n" + close);
  // The series limit is hit before the summary line, so no "nodes" line appears.
  EXPECT_EQ(
      read(swmm_file(many_nodes)),
      head + "\nERROR - Exceeded maximum number of 10000 SWMM 5 time-series allowed.\n" + close);
  // The limit of values is the store's, met as the periods are appended.
  EXPECT_EQ(read(swmm_file(many_periods)),
            head + "   1 nodes, total inflow, flow units CMS\n" +
                "\nERROR - Exceeded maximum number of 10000 points in a SWMM 5 time-series.\n" +
                close);
}

}  // namespace
}  // namespace flowpack
