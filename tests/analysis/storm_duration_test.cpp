#include "analysis/storm_duration.h"

#include <gtest/gtest.h>

namespace flowpack {
namespace {

using Found = StormDuration::Found;

TEST(StormDuration, DurationsInNames) {
  struct Case {
    const char* name;
    Found found;
    double minutes;
  };
  const Case cases[] = {
      {"60m", Found::one, 60},
      {"30m_tp01", Found::one, 30},
      {"Q100_720min_TP10", Found::one, 720},
      {"Q1p_60m_TP03_Meta", Found::one, 60},  // "1p" is not a number with a unit
      {"du4p5hour", Found::one, 270},
      {"du4P5HOUR", Found::one, 270},  // any letter case
      {"2h", Found::one, 120},
      {"storm_1.5hrs", Found::one, 90},
      {"0p1h", Found::one, 6},  // exactly 6, not 6.000000000000001
      {"3days", Found::one, 4320},
      {"1d_rain", Found::one, 1440},
      {"10mins", Found::one, 10},
      {"10minutes", Found::one, 10},
      {"15m2", Found::one, 15},  // a digit may follow the unit
      {"7.5min", Found::one, 7.5},
      {"60m_60min", Found::one, 60},  // the same duration twice is one
      {"100mm", Found::none, 0},      // a rainfall depth
      {"tp03", Found::none, 0},       // a pattern number
      {"60mint", Found::none, 0},     // a letter follows the unit
      {"Q100_Meta", Found::none, 0},
      {"60", Found::none, 0},              // a plain number only counts for WBNM storms
      {"1234567890123m", Found::none, 0},  // too many digits to be a duration
      {"60m_2h", Found::several, 60},
      {"Q1p_.5h_TP01", Found::one, 30},  // a lone point starts a fraction
      {"1.2.5h", Found::none, 0},        // a second point: no number to trust
      {"du6hourtp3", Found::one, 360},   // a pattern may follow the unit
      {"6htpx", Found::none, 0},         // but only a pattern with its number
  };
  for (const Case& c : cases) {
    StormDuration d = duration_in_name(c.name, false);
    EXPECT_EQ(d.found, c.found) << c.name;
    if (c.found != Found::none) {
      EXPECT_EQ(d.minutes, c.minutes) << c.name;
    }
  }
  EXPECT_EQ(duration_in_name("60m_2h", false).other, 120.0);
}

TEST(StormDuration, PlainNumbersAreMinutesForWbnmStorms) {
  EXPECT_EQ(duration_in_name("60", true).found, Found::one);
  EXPECT_EQ(duration_in_name("60", true).minutes, 60.0);
  EXPECT_EQ(duration_in_name("4.5", true).minutes, 4.5);
  // Anything beside the number: the ordinary rule.
  EXPECT_EQ(duration_in_name("2h", true).minutes, 120.0);
  EXPECT_EQ(duration_in_name("60 yr", true).found, Found::none);
}

TEST(StormDuration, MinutesInShortestForm) {
  EXPECT_EQ(minutes_text(7.5), "7.5");
  EXPECT_EQ(minutes_text(60), "60");
  EXPECT_EQ(minutes_text(4320), "4320");
  EXPECT_EQ(minutes_text(1000000), "1000000");  // never an exponent
}

}  // namespace
}  // namespace flowpack
