/*
 * Checks how group_table_name builds a critical-duration table's name: the key, then "_critical",
 * then the input's extension, then ".csv".
 */
#include "driver/critical_groups.h"

#include <gtest/gtest.h>

namespace flowpack {
namespace {

TEST(CriticalGroups, GroupTableNames) {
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

}  // namespace
}  // namespace flowpack
