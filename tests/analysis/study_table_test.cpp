#include "analysis/study_table.h"

#include <gtest/gtest.h>

namespace flowpack {
namespace {

// A group of storms given as (name, minutes, {peak per location}); a
// negative peak is no record there.
StudyGroup group(std::string name, std::optional<double> aep,
                 std::initializer_list<std::tuple<const char*, double, std::vector<float>>> runs) {
  StudyGroup g;
  g.name = std::move(name);
  g.aep_percent = aep;
  std::int32_t locations = 0;
  for (const auto& [storm, minutes, peaks] : runs) {
    Storm s{storm, minutes, {}};
    for (float q : peaks) {
      s.peaks.push_back(q < 0 ? PeakCell{} : PeakCell{q, 1});
    }
    locations = std::max(locations, static_cast<std::int32_t>(peaks.size()));
    g.storms.push_back(std::move(s));
  }
  g.results = critical_of_group(g.storms, locations);
  return g;
}

TEST(StudyTable, GroupsFromFrequentToRareThenUnparsedByName) {
  const std::vector<StudyGroup> groups = {
      group("Q1p", 1.0, {}),    group("Qpmf", std::nullopt, {}),     group("Q5p", 5.0, {}),
      group("Q1p_CC", 1.0, {}), group("Qextreme", std::nullopt, {}), group("Q0p5", 0.5, {})};
  const std::vector<std::size_t> expected = {2, 0, 3, 5, 4, 1};
  EXPECT_EQ(study_order(groups), expected);
}

TEST(StudyTable, LongFormRowsByLocationThenAep) {
  const std::vector<StudyGroup> groups = {
      group("Q1p_Meta", 1.0,
            {{"Q1p_30m_TP01_Meta", 30, {10, 8}}, {"Q1p_60m_TP01_Meta", 60, {12, 7}}}),
      // No record at B: no row for it there. No AEP: the cell stays blank.
      group("PMF_Meta", std::nullopt, {{"PMF_30m_TP01_Meta", 30, {30, -1}}}),
      // At B the rarer AEP's figure falls below the 1% one: a note.
      group("Q0p5p_Meta", 0.5, {{"Q0p5p_30m_TP01_Meta", 30, {14, 7}}})};
  const std::string expected =
      "\"ID\",\"Group\",\"AEP (%)\",\"Critical duration (min)\",\"Median peak\","
      "\"Representative storm\",\"Representative peak\",\"Storms\",\"Critical at edge\","
      "\"Note\"\r\n"
      "\"A\",\"Q1p_Meta\",               1,              60,          12.000,"
      "\"Q1p_60m_TP01_Meta\",          12.000,               2,\"longest\",\"\"\r\n"
      "\"A\",\"Q0p5p_Meta\",             0.5,              30,          14.000,"
      "\"Q0p5p_30m_TP01_Meta\",          14.000,               1,\"only\",\"\"\r\n"
      "\"A\",\"PMF_Meta\",,              30,          30.000,"
      "\"PMF_30m_TP01_Meta\",          30.000,               1,\"only\",\"\"\r\n"
      "\"B\",\"Q1p_Meta\",               1,              30,           8.000,"
      "\"Q1p_30m_TP01_Meta\",           8.000,               2,\"shortest\",\"\"\r\n"
      "\"B\",\"Q0p5p_Meta\",             0.5,              30,           7.000,"
      "\"Q0p5p_30m_TP01_Meta\",           7.000,               1,\"only\","
      "\"below 1% AEP (Q1p_Meta)\"\r\n";
  EXPECT_EQ(study_table({"A", "B  "}, groups), expected);
}

TEST(StudyTable, StormsToRunOncePerRepresentativeByDuration) {
  // Location 1 and 3 share the 2 h storm; location 2's is the 30 min one,
  // met later in run order but listed first.
  const StudyGroup g = group(
      "Q1p", 1.0,
      {{"2h_TP01", 120, {9, 1, 9}}, {"2h_TP02", 120, {8, 1, 8}}, {"30m_TP01", 30, {1, 5, 1}}});
  const std::vector<StormToRun> runs = storms_to_run(g);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].storm, 2u);
  EXPECT_EQ(runs[0].locations, std::vector<std::size_t>{1});
  EXPECT_EQ(runs[1].storm, 0u);
  EXPECT_EQ(runs[1].locations, (std::vector<std::size_t>{0, 2}));
}

}  // namespace
}  // namespace flowpack
