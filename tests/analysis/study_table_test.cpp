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

namespace flowpack {
namespace {

TEST(StudyTable, PeaksInLongFormByGroupDurationPatternLocation) {
  // Storms in run order 60 min before 30 min, pattern 2 before 1, and one
  // without a pattern number; the group without an AEP comes last.
  StudyGroup rare = group("Q1p_Meta", 1.0,
                          {{"Q1p_60m_TP02_Meta", 60, {12, 7}},
                           {"Q1p_30m_Meta", 30, {9, -1}},
                           {"Q1p_30m_TP02_Meta", 30, {10, 8}},
                           {"Q1p_30m_TP01_Meta", 30, {11, 6.5f}}});
  rare.patterns = {2, std::nullopt, 2, 1};
  rare.files = {"a.out", "b.out", "c.out", "d.out"};
  StudyGroup pmf = group("PMF", std::nullopt, {{"PMF_30m", 30, {30, 20}}});
  StudyGroup frequent = group("Q0.5EY", 39.346934028736655, {{"Q0.5EY_30m_TP01", 30, {3}}});
  frequent.patterns = {1};
  const ResultTable table = peak_rows({"A", "B  "}, {rare, pmf, frequent}, "m3/s");
  std::vector<std::string> headings;
  for (const TableColumn& column : table.columns) {
    headings.push_back(column.heading);
  }
  EXPECT_EQ(headings, (std::vector<std::string>{"Storm", "Group", "AEP (%)", "Duration (min)",
                                                "Pattern", "ID", "Peak", "File"}));
  const std::vector<std::vector<std::string>> expected = {
      {"Q0.5EY_30m_TP01", "Q0.5EY", "39.35", "30", "1", "A", "3.000", ""},
      {"Q1p_30m_TP01_Meta", "Q1p_Meta", "1", "30", "1", "A", "11.000", "d.out"},
      {"Q1p_30m_TP01_Meta", "Q1p_Meta", "1", "30", "1", "B", "6.500", "d.out"},
      {"Q1p_30m_TP02_Meta", "Q1p_Meta", "1", "30", "2", "A", "10.000", "c.out"},
      {"Q1p_30m_TP02_Meta", "Q1p_Meta", "1", "30", "2", "B", "8.000", "c.out"},
      {"Q1p_30m_Meta", "Q1p_Meta", "1", "30", "", "A", "9.000", "b.out"},
      {"Q1p_60m_TP02_Meta", "Q1p_Meta", "1", "60", "2", "A", "12.000", "a.out"},
      {"Q1p_60m_TP02_Meta", "Q1p_Meta", "1", "60", "2", "B", "7.000", "a.out"},
      {"PMF_30m", "PMF", "", "30", "", "A", "30.000", ""},
      {"PMF_30m", "PMF", "", "30", "", "B", "20.000", ""},
  };
  ASSERT_EQ(table.row_count(), expected.size());
  for (std::size_t r = 0; r < expected.size(); ++r) {
    for (std::size_t c = 0; c < expected[r].size(); ++c) {
      EXPECT_EQ(table.cell(r, c), expected[r][c]) << "row " << r << ", column " << c;
    }
  }
}

}  // namespace
}  // namespace flowpack
