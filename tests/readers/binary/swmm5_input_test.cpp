/*
 * Runs the SWMM 5 results reader, read_swmm, on files built in memory by the swmm5_builder helpers
 * and checks three things: the exact console text, the series left in the HydrographStore, and
 * whether the run ended. The fixture writes each byte string to model.out in a temporary folder,
 * clears the console and store, and hands the reader a ReaderRun that carries the chosen object
 * kind and variable name, so each call to read starts afresh. The last two tests run the whole
 * program instead: one converts large files, the other compares .csv rows and peaks written as
 * they are read with those written from series held whole.
 */
#include "readers/binary/swmm5_input.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../../console_fixture.h"
#include "../../run_flowpack.h"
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
  std::string read(const std::string& bytes, SwmmObjectKind objects = SwmmObjectKind::nodes,
                   const std::string& variable = "") {
    // The console and the store are both cleared here, so a test may call read several times and
    // check only the latest file; finished, though, is written only when the reader returns
    // without ending the run.
    console.clear();
    store = HydrographStore{};
    flowpack_test::write_file(path, bytes);
    RunOptions options;
    options.input_format = FileKind::swmm;
    options.swmm_objects = objects;
    options.swmm_variable = variable;
    ConsoleSink messages;
    // The run is numbered as file 1 of argument 1 and shown as model.out, while its bytes come
    // from path; messages go to a local ConsoleSink.
    ReaderRun run{nullptr, store, options, 1, "model.out", path, nullptr, &messages};
    try {
      const int status = flowpack_test::run_to_end([&] { read_swmm(run); });
      // A non-negative status is taken as the exit code of a run the reader ended, recorded as
      // [exit n]; otherwise the reader returned, and the run counts as finished unless it set the
      // store's input_warning.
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

// One subcatchment, two nodes and one link over three periods, starting at the whole day 36526.0.
SwmmContent two_days() {
  SwmmContent c;
  c.subcatchments = {"S1"};
  c.nodes = {"J1", "OUT"};
  c.links = {"C1"};
  c.step = 43200;  // half a day, so the second day's times go on past 1440
  c.start = 36526.0;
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
  // Series are numbered from 1 in file order, so series 2 is the second node.
  EXPECT_EQ(store.at(2).id, "OUT");
  EXPECT_EQ(store.at(2).count, 3);
  // swmm_value(2, 1, 4, p) is kind 2 (nodes), object index 1 counted from 0, variable code 4 (the
  // total inflow named in the console line) and period p.
  EXPECT_EQ(store.at(2).values, (std::vector<float>{swmm_value(2, 1, 4, 0), swmm_value(2, 1, 4, 1),
                                                    swmm_value(2, 1, 4, 2)}));
  // Times are minutes from midnight of the first day: each period adds 43200 s, or 720 minutes, to
  // 36526.0, giving 720, 1440 and 2160.
  EXPECT_EQ(store.read_times, (std::vector<float>{720.0f, 1440.0f, 2160.0f}));
  EXPECT_EQ(store.at(1).first_time, 720.0f);
  EXPECT_EQ(store.at(1).last_time, 2160.0f);
  ASSERT_EQ(store.peaks.count(), 2);
  EXPECT_EQ(lone_file_peak(store.peaks, 1, 2).peak, swmm_value(2, 1, 4, 2));

  // Each read resets the store, so the link read leaves only C1, whose values are code 0 (flow) of
  // kind 3.
  read(swmm_file(c), SwmmObjectKind::links);
  ASSERT_EQ(store.series_count, 1);
  EXPECT_EQ(store.at(1).id, "C1");
  EXPECT_EQ(store.at(1).values[1], swmm_value(3, 0, 0, 1));
  // Subcatchments give code 4, runoff, of kind 1.
  EXPECT_EQ(read(swmm_file(c), SwmmObjectKind::subcatchments),
            "...Reading SWMM 5 results\n   1 subcatchments, runoff, flow units CMS\n"
            "...Finished Extracting Data\n");
  EXPECT_EQ(store.at(1).values[2], swmm_value(1, 0, 4, 2));
}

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
    // The units warning comes between the count line and the finished line and names the file; an
    // unknown code is shown as "code n" and warned of rather than refused.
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
  bytes.resize(bytes.size() - 5);  // into the third period
  // With no closing record and the last 5 bytes cut, the third period is incomplete, so only the
  // two whole periods reach the store, at 720 and 1440. The warning comes after the finished line.
  EXPECT_EQ(read(bytes),
            "...Reading SWMM 5 results\n   2 nodes, total inflow, flow units CMS\n"
            "...Finished Extracting Data\n\nWARNING - SWMM 5 run did not finish: 2 complete "
            "periods read from " +
                path + "\n");
  // Unlike the units warning, this one sets input_warning, so finished is false.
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
  no_flow.link_vars = {1, 2};
  SwmmContent no_periods = two_days();
  no_periods.periods.clear();
  std::string long_name = swmm_file(two_days());
  // Overwriting this header byte makes a name length run past what the file holds, which the
  // reader reports as damage rather than reading on.
  long_name[31] = '\x40';

  const std::string head = "...Reading SWMM 5 results\n";
  const std::string close = "\nPress Enter to Close\n[exit 1]";
  const struct {
    const char* what;
    std::string bytes;
    SwmmObjectKind objects;
    std::string message;
  } cases[] = {
      {"error code", swmm_file(failed), SwmmObjectKind::nodes,
       "SWMM 5 run failed with error code 303, results not converted"},
      {"name length", long_name, SwmmObjectKind::nodes,
       "SWMM 5 results file damaged (counts or name lengths do not fit in it)"},
      {"no links", swmm_file(no_links), SwmmObjectKind::links, "No links in SWMM 5 results file"},
      {"no link flow", swmm_file(no_flow), SwmmObjectKind::links,
       "No flow of links in SWMM 5 results file"},
  };
  // Each of these faults ends the run with exit 1, after the error, the file path on its own
  // indented line and the closing prompt.
  for (const auto& c : cases) {
    EXPECT_EQ(read(c.bytes, c.objects),
              head + "\nERROR - " + c.message + ".\n   " + path + "\n" + close)
        << c.what;
  }
  // A wrong mark is not an ERROR: the reader prints only its first line and then throws
  // NothingOfKind.
  EXPECT_EQ(read(swmm_file(wrong)), head + "[no SWMM 5 results: no SWMM 5 file mark at its start]");
  // With no periods the header is still read and reported, and the error comes only after the
  // finished line.
  EXPECT_EQ(read(swmm_file(no_periods)),
            head + "   2 nodes, total inflow, flow units CMS\n...Finished Extracting Data\n" +
                "\nERROR - No complete reporting period in SWMM 5 results file.\n   " + path +
                "\n" + close);
}

// Two pollutants, every variable code the engine lists for each kind.
SwmmContent with_pollutants() {
  SwmmContent c = two_days();
  c.pollutants = {"TSS", "Lead"};
  c.pollutant_units = {0, 1};
  c.subcatchment_vars = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  c.node_vars = {0, 1, 2, 3, 4, 5, 6, 7};
  c.link_vars = {0, 1, 2, 3, 4, 5, 6};
  // The periods follow the variable lists in force when swmm_add_periods runs, so after the lists
  // change the old periods are cleared and made again; feet below changes only the units and keeps
  // them.
  c.periods.clear();
  flowpack_test::swmm_add_periods(c, 3);
  return c;
}

TEST_F(Swmm5Input, AVariableIsFoundByNameWhereverTheFileListsIt) {
  SwmmContent full = with_pollutants();
  // An engine that lists fewer variables moves every pollutant forward.
  SwmmContent short_lists = with_pollutants();
  // With fewer codes listed, Lead (code 7 for nodes, 6 for links) moves to index 3 in the node
  // list and index 1 in the link list, yet it must still be found by name.
  short_lists.node_vars = {0, 4, 6, 7};
  short_lists.link_vars = {0, 6};
  short_lists.periods.clear();
  flowpack_test::swmm_add_periods(short_lists, 3);
  SwmmContent feet = with_pollutants();
  feet.flow_units = 0;  // CFS: lengths in feet; no warning of units for a depth
  // Names match without regard to letter case (HEAD, tss, lead), and the console shows the file's
  // own spelling. The CFS file gives ft, in/h and deg F, while flooding and outflow report the
  // flow units in place of a unit.
  const struct {
    const SwmmContent* file;
    SwmmObjectKind objects;
    std::string variable;
    int kind;  // as swmm_value numbers them
    std::int32_t code;
    std::string line;  // what the console says is read
  } cases[] = {
      {&full, SwmmObjectKind::nodes, "depth", 2, 0, "2 nodes, depth, unit m"},
      {&feet, SwmmObjectKind::nodes, "HEAD", 2, 1, "2 nodes, head, unit ft"},
      {&full, SwmmObjectKind::nodes, "flooding", 2, 5, "2 nodes, flooding, flow units CMS"},
      {&full, SwmmObjectKind::nodes, "tss", 2, 6, "2 nodes, TSS, unit mg/L"},
      {&short_lists, SwmmObjectKind::nodes, "Lead", 2, 7, "2 nodes, Lead, unit ug/L"},
      {&full, SwmmObjectKind::links, "velocity", 3, 2, "1 links, velocity, unit m/s"},
      {&short_lists, SwmmObjectKind::links, "lead", 3, 6, "1 links, Lead, unit ug/L"},
      {&full, SwmmObjectKind::subcatchments, "gwelev", 1, 6,
       "1 subcatchments, groundwater elevation, unit m"},
      {&feet, SwmmObjectKind::subcatchments, "rainfall", 1, 0, "1 subcatchments, rainfall, unit in/h"},
      {&full, SwmmObjectKind::subcatchments, "TSS", 1, 8, "1 subcatchments, TSS, unit mg/L"},
      {&full, SwmmObjectKind::system, "outflow", 4, 11, "system outflow, flow units CMS"},
      {&feet, SwmmObjectKind::system, "temperature", 4, 0, "system air temperature, unit deg F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variable);
    EXPECT_EQ(read(swmm_file(*c.file), c.objects, c.variable),
              "...Reading SWMM 5 results\n   " + c.line + "\n...Finished Extracting Data\n");
    // The number of series for each case: the one system series, the two nodes, or the single
    // subcatchment or link of two_days.
    const std::size_t objects = c.kind == 4 ? 1 : c.kind == 2 ? 2 : 1;
    ASSERT_EQ(store.series_count, static_cast<std::int32_t>(objects));
    for (std::size_t i = 0; i < objects; ++i) {
      EXPECT_EQ(
          store.at(static_cast<std::int32_t>(i + 1)).values,
          (std::vector<float>{swmm_value(c.kind, i, c.code, 0), swmm_value(c.kind, i, c.code, 1),
                              swmm_value(c.kind, i, c.code, 2)}));
    }
  }
  // After the loop the store holds the last case, the system temperature of the CFS file: its
  // series is named by the variable, and the label carries the unit.
  EXPECT_EQ(store.at(1).id, "temperature");
  EXPECT_EQ(store.values_label, "system air temperature (deg F)");
}

TEST_F(Swmm5Input, TheWholeSystemIsOneSeriesPerVariableNamedWithItsUnit) {
  SwmmContent c = with_pollutants();
  c.system_vars = 14;  // an older engine
  c.periods.clear();
  flowpack_test::swmm_add_periods(c, 3);
  EXPECT_EQ(read(swmm_file(c), SwmmObjectKind::system),
            "...Reading SWMM 5 results\n   14 system variables, flow units CMS\n"
            "...Finished Extracting Data\n");
  // A system read with no variable name takes every listed system variable, one series each, so
  // series k holds code k − 1: series 12 is code 11, outflow, and series 14 is code 13.
  ASSERT_EQ(store.series_count, 14);
  EXPECT_EQ(store.at(2).id, "rainfall (mm/h)");
  EXPECT_EQ(store.at(12).id, "outflow (m3/s)");
  EXPECT_EQ(store.at(14).values[2], swmm_value(4, 0, 13, 2));
  EXPECT_EQ(store.values_label, "system variables (unit after each name)");
}

TEST_F(Swmm5Input, ANameTheFileDoesNotRecordIsRefusedWithTheNamesItDoes) {
  SwmmContent c = with_pollutants();
  c.link_vars = {0, 1, 5};  // no velocity, volume, capacity or Lead
  c.periods.clear();
  flowpack_test::swmm_add_periods(c, 1);
  const std::string head = "...Reading SWMM 5 results\n\nERROR - No variable ";
  const std::string tail = ".\n   " + path + "\n\nPress Enter to Close\n[exit 1]";
  // An unknown name stops the run before any series is made. The message lists the names of that
  // kind in the file's order, with pollutants under their own names; the node list is whole
  // because only the link list was cut.
  EXPECT_EQ(read(swmm_file(c), SwmmObjectKind::nodes, "depht"),
            head + "depht of nodes in SWMM 5 results file. Variables of nodes it holds: depth, " +
                "head, volume, lateral, inflow, flooding, TSS, Lead" + tail);
  EXPECT_EQ(read(swmm_file(c), SwmmObjectKind::links, "lead"),
            head + "lead of links in SWMM 5 results file. Variables of links it holds: flow, " +
                "depth, TSS" + tail);
  // TSS is a pollutant name but not a system variable, so the 15 system names do not offer it.
  EXPECT_EQ(read(swmm_file(c), SwmmObjectKind::system, "TSS"),
            head + "TSS of system in SWMM 5 results file. Variables of system it holds: " +
                "temperature, rainfall, snow, losses, runoff, dwinflow, gwinflow, rdii, " +
                "directinflow, lateral, flooding, outflow, storage, evaporation, pet" + tail);
  EXPECT_EQ(store.series_count, 0) << "nothing is read";
}

TEST_F(Swmm5Input, TimesAreTheStartAndWholeStepsWhereTheDatesAgree) {
  SwmmContent c;
  c.nodes = {"N"};
  c.node_vars = {4};
  c.system_vars = 0;
  c.start = 36526.0 + 370.0 / 1440.0;  // 06:10, no exact binary fraction of a day
  c.step = 60;
  flowpack_test::swmm_add_periods(c, 3);
  read(swmm_file(c));
  // 06:10 is 370 minutes, and each 60 s step adds one, so whole minutes 371 to 373 come out even
  // though the start is not exact in binary.
  EXPECT_EQ(store.read_times, (std::vector<float>{371.0f, 372.0f, 373.0f}));
  EXPECT_EQ(store.input_step, 1.0f);
  // A step the dates contradict: the dates are taken, as the engine reported them.
  c.step = 120;
  // The periods were built with 60 s steps, so their dates stay one minute apart after the step is
  // raised; the times still follow the dates, and input_step falls to 0.
  read(swmm_file(c));
  EXPECT_EQ(store.read_times, (std::vector<float>{371.0f, 372.0f, 373.0f}));
  EXPECT_EQ(store.input_step, 0.0f);
}

// Past the tables' limits of the older formats: 12,000 periods of a minute,
// ending exactly on their last minute, and 10,001 nodes in a file of a
// single period, which converts on the step the file states.
TEST(Swmm5Run, LargeFilesConvertWholeOnTheirOwnStep) {
  flowpack_test::TempFolder work;
  SwmmContent week;
  week.nodes = {"N1", "N2"};
  week.node_vars = {4};
  week.system_vars = 0;
  week.start = 36526.0 + 370.0 / 1440.0;
  week.step = 60;
  // Starting at minute 370, 12000 one-minute periods end at 12370, the last row checked below.
  flowpack_test::swmm_add_periods(week, 12000);
  flowpack_test::write_file(work.path() / "week.out", swmm_file(week));
  SwmmContent city;
  city.nodes.resize(10001);
  for (std::size_t i = 0; i < city.nodes.size(); ++i) {
    city.nodes[i] = "N" + std::to_string(i + 1);
  }
  city.node_vars = {0, 4};
  city.system_vars = 0;
  flowpack_test::swmm_add_periods(city, 1);
  flowpack_test::write_file(work.path() / "city.out", swmm_file(city));

  auto result = flowpack_test::run_flowpack(work.path(), {"-b", "-csv", "week.out", "-swmm"});
  ASSERT_EQ(result.status, 0) << result.console;
  const std::string csv = flowpack_test::read_file(work.path() / "week.out.csv");
  // 12001 line ends for 12000 periods.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 12001);
  EXPECT_NE(csv.find("\n      371.00,"), std::string::npos);
  EXPECT_NE(csv.find("\n    12370.00,    5039.750,    5139.750"), std::string::npos)
      << csv.substr(csv.size() - 80);

  // A single period gives no step from its dates, so the time increment printed is the step stated
  // in the file, 5 minutes.
  result = flowpack_test::run_flowpack(work.path(), {"-b", "-vardepth", "city.out"});
  ASSERT_EQ(result.status, 0) << result.console;
  EXPECT_NE(result.console.find("Time increment:    5.0000\nMax increments:     1\n"),
            std::string::npos)
      << result.console;
  // The output name is made from the input's stem, the object kind and the variable.
  const std::string ts1 = flowpack_test::read_file(work.path() / "city_node_depth.out.ts1");
  EXPECT_NE(ts1.find("     10001,         1"), std::string::npos);
  EXPECT_NE(ts1.find("N10001\r\n        5.00,"), std::string::npos);
  const std::string peaks = flowpack_test::read_file(work.path() / "city_node_depth_peak_Q.csv");
  EXPECT_NE(peaks.find("\"N10001\",     1002000.000"), std::string::npos);
}

// .csv rows read from the file as they are written are those of the series
// held whole (as -s0 needs them, after its added zero row), block by block,
// with the same peaks.
TEST(Swmm5Run, RowsReadAsWrittenAreThoseOfTheSeriesHeldWhole) {
  flowpack_test::TempFolder work;
  SwmmContent c;
  c.nodes = {"J1", "J2", "J3"};
  c.node_vars = {0, 4};
  c.system_vars = 0;
  flowpack_test::swmm_add_periods(c, 20);
  c.periods[7].values[3] = 1.0e6f;  // J2's inflow peaks in the middle
  flowpack_test::write_file(work.path() / "a.out", swmm_file(c));
  auto run = [&](std::vector<std::string> args) {
    // Both runs share the batch, SWMM, .csv and -col2 options; only -s0, which holds each series
    // whole, differs.
    args.insert(args.begin(), {"-b", "-swmm", "-csv", "-col2"});
    args.push_back("a.out");
    const auto result = flowpack_test::run_flowpack(work.path(), args);
    EXPECT_EQ(result.status, 0) << result.console;
    return std::pair{flowpack_test::read_file(work.path() / "a.out.csv"),
                     flowpack_test::read_file(work.path() / "a_peak_Q.csv")};
  };
  const auto [streamed, streamed_peaks] = run({});
  auto [held, held_peaks] = run({"-s0"});
  // Each block's header is followed by the added zero row.
  for (std::size_t at = held.find("Time"); at != std::string::npos;
       at = held.find("Time", at + 1)) {
    // row is where the line after the header starts; erasing up to and including its newline
    // removes the zero row, and the search then goes on past this header.
    const std::size_t row = held.find('\n', at) + 1;
    held.erase(row, held.find('\n', row) + 1 - row);
  }
  EXPECT_EQ(streamed, held);
  EXPECT_EQ(streamed_peaks, held_peaks);
  // The planted 1.0e6 must appear, so the two peak files are not equal merely because both lack
  // it.
  EXPECT_NE(streamed_peaks.find("1000000.000"), std::string::npos) << streamed_peaks;
}

}  // namespace
}  // namespace flowpack
