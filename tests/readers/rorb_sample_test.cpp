// The real RORB output kept beside the repository (52 hydrographs in two
// column blocks, 770 steps of a quarter hour, Latin-1 text) converts with
// every name and value. The file is read where it lies; the test is skipped
// when it is not there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../run_flowpack.h"

namespace {

namespace fs = std::filesystem;

const fs::path k_sample = fs::path(FLOWPACK_SOURCE_DIR) / ".." / "shared" / "samples" / "rorb" /
                          "Talbingo_with_Blowering_Rainfall.out";

std::vector<std::string> split(const std::string& line, char separator) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  std::string cell;
  while (std::getline(in, cell, separator)) {
    cells.push_back(cell);
  }
  return cells;
}

std::string trimmed(const std::string& text) {
  auto first = text.find_first_not_of(' ');
  auto last = text.find_last_not_of(" \r");
  return first == std::string::npos ? std::string{} : text.substr(first, last - first + 1);
}

// The table as the file shows it: every "Inc Time HydNNN ..." block after
// the summary heading, its rows being the lines of numbers below it.
struct Table {
  std::vector<std::string> names;
  std::vector<std::vector<float>> flows;  // flows[series][row]
};

Table table_of(const std::string& text) {
  Table table;
  std::istringstream lines(text.substr(text.find("Hydrograph summary")));
  std::string line;
  std::size_t first = 0;
  bool in_block = false;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    if (w.size() > 2 && w[0] == "Inc" && w[1] == "Time") {
      first = table.names.size();
      table.names.insert(table.names.end(), w.begin() + 2, w.end());
      table.flows.resize(table.names.size());
      in_block = true;
    } else if (in_block && w.size() == 2 + table.names.size() - first) {
      for (std::size_t q = 2; q < w.size(); ++q) {
        table.flows[first + q - 2].push_back(std::strtof(w[q].c_str(), nullptr));
      }
    } else {
      in_block = false;
    }
  }
  return table;
}

// The value rounded as the writers round it: the float's exact value to
// the nearest of the given decimals.
std::string fixed(float value, int decimals) {
  char cell[48];
  std::snprintf(cell, sizeof cell, "%.*f", decimals, static_cast<double>(value));
  return cell;
}

TEST(RorbSample, ConvertsEveryHydrographOfTheRealOutput) {
  if (!fs::exists(k_sample)) {
    GTEST_SKIP() << "sample not present: " << k_sample;
  }
  Table table = table_of(flowpack_test::read_file(k_sample));
  ASSERT_EQ(table.names.size(), 52u);
  for (const auto& flows : table.flows) {
    ASSERT_EQ(flows.size(), 770u);
  }

  flowpack_test::TempFolder work;
  auto result = flowpack_test::run_flowpack(
      work.path(), {"-rorb", "-dt15", "-csv", "-b", flowpack_test::argument_path(k_sample)});
  ASSERT_EQ(result.status, 0) << result.console;

  std::istringstream csv(
      flowpack_test::read_file(work.path() / "Talbingo_with_Blowering_Rainfall.out.csv"));
  std::string line;
  ASSERT_TRUE(std::getline(csv, line));
  std::vector<std::string> header = split(line, ',');
  ASSERT_EQ(header.size(), 53u);
  for (std::size_t i = 0; i < 52; ++i) {
    char expected[8];
    std::snprintf(expected, sizeof expected, "Hyd%03zu", i + 1);
    EXPECT_EQ(trimmed(header[i + 1]), expected);
    EXPECT_EQ(table.names[i], expected);
  }
  std::size_t row = 0;
  while (std::getline(csv, line)) {
    std::vector<std::string> cells = split(line, ',');
    ASSERT_EQ(cells.size(), 53u) << "row " << row;
    EXPECT_EQ(trimmed(cells[0]), fixed(15.0f * static_cast<float>(row + 1), 2));
    for (std::size_t i = 0; i < 52; ++i) {
      ASSERT_EQ(trimmed(cells[i + 1]), fixed(table.flows[i][row], 3))
          << table.names[i] << " row " << row + 1;
    }
    ++row;
  }
  EXPECT_EQ(row, 770u);

  std::istringstream peaks(
      flowpack_test::read_file(work.path() / "Talbingo_with_Blowering_Rainfall_peak_Q.csv"));
  ASSERT_TRUE(std::getline(peaks, line));
  for (std::size_t i = 0; i < 52; ++i) {
    ASSERT_TRUE(std::getline(peaks, line));
    float peak = *std::max_element(table.flows[i].begin(), table.flows[i].end());
    std::vector<std::string> cells = split(line, ',');
    ASSERT_EQ(cells.size(), 2u) << line;
    EXPECT_EQ(cells[0], "\"" + table.names[i] + "\"");
    EXPECT_EQ(trimmed(cells[1]), fixed(peak, 3)) << table.names[i];
  }
}

}  // namespace
