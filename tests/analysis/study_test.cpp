#include "analysis/study.h"

#include <gtest/gtest.h>

namespace flowpack {
namespace {

TEST(Study, GroupTableNames) {
  struct Case {
    const char* key;
    const char* extension;
    const char* name;
  };
  const Case cases[] = {
      {"Q1p_Meta", ".out", "Q1p_Meta_critical.out.csv"},
      {"study_1pcAEP", ".tot", "study_1pcAEP_critical.tot.csv"},
      {"1%AEP", "", "1%AEP_critical.csv"},
      {"", ".out", "storms_critical.out.csv"},  // every name part was duration or pattern
      {"Q*1?p<a>b:c\"d/e\\f|g", ".out", "Q_1_p_a_b_c_d_e_f_g_critical.out.csv"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(group_table_name(c.key, c.extension), c.name) << c.key;
  }
}

StudyStorm storm(const char* name, std::vector<float> peaks, std::size_t source) {
  StudyStorm s{name, name, {}, {}, std::string(name) + ".out", source, false, {}};
  for (float peak : peaks) {
    s.peaks.push_back(PeakCell{peak, 1});
  }
  return s;
}

// One analysis gives the groups, their tables' rows and every check, names'
// checks first, in the order the program warns them.
TEST(Study, ChecksAreRecordsInTheProgramsOrder) {
  StudyInput input;
  input.locations = {"Outlet", "Inlet"};
  input.sources = {{"", "Q__critical__Meta.out.csv", ".out"},
                   {"events", "events_critical.out.csv", ".out"}};
  input.storms = {storm("Q1p_30m_TP01_Meta", {10, 8}, 0), storm("Q1p_30m_TP02_Meta", {12, 7}, 0),
                  storm("Q1p_60m_TP01_Meta", {13}, 0), storm("storm_one", {1, 1}, 1)};
  const StudyAnalysis analysis = analyse_study(input);
  std::vector<StudyCheckKind> kinds;
  for (const StudyCheck& check : analysis.checks) {
    kinds.push_back(check.kind);
  }
  EXPECT_EQ(kinds, (std::vector<StudyCheckKind>{
                       StudyCheckKind::no_duration, StudyCheckKind::source_left_out,
                       StudyCheckKind::uneven_ensemble, StudyCheckKind::missing_peaks,
                       StudyCheckKind::duration_edge, StudyCheckKind::duration_edge}));
  EXPECT_EQ(analysis.checks[1].message,
            "Critical duration table not written: events_critical.out.csv");
  EXPECT_EQ(analysis.checks[2].message,
            "Uneven ensemble in group Q1p_Meta: 60 min has 1 storm, the group's other "
            "durations 2");
  EXPECT_TRUE(names_check(StudyCheckKind::source_left_out));
  EXPECT_FALSE(fails_study(StudyCheckKind::duration_edge));
  EXPECT_EQ(analysis.unreadable_storms, std::vector<std::string>{"storm_one"});
  // The one group left is its source's storms: it keeps the source's table
  // name and lists the locations its storms hold.
  ASSERT_EQ(analysis.groups.size(), 1u);
  EXPECT_EQ(analysis.tables[0].table_name, "Q__critical__Meta.out.csv");
  ASSERT_EQ(analysis.tables[0].table.rows.size(), 2u);
  EXPECT_EQ(analysis.tables[0].table.rows[0].critical_minutes, 60.0);
  EXPECT_EQ(analysis.tables[0].table.rows[1].edge, DurationEdge::shortest);
}

}  // namespace
}  // namespace flowpack
