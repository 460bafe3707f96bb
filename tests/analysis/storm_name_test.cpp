#include "analysis/storm_name.h"

#include "analysis/aep_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace flowpack {
namespace {

constexpr long k_none = -1;
constexpr double k_unread = -1.0;

// Each naming convention met in study folders, and names that must not be
// read as more than they say.
TEST(StormName, PartsOfNames) {
  struct Case {
    const char* name;
    double minutes;  // 0: no duration
    long pattern;
    const char* key;
    double aep;  // percent
  };
  const Case cases[] = {
      {"Q1p_60m_TP03_Meta", 60, 3, "Q1p_Meta", 1},
      {"aep1_du2hourtp4", 120, 4, "aep1", 1},
      {"aep1_du6hourtp3", 360, 3, "aep1", 1},  // a pattern may follow the unit directly
      {"1%AEP_90min_TP07", 90, 7, "1%AEP", 1},
      {"0.5EY_30m_TP01", 30, 1, "0.5EY", 100 * (1 - std::exp(-0.5))},
      {"2EY_30m_Tp2", 30, 2, "2EY", 100 * (1 - std::exp(-2.0))},
      {"1pcAEP_60min_TP01", 60, 1, "1pcAEP", 1},
      {"0p5pcAEP_60min_TP01", 60, 1, "0p5pcAEP", 0.5},
      {"100yrARI_5min_TP01", 5, 1, "100yrARI", 1},
      {"ARI_20_1h_tp-5", 60, 5, "ARI_20", 5},
      {"AEP_0.5_2h_TP_10", 120, 10, "AEP_0.5", 0.5},
      {"1in100_45m_pattern3", 45, 3, "1in100", 1},
      {"1_in_2000_45m_pat03", 45, 3, "1_in_2000", 0.05},
      {"10pct-12h-TP1", 720, 1, "10pct", 10},
      {"Q5y_60m_TP01", 60, 1, "Q5y", 20},
      {"Q1p_CC_30m_TP01", 30, 1, "Q1p_CC", 1},  // a scenario: a group of its own
      {"Q1p_.5h_TP01", 30, 1, "Q1p", 1},        // half an hour, never 5 hours
      {"Q1p_1.2.5h", 0, k_none, "Q1p_1.2.5h", 1},
      {"Q100_60m_TP01", 60, 1, "Q100", k_unread},               // a plain Q100 says no probability
      {"Q100_100mm_tp", 0, k_none, "Q100_100mm_tp", k_unread},  // depth; "tp" without digits
      {"tP3_60m", 60, k_none, "tP3", k_unread},
      {"Q1p_2pc_60m", 60, k_none, "Q1p_2pc", k_unread},  // two probabilities: neither
      {"200%_60m", 60, k_none, "200%", k_unread},
      {"60", 0, k_none, "60", k_unread},
  };
  for (const Case& c : cases) {
    StormName parts = storm_name_parts(c.name, false);
    EXPECT_EQ(parts.duration.found == StormDuration::Found::one, c.minutes > 0) << c.name;
    if (c.minutes > 0) {
      EXPECT_EQ(parts.duration.minutes, c.minutes) << c.name;
    }
    EXPECT_EQ(parts.pattern.value_or(k_none), c.pattern) << c.name;
    EXPECT_EQ(parts.key, c.key) << c.name;
    std::optional<double> aep = aep_percent_in(parts.key);
    EXPECT_EQ(aep.has_value(), c.aep != k_unread) << c.name;
    if (aep && c.aep != k_unread) {
      EXPECT_DOUBLE_EQ(*aep, c.aep) << c.name;
    }
  }
}

TEST(StormName, PlainWbnmStormNumberLeavesAnEmptyKey) {
  StormName parts = storm_name_parts("60", true);
  EXPECT_EQ(parts.duration.minutes, 60.0);
  EXPECT_EQ(parts.key, "");
}

// Every way a name may state the AEP, as the tables and pages write it:
// four significant figures at most, no trailing zeros, never asterisks.
TEST(StormName, AepTextOfEverySpelling) {
  const std::pair<const char*, const char*> cases[] = {
      {"Q1p", "1"},
      {"1%", "1"},
      {"1%AEP", "1"},
      {"1pc", "1"},
      {"0p5pcAEP", "0.5"},
      {"10pct", "10"},
      {"aep1", "1"},
      {"AEP_0.5", "0.5"},
      {"AEP 0.2", "0.2"},
      {"0.5EY", "39.35"},
      {"1EY", "63.21"},
      {"2EY", "86.47"},
      {"0.2EY", "18.13"},
      {"6EY", "99.75"},
      {"1in100", "1"},
      {"1_in_2000", "0.05"},
      {"1in3", "33.33"},
      {"1 in 7", "14.29"},
      {"Q5y", "20"},
      {"100yr", "1"},
      {"3year", "33.33"},
      {"100yrARI", "1"},
      {"ARI_100", "1"},
      {"ARI10000", "0.01"},
      {"1in1000000", "0.0001"},
      {"Q63.2p", "63.2"},
      {"0.05%", "0.05"},
  };
  for (const auto& [key, text] : cases) {
    std::optional<double> aep = aep_percent_in(key);
    ASSERT_TRUE(aep.has_value()) << key;
    EXPECT_EQ(aep_text(*aep), text) << key;
  }
  EXPECT_EQ(aep_text(100.0 * 0.5 / 1.0), "50");
  EXPECT_EQ(aep_text(99.9994), "100");  // 12EY: four figures round it up
  EXPECT_EQ(aep_text(0.0000123456), "0.00001235");
}

// Keys that differ only in the AEP they state make one series.
TEST(StormName, KeyWithoutAep) {
  EXPECT_EQ(key_without_aep("Q1p_Meta"), "Q#_Meta");
  EXPECT_EQ(key_without_aep("Q0p5p_Meta"), "Q#_Meta");
  EXPECT_EQ(key_without_aep("Q1p_CC_Meta"), "Q#_CC_Meta");
  EXPECT_EQ(key_without_aep("0.5EY_Meta"), "#_Meta");
  EXPECT_EQ(key_without_aep("aep1"), "#");
  EXPECT_EQ(key_without_aep("ARI_100_x"), "#_x");
  EXPECT_EQ(key_without_aep("1_in_2000"), "#");
  EXPECT_EQ(key_without_aep("Q100_Meta"), "Q100_Meta");
}

TEST(StormName, ShortestText) {
  EXPECT_EQ(shortest_text(0.5), "0.5");
  EXPECT_EQ(shortest_text(1.0), "1");
  EXPECT_EQ(shortest_text(100.0 / 2000.0), "0.05");
}

}  // namespace
}  // namespace flowpack
