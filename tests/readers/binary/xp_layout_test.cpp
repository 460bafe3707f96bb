/*
 * Tests layout detection, the header checks and read_xp_series directly. Builder files of all five
 * layouts, with whole-step or per-value steps and with or without pollutants, must be told apart
 * and read back with their names, hours and flows. Files that fit no layout must come out as none
 * and read as empty. xp_header_plausible and xp_whole_step_names are checked against tables that
 * probe each limit from both sides.
 */
#include "readers/binary/xp_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "readers/binary/xp_steps.h"
#include "xp_builder.h"

namespace flowpack {
namespace {

using flowpack_test::XpFileContent;

// The second name is longer than ten characters, so the ten-character whole-step names of layouts
// 2, 4 and 5 show as cut.
XpFileContent two_nodes(int layout, double layoutvalue, std::size_t pollutants) {
  XpFileContent f;
  f.layout = layout;
  f.layoutvalue = layoutvalue;
  f.nodes = {"Node_A", "Outlet_Twelve"};
  f.pollutants.assign(pollutants, "TSS");
  f.steps = {
      {1993001, 0.0, {0.0, 1.5}}, {1993001, 300.0, {2.25, 3.0}}, {1993001, 600.0, {0.5, 4.0}}};
  return f;
}

TEST(XpLayout, EachLayoutIsToldApartAndReadInStep) {
  flowpack_test::TempFolder work;
  for (int layout = 1; layout <= 5; ++layout) {
    // A LAYOUTVALUE above 0 makes the builder write whole-step records; -1 gives per-value
    // records.
    for (double layoutvalue : {1.0, -1.0}) {  // whole-step and per-value steps
      for (std::size_t pollutants : {0u, 2u}) {
        XpFileContent f = two_nodes(layout, layoutvalue, pollutants);
        std::string path = flowpack_test::write_xp(work.path(), "f.int", flowpack_test::xp_file(f));
        SCOPED_TRACE("layout " + std::to_string(layout) + " value " + std::to_string(layoutvalue) +
                     " pollutants " + std::to_string(pollutants));
        XpHeader header;
        // The enum is compared by casting the builder's layout number, so its values must stay 1
        // to 5 in builder order.
        ASSERT_EQ(detect_xp_layout(path, header), static_cast<XpFileLayout>(layout));
        EXPECT_EQ(header.nnode, 2);
        EXPECT_EQ(header.npollut, static_cast<std::int32_t>(pollutants));

        // The two limits are the steps and nodes the caller holds, well above this file's 3 and 2.
        XpSeriesRead read = read_xp_series(path, 10000, 10000);
        ASSERT_EQ(read.ntime, 3);
        ASSERT_EQ(read.series_count, 2);
        // Layouts 2, 4 and 5 keep ten characters of a whole-step name.
        bool short_names = layoutvalue > 0 && layout != 1 && layout != 3;
        // Names come back padded with blanks to 16 characters, whatever width was stored.
        EXPECT_EQ(read.header.node_name(0), "Node_A          ");
        EXPECT_EQ(read.header.node_name(1), short_names ? "Outlet_Twe      " : "Outlet_Twelve   ");
        // Hours are the step seconds over 3600, e.g. 300 s gives 300/3600.
        EXPECT_EQ(read.hours, (std::vector<float>{0.0f, 300.0f / 3600.0f, 600.0f / 3600.0f}));
        EXPECT_EQ(read.flows[0], (std::vector<float>{0.0f, 2.25f, 0.5f}));
        EXPECT_EQ(read.flows[1], (std::vector<float>{1.5f, 3.0f, 4.0f}));
      }
    }
  }
}

TEST(XpLayout, FilesThatFitNoLayout) {
  flowpack_test::TempFolder work;
  std::string whole = flowpack_test::xp_file(two_nodes(1, -1.0, 0));
  // A record file whose H6 (36 bytes, ending at 4 + 80 + 8 + 80 + 8 + 12 +
  // 8 + 80 + 8 + 80 + 8 + 36) is followed by a length that is not its own.
  std::string mismatched = flowpack_test::xp_file(two_nodes(3, -1.0, 0));
  // Byte 412 is the low byte of H6's trailing length, so 36 becomes 35 while the leading length
  // stays 36.
  mismatched[412] = 35;
  // A layout-1 stream has no length fields, so H6 lies at bytes 332 to 368 (80 + 80 + 12 + 80 + 80
  // before it), and 360 bytes stop inside it. Bytes of 0xff read as -1 in every 4-byte count.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut inside H6", whole.substr(0, 360)},
      {"text only", std::string(2000, ' ')},
      {"negative node count in every layout", std::string(2000, '\xff')},
      {"record lengths that disagree", mismatched},
  };
  for (const auto& c : cases) {
    std::string path = flowpack_test::write_xp(work.path(), "bad.int", c.bytes);
    XpHeader header;
    EXPECT_EQ(detect_xp_layout(path, header), XpFileLayout::none) << c.what;
    // A file of no layout still reads without failing, giving zero steps and zero series.
    XpSeriesRead read = read_xp_series(path, 10000, 10000);
    EXPECT_EQ(read.ntime, 0) << c.what;
    EXPECT_EQ(read.series_count, 0) << c.what;
  }
  XpHeader header;
  // A missing path and a folder are both refused as none rather than failing.
  EXPECT_EQ(detect_xp_layout((work.path() / "missing.int").string(), header), XpFileLayout::none);
  EXPECT_EQ(detect_xp_layout(work.path().string(), header), XpFileLayout::none) << "a folder";
}

TEST(XpLayout, PlausibilityOfTheHeader) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // 100000 nodes, 1000 pollutants, start date 20000000 and start time 2.0e10 pass; one past each
  // fails, as do negative counts, dates and times. A start time of 1e-12 fails where float 1e-10
  // passes. LAYOUTVALUE passes at 0 and large negatives, but fails at ±1e-11 and 3e30 while float
  // 2e30 passes. NaN passes in both reals, and nothing passes without H6 read.
  const struct {
    bool h6_read;
    std::int32_t nnode, npollut, startdate;
    double starttime, layoutvalue;
    bool plausible;
  } cases[] = {
      {true, 13, 2, 2008001, 0.0, -3.175, true},
      {false, 13, 2, 2008001, 0.0, -3.175, false},
      {true, 100000, 1000, 20000000, 2.0e10, 1.0, true},
      {true, 100001, 0, 1993001, 0.0, 1.0, false},
      {true, 1, 1001, 1993001, 0.0, 1.0, false},
      {true, 1, 0, 20000001, 0.0, 1.0, false},
      {true, -1, 0, 1993001, 0.0, 1.0, false},
      {true, 1, -1, 1993001, 0.0, 1.0, false},
      {true, 1, 0, -1, 0.0, 1.0, false},
      {true, 1, 0, 1993001, 2.1e10, 1.0, false},
      {true, 1, 0, 1993001, -1.0, 1.0, false},
      {true, 1, 0, 1993001, 1.0e-12, 1.0, false},
      {true, 1, 0, 1993001, static_cast<double>(1.0e-10f), 1.0, true},
      {true, 1, 0, 1993001, nan, 1.0, true},
      {true, 1, 0, 1993001, 0.0, 0.0, true},
      {true, 1, 0, 1993001, 0.0, -5.0, true},
      {true, 1, 0, 1993001, 0.0, -1.0e35, true},
      {true, 1, 0, 1993001, 0.0, 3.0e30, false},
      {true, 1, 0, 1993001, 0.0, static_cast<double>(2.0e30f), true},
      {true, 1, 0, 1993001, 0.0, 1.0e-11, false},
      {true, 1, 0, 1993001, 0.0, -1.0e-11, false},
      {true, 1, 0, 1993001, 0.0, nan, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        xp_header_plausible(c.h6_read, c.nnode, c.npollut, c.startdate, c.starttime, c.layoutvalue),
        c.plausible)
        << c.nnode << " " << c.npollut << " " << c.startdate << " " << c.starttime << " "
        << c.layoutvalue;
  }
}

// Whole-step names come either from a LAYOUTVALUE above 0 or from a source exactly "rafts" in
// lower case, at the start and followed only by blanks.
TEST(XpLayout, RaftsSourceSelectsWholeStepNames) {
  const struct {
    const char* source;
    double layoutvalue;
    bool whole_step;
  } cases[] = {
      {"rafts", -1.0, true},    {"rafts", 0.0, true}, {"RAFTS", -1.0, false},
      {" rafts", -1.0, false},  {"", 0.0, false},     {"Runoff Layer", 0.5, true},
      {"rafts x", -1.0, false},
  };
  for (const auto& c : cases) {
    XpHeader header;
    // Blanks first, so the copied name is followed by blanks as it would be in a file's
    // fixed-width source field.
    header.source.fill(' ');
    std::string source = c.source;
    std::copy(source.begin(), source.end(), header.source.begin());
    header.layoutvalue = c.layoutvalue;
    EXPECT_EQ(xp_whole_step_names(header), c.whole_step) << '"' << c.source << '"';
  }
}

}  // namespace
}  // namespace flowpack
