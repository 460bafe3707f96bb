/*
 * Checks write_ts2 on two series of different lengths. A spreads its first_time to last_time
 * minutes evenly over its three values and is written in hours, while B carries its own hours.
 * Each series gets a time column and a value column with quoted headers, and inner quotes are
 * doubled. Rows end in CRLF, and once the shorter series runs out its cells are left blank at the
 * same fixed width.
 */
#include "writers/ts2_writer.h"

#include <gtest/gtest.h>

#include "../console_fixture.h"
#include "../run_flowpack.h"

namespace flowpack {
namespace {

using Ts2Writer = flowpack_test::ConsoleTest;

TEST_F(Ts2Writer, PairsOfColumnsOfTheirOwnLength) {
  HydrographStore store;
  const LimitTexts limits{" s.", " v.", " p."};
  Series& a = start_series(store, "A", limits);
  for (int j = 1; j <= 3; ++j) {
    append_value(store, a, static_cast<float>(j), limits);
  }
  a.first_time = 0;
  a.last_time = 30;  // minutes: 0, 15, 30
  Series& b = start_series(store, "B \"x\"", limits);
  for (int j = 1; j <= 5; ++j) {
    append_value(store, b, 0.5f * static_cast<float>(j), limits);
  }
  // B's times come from these hours and not from first_time or last_time.
  b.hours = {1.0f, 1.5f, 2.0f, 2.5f, 3.0f};  // hours as read with the values
  b.count = 5;

  flowpack_test::TempFolder tmp;
  std::string path = (tmp.path() / "out.ts2").string();
  RunOptions options;
  int unit = open_unit(FileRole::output, path);
  write_ts2(WriteContext{store, options, "in.txt", unit, 0});
  close_unit(unit);
  EXPECT_EQ(flowpack_test::read_file(path),
            "\"Time_A\",\"A\",\"Time_B \"\"x\"\"\",\"B \"\"x\"\"\"\r\n"
            "      0.0000,       1.000,      1.0000,       0.500\r\n"
            "      0.2500,       2.000,      1.5000,       1.000\r\n"
            "      0.5000,       3.000,      2.0000,       1.500\r\n"
            "            ,            ,      2.5000,       2.000\r\n"
            "            ,            ,      3.0000,       2.500\r\n");
}

}  // namespace
}  // namespace flowpack
