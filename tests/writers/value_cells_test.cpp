#include "writers/value_cells.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace flowpack {
namespace {

// Everything written to a temporary stream, split into its records.
std::vector<std::string> records(std::FILE* stream) {
  std::string text(static_cast<std::size_t>(std::ftell(stream)), '\0');
  std::rewind(stream);
  text.resize(std::fread(text.data(), 1, text.size(), stream));
  std::fclose(stream);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Rows are gathered in tiles of several steps: a series that starts late,
// one that ends early, one holding fewer values than its steps, and the
// local file must read the same on every row, across a tile's edge too.
TEST(ValueCells, RowsAcrossTilesWithLateEarlyAndShortSeries) {
  HydrographStore store;
  const LimitTexts limits{" s.", " v.", " p."};
  Series& a = start_series(store, "A", limits);
  for (int j = 1; j <= 20; ++j) {
    append_value(store, a, static_cast<float>(j), -static_cast<float>(j), 0.0f, limits);
  }
  a.first_step = 1;
  a.last_step = 20;
  Series& b = start_series(store, "B", limits);
  for (int j = 1; j <= 15; ++j) {
    append_value(store, b, 0.5f * static_cast<float>(j), limits);  // no local values
  }
  b.first_step = 3;   // value 1 at step 3
  b.last_step = 18;  // one step more than it holds: that slot reads 0
  store.axis.start = 0.0f;
  store.axis.step = 5.0f;
  store.axis.steps = 20;

  std::FILE* main_stream = std::tmpfile();
  std::FILE* local_stream = std::tmpfile();
  {
    OutputFile main(main_stream);
    OutputFile local(local_stream);
    write_value_rows(store, 1, 2, false, main, &local);
  }
  const std::vector<std::string> rows = records(main_stream);
  const std::vector<std::string> locals = records(local_stream);
  ASSERT_EQ(rows.size(), 20u);
  ASSERT_EQ(locals.size(), 20u);
  EXPECT_EQ(rows[1], "        5.00,       2.000,            ");
  EXPECT_EQ(rows[2], "       10.00,       3.000,       0.500");
  EXPECT_EQ(rows[15], "       75.00,      16.000,       7.000");
  EXPECT_EQ(rows[16], "       80.00,      17.000,       7.500");  // first row of a new tile
  EXPECT_EQ(rows[17], "       85.00,      18.000,       0.000");
  EXPECT_EQ(rows[18], "       90.00,      19.000,            ");
  EXPECT_EQ(locals[2], "       10.00,      -3.000,       0.000");
  EXPECT_EQ(locals[16], "       80.00,     -17.000,       0.000");
  EXPECT_EQ(locals[19], "       95.00,     -20.000,            ");
}

}  // namespace
}  // namespace flowpack
