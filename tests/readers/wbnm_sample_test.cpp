// Converts a real WBNM result file (read in place from the shared samples)
// and checks every hydrograph value and every peak against the source text.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "../run_flowpack.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> words(const std::string& line, char separator = ' ') {
  std::vector<std::string> out;
  std::string word;
  std::istringstream in(line);
  if (separator == ' ') {
    while (in >> word) {
      out.push_back(word);
    }
  } else {
    while (std::getline(in, word, separator)) {
      out.push_back(word);
    }
  }
  return out;
}

std::string f12_3(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%12.3f", static_cast<double>(v));
  return buf;
}

TEST(WbnmSample, ConvertsEveryBlockAndPeak) {
  fs::path sample = fs::path(FLOWPACK_SOURCE_DIR) / ".." / "shared" / "samples" / "wbnm" / "BCC_Meta.out";
  if (!fs::exists(sample)) {
    GTEST_SKIP() << "shared samples not present";
  }
  auto source = split_lines(flowpack_test::read_file(sample));

  // The hydrograph blocks and peak records as the file states them.
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> total, local;  // [row][series]
  std::vector<std::pair<std::string, std::string>> peaks;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const std::string& line = source[i];
    if (line.rfind("#####START_HYDROGRAPHS_", 0) == 0) {
      names.push_back(line.substr(23));
      std::size_t row = 0;
      for (std::size_t j = i + 2; j < source.size() && source[j][0] != '#'; ++j, ++row) {
        auto w = words(source[j]);
        if (total.size() <= row) {
          total.resize(row + 1);
          local.resize(row + 1);
        }
        total[row].push_back(f12_3(std::stof(w[8])));
        local[row].push_back(f12_3(std::stof(w[5]) + std::stof(w[6])));
      }
    }
    if (line.rfind("#####START_PEAK_SUMMARY", 0) == 0) {
      for (std::size_t j = i + 7; source[j][0] != '#'; ++j) {
        auto w = words(source[j]);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%16.3f", static_cast<double>(std::stof(w[8])));
        peaks.emplace_back(w[0], buf);
      }
    }
  }
  ASSERT_EQ(names.size(), 75u);
  ASSERT_EQ(total.size(), 98u);
  ASSERT_EQ(peaks.size(), 75u);

  flowpack_test::TempFolder work;
  auto result =
      flowpack_test::run_flowpack(work.path(), {"-b", flowpack_test::argument_path(sample)});
  ASSERT_EQ(result.status, 0) << result.console;

  for (const auto& [file, expected] : {std::pair{"BCC_Meta_tot.ts1", &total},
                                       std::pair{"BCC_Meta_loc.ts1", &local}}) {
    auto out = split_lines(flowpack_test::read_file(work.path() / file));
    std::size_t header = out[0].rfind("! File created from: BCC_Meta.out", 0) == 0 ? 1 : 2;
    ASSERT_EQ(out.size(), header + 4 + 98) << file;
    EXPECT_EQ(out[header], "        75,        98");
    auto title = words(out[header + 3], ',');
    EXPECT_EQ(std::vector<std::string>(title.begin() + 1, title.end()), names);
    for (std::size_t row = 0; row < 98; ++row) {
      auto cells = words(out[header + 4 + row], ',');
      ASSERT_EQ(cells.size(), 76u);
      EXPECT_EQ(std::vector<std::string>(cells.begin() + 1, cells.end()), (*expected)[row])
          << file << " row " << row;
    }
  }

  auto summary = split_lines(flowpack_test::read_file(work.path() / "BCC_Meta_peak_Q.csv"));
  ASSERT_EQ(summary.size(), 76u);
  EXPECT_EQ(summary[0], "\"ID\",\"Q Peak\"");
  for (std::size_t k = 0; k < peaks.size(); ++k) {
    EXPECT_EQ(summary[k + 1], "\"" + peaks[k].first + "\"," + peaks[k].second);
  }
}

}  // namespace
