#include "driver/output_names.h"

#include <gtest/gtest.h>

#include "support/platform.h"

namespace flowpack {
namespace {

TEST(OutputNames, ArgumentFileNames) {
  struct Case {
    std::string_view argument;
    std::string_view expected;
  };
  // The base name of a single file is "Q100_Meta".
  const Case cases[] = {
      {"Q100_Meta.out", "Q100_Meta_peak_Q.csv"},
      {"Q100*.out", "Q100_peak_Q_.out.csv"},
      {"1%AEP_?0min_TP0?_Meta.out", "1%AEP__peak_Q_0min_TP0__Meta.out.csv"},  // '?' alone
      {"Q*_*_TP01_Meta.out", "Q_peak_Q____TP01_Meta.out.csv"},                // two '*'
      {"*", "_peak_Q_.csv"},
      {"data/Q100*.out  ", "data/Q100_peak_Q_.out.csv"},  // beside the files it names
      {"run*/Q100_Meta.out", "Q100_Meta_peak_Q.csv"},     // a folder is taken as written
      {"run*/Q?00.out", "run*/Q_peak_Q_00.out.csv"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(argument_file_name(c.argument, "Q100_Meta", "_peak_Q"), c.expected) << c.argument;
  }
  EXPECT_EQ(argument_file_name("Q1p_*_Meta.out", "x", "_critical"), "Q1p__critical__Meta.out.csv");
}

TEST(OutputNames, PatternsAndWildcardFreeNames) {
  EXPECT_TRUE(is_pattern("Q100?.out"));
  EXPECT_TRUE(is_pattern("data/*"));
  EXPECT_FALSE(is_pattern("run*/Q100.out"));
  EXPECT_FALSE(is_pattern("Q100[1].out"));  // '[' is an ordinary character
  EXPECT_EQ(without_wildcards("a*b?c.ts1"), "a_b_c.ts1");
  EXPECT_EQ(without_wildcards("run*/a?.csv"), "run*/a_.csv");
  EXPECT_EQ(storm_file_name("Q*.tot", "_peak_Q"), "Q__peak_Q.tot.csv");
}

// The same file under two spellings is one output; different folders are not.
TEST(OutputNames, ClaimsRefuseAnOutputWrittenBefore) {
  WrittenOutputs written;
  EXPECT_FALSE(
      claim_outputs(written, {"Q100_Meta_tot.ts1", "Q100_Meta_loc.ts1"}, "Existing/Q100_Meta.out"));
  EXPECT_FALSE(claim_outputs(written, {"Existing/_peak_Q__Meta.out.csv"}, "Existing/*_Meta.out"));
  EXPECT_FALSE(claim_outputs(written, {"Developed/_peak_Q__Meta.out.csv"}, "Developed/*_Meta.out"));

  auto again = claim_outputs(written, {"Q50_Meta_tot.ts1", "./Q100_Meta_loc.ts1"},
                             "Developed/Q100_Meta.out");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->output, "./Q100_Meta_loc.ts1");
  EXPECT_EQ(again->earlier_input, "Existing/Q100_Meta.out");
  // Nothing of a refused claim is recorded.
  EXPECT_FALSE(claim_outputs(written, {"Q50_Meta_tot.ts1"}, "Q50_Meta.out"));
  // Letter case tells files apart only where the system does.
  EXPECT_EQ(claim_outputs(written, {"q100_meta_tot.ts1"}, "q100_meta.out").has_value(), k_windows);
  EXPECT_FALSE(claim_outputs(written, {"", ""}, "kolva.bc"));  // no local outputs
}

}  // namespace
}  // namespace flowpack
