/*
 * Tests the helpers that read single lines and tags of WBNM result files. They recognise the peak
 * summary marker, cut a name off before its "::" tag, take the tag and the storm number from
 * marker lines, and build a design event name and a file-safe name from a tag. Every call here
 * takes text and returns a value, with no reader run.
 */
#include "readers/wbnm_layout.h"

#include <gtest/gtest.h>

namespace flowpack {
namespace {

TEST(WbnmLayout, PeakSummaryMarkers) {
  const struct {
    const char* line;
    bool peaks;
  } cases[] = {
      {"#####START_PEAK_SUMMARY###########", true},
      {"#####start_peak_summary", true},
      {"##### WBNM - START_PEAK_SUMMARY ######## ::1-1.00-60-1PTP(DES16)", true},
      {"#####WBNM-START_PEAK_SUMMARY", true},
      {"#####   START_PEAK_SUMMARY ::1-100-5-1(DES87)", true},
      {"##### WBNM - END_PEAK_SUMMARY ######## ::1-1.00-60-1PTP(DES16)", false},
      {"##### WBNM START_PEAK_SUMMARY", false},     // the dash belongs to the marker
      {"##### OTHER - START_PEAK_SUMMARY", false},  // only the model's own word
      {"#### START_PEAK_SUMMARY", false},           // a marker starts with five '#'
      {"#####START_HYDROGRAPHS_PEAK", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_peak_summary_marker(c.line), c.peaks) << c.line;
  }
}

TEST(WbnmLayout, NamesEndWhereTheTagBegins) {
  // Trailing blanks before "::" are dropped, while leading blanks are kept, as the "Node 7" case
  // shows.
  EXPECT_EQ(name_before_tag("Sub01       ::1-1.00-60-1PTP(DES16)"), "Sub01");
  EXPECT_EQ(name_before_tag("SUB1        ::1-Historic-Historic-Historic(REC"), "SUB1");
  EXPECT_EQ(name_before_tag("  Node 7   "), "  Node 7");  // no tag: as before
  EXPECT_EQ(name_before_tag("KED_28_01009"), "KED_28_01009");
  // tag_of returns the text after "::" without trailing blanks, and an empty string when the line
  // has no tag.
  EXPECT_EQ(tag_of("#####START_HYDROGRAPHS_Sub01       ::1-1.00-60-1PTP(DES16)  "),
            "1-1.00-60-1PTP(DES16)");
  EXPECT_EQ(tag_of("#####START_HYDROGRAPHS_Outlet"), "");
  // A number right after "#" is read, and any other text gives 0.
  EXPECT_EQ(storm_marker_number("#####START_STORM#12  "), 12);
  EXPECT_EQ(storm_marker_number("#####START_STORM_BLOCK####"), 0);
  EXPECT_EQ(storm_marker_number("#####START_STORM#"), 0);
}

TEST(WbnmLayout, EventNamesFromTags) {
  const struct {
    const char* tag;
    const char* design;  // design_event_name
    const char* safe;    // safe_tag_name
  } cases[] = {
      {"1-1.00-60-1PTP(DES16)", "1pcAEP_60min_TP01", "1-1p00-60-1PTP_DES16"},
      {"3-1.00-360-10PTP(DES16)", "1pcAEP_360min_TP10", "3-1p00-360-10PTP_DES16"},
      {"1-0.5-4320-3PTP(DES16)", "0p5pcAEP_4320min_TP03", "1-0p5-4320-3PTP_DES16"},
      {"2-63.20-90-7ptp(des16)", "63p2pcAEP_90min_TP07", "2-63p20-90-7ptp_des16"},
      {"1-0.05-60-1ATP(DES16)", "0p05pcAEP_60min_ATP01", "1-0p05-60-1ATP_DES16"},
      {"1-100-5-1(DES87)", "100yrARI_5min_TP01", "1-100-5-1_DES87"},
      {"1-100-4320-1(DES87", "100yrARI_4320min_TP01", "1-100-4320-1_DES87"},  // bracket cut
      {"1-Historic-Historic-Historic(REC", "", "1-Historic-Historic-Historic_REC"},
      {"1-1.00-60(DES16)", "", "1-1p00-60_DES16"},          // a part missing
      {"1-1%-60-1PTP(DES16)", "", "1-1_-60-1PTP_DES16"},    // not a number
      {"1-1.00-60-PTP(DES16)", "", "1-1p00-60-PTP_DES16"},  // no pattern number
      {"1-1.00-60-1PTP(DES99)", "", "1-1p00-60-1PTP_DES99"},
      {"/..\\*?:", "", "pp"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(design_event_name(c.tag), c.design) << c.tag;
    EXPECT_EQ(safe_tag_name(c.tag), c.safe) << c.tag;
  }
  // A tag that lacks its pattern part still counts as a design tag, even though design_event_name
  // gives an empty string for it.
  EXPECT_TRUE(is_design_tag("1-1.00-60(DES16)"));
  EXPECT_TRUE(is_design_tag("1-100-5-1(des87"));
  EXPECT_FALSE(is_design_tag("1-Historic-Historic-Historic(REC"));
}

}  // namespace
}  // namespace flowpack
