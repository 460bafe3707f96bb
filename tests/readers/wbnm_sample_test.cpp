// Converts a real WBNM result file (read in place from the shared samples)
// and checks every hydrograph value and every peak against the source text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "../run_flowpack.h"

namespace fs = std::filesystem;

namespace {

// Splits at each line break and drops one trailing carriage return. A last line without a break is
// kept, and empty text gives no lines.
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

// With a blank separator, words are the runs of non-whitespace. With any other separator, each
// field is kept, empty ones included, except that a trailing separator adds no empty last field.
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

// Formats a value the way the output cells are written, so strings can be compared; 1.5 gives "
// 1.500".
std::string f12_3(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%12.3f", static_cast<double>(v));
  return buf;
}

TEST(WbnmSample, ConvertsEveryBlockAndPeak) {
  // The sample is read where it lies in the source tree, and the test is skipped when that folder
  // is absent.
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
    // The name is everything after the 23-character prefix. Rows start two lines below the marker
    // and end at the next line that begins with "#". The table is [row][series] and grows as the
    // rows come.
    if (line.rfind("#####START_HYDROGRAPHS_", 0) == 0) {
      names.push_back(line.substr(23));
      std::size_t row = 0;
      for (std::size_t j = i + 2; j < source.size() && source[j][0] != '#'; ++j, ++row) {
        auto w = words(source[j]);
        if (total.size() <= row) {
          total.resize(row + 1);
          local.resize(row + 1);
        }
        // Word 9 is the total flow. The local flow is the float sum of words 6 and 7, rounded as
        // the output would be.
        total[row].push_back(f12_3(std::stof(w[8])));
        local[row].push_back(f12_3(std::stof(w[5]) + std::stof(w[6])));
      }
    }
    if (line.rfind("#####START_PEAK_SUMMARY", 0) == 0) {
      // Peak records start seven lines below the marker. Word 1 is the name and word 9 the peak,
      // written 16 wide.
      for (std::size_t j = i + 7; source[j][0] != '#'; ++j) {
        auto w = words(source[j]);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%16.3f", static_cast<double>(std::stof(w[8])));
        peaks.emplace_back(w[0], buf);
      }
    }
  }
  // The sample holds 75 hydrographs of 98 rows each, with one peak record for each.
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
    // One header line comes before the counts when the file starts with the "created from" note,
    // and two otherwise. The counts line, the column titles three lines below it, and then the 98
    // rows follow.
    std::size_t header = out[0].rfind("! File created from: BCC_Meta.out", 0) == 0 ? 1 : 2;
    ASSERT_EQ(out.size(), header + 4 + 98) << file;
    EXPECT_EQ(out[header], "        75,        98");
    auto title = words(out[header + 3], ',');
    EXPECT_EQ(std::vector<std::string>(title.begin() + 1, title.end()), names);
    for (std::size_t row = 0; row < 98; ++row) {
      auto cells = words(out[header + 4 + row], ',');
      // Each row has 76 cells: the time and one for each of the 75 series.
      ASSERT_EQ(cells.size(), 76u);
      EXPECT_EQ(std::vector<std::string>(cells.begin() + 1, cells.end()), (*expected)[row])
          << file << " row " << row;
    }
  }

  auto summary = split_lines(flowpack_test::read_file(work.path() / "BCC_Meta_peak_Q.csv"));
  // The peak file has one title row and one row per hydrograph, in the order of the peak table.
  ASSERT_EQ(summary.size(), 76u);
  EXPECT_EQ(summary[0], "\"ID\",\"Q Peak\"");
  for (std::size_t k = 0; k < peaks.size(); ++k) {
    EXPECT_EQ(summary[k + 1], "\"" + peaks[k].first + "\"," + peaks[k].second);
  }
}

// One simulation of a current model's file as its text states it.
struct SourceSimulation {
  // The tag keeps its leading "::".
  std::string tag;
  std::vector<std::string> names;                      // hydrograph names, before the tag
  std::vector<std::vector<std::string>> total, local;  // [series][row] as written (F12.3)
  std::map<std::string, std::string> peaks;            // the peak table's values (F16.3)
};

// Each START_SIMULATION line opens a new entry, and the hydrographs and peaks after it go to that
// entry. The peak marker is looked for anywhere in the line, so forms with a "WBNM -" word match.
// A later row with the same name replaces the earlier peak.
std::vector<SourceSimulation> simulations_of(const std::vector<std::string>& source) {
  std::vector<SourceSimulation> sims;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const std::string& line = source[i];
    if (line.rfind("#####START_SIMULATION", 0) == 0) {
      sims.emplace_back();
      sims.back().tag = line.substr(line.find("::"));
    } else if (line.rfind("#####START_HYDROGRAPHS_", 0) == 0) {
      SourceSimulation& sim = sims.back();
      // Only the first word is kept, which drops the "::" tag that follows the name.
      sim.names.push_back(words(line.substr(23))[0]);
      sim.total.emplace_back();
      sim.local.emplace_back();
      for (std::size_t j = i + 2; source[j][0] != '#'; ++j) {
        auto w = words(source[j]);
        sim.total.back().push_back(f12_3(std::stof(w[8])));
        sim.local.back().push_back(f12_3(std::stof(w[5]) + std::stof(w[6])));
      }
    } else if (line.find("START_PEAK_SUMMARY") != std::string::npos) {
      for (std::size_t j = i + 7; source[j][0] != '#'; ++j) {
        auto w = words(source[j]);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%16.3f", static_cast<double>(std::stof(w[8])));
        sims.back().peaks[w[0]] = buf;
      }
    }
  }
  return sims;
}

// Every value of series s of a .ts1 output, up to the series' own last row
// (subareas of one simulation end at different times).
void expect_series(const fs::path& file, const SourceSimulation& sim, bool total) {
  auto out = split_lines(flowpack_test::read_file(file));
  std::size_t title_line = 0;
  // The column titles are the first line that starts with "Time (min)". The rows follow it
  // directly.
  while (title_line < out.size() && out[title_line].rfind("Time (min)", 0) != 0) {
    ++title_line;
  }
  ASSERT_LT(title_line, out.size()) << file;
  auto title = words(out[title_line], ',');
  EXPECT_EQ(std::vector<std::string>(title.begin() + 1, title.end()), sim.names) << file;
  const auto& values = total ? sim.total : sim.local;
  for (std::size_t s = 0; s < values.size(); ++s) {
    for (std::size_t row = 0; row < values[s].size(); ++row) {
      ASSERT_LT(title_line + 1 + row, out.size()) << file;
      // Only rows up to the series' own count are compared, so the cells below a shorter series
      // are not checked.
      EXPECT_EQ(words(out[title_line + 1 + row], ',')[s + 1], values[s][row])
          << file << " row " << row;
    }
  }
}

// The model's own files of today: every simulation an event with -mw, its
// values those of its hydrograph rows, its peaks those of its peak table; a
// plain run gives the first simulation and warns when there are more.
TEST(WbnmSample, CurrentModelFilesGiveEverySimulation) {
  const fs::path folder = fs::path(FLOWPACK_SOURCE_DIR) / ".." / "shared" / "samples" / "wbnm2017";
  if (!fs::exists(folder)) {
    GTEST_SKIP() << "shared samples not present";
  }
  const struct {
    const char* file;
    std::size_t simulations;
    const char* first_event;
  } files[] = {
      {"DES16_3dur_Meta", 30, "1pcAEP_60min_TP01"},
      {"Design_Spectrum87_Meta", 21, "100yrARI_5min_TP01"},
      {"Natural2012_Meta", 1, "1-Historic-Historic-Historic_REC"},
  };
  for (const auto& f : files) {
    const fs::path sample = folder / (std::string(f.file) + ".out");
    auto sims = simulations_of(split_lines(flowpack_test::read_file(sample)));
    ASSERT_EQ(sims.size(), f.simulations) << f.file;

    flowpack_test::TempFolder work;
    auto result = flowpack_test::run_flowpack(work.path(),
                                              {"-b", "-mw", flowpack_test::argument_path(sample)});
    ASSERT_EQ(result.status, 0) << result.console;
    auto summary = split_lines(
        flowpack_test::read_file(work.path() / (std::string(f.file) + "_peak_Q.out.csv")));
    // The first row of the summary holds "ID" and then one column per event, in simulation order.
    auto events = words(summary.at(0), ',');
    ASSERT_EQ(events.size(), sims.size() + 1) << f.file;
    EXPECT_EQ(events[1], f.first_event);
    std::size_t outputs = 0;
    // Each simulation is expected to write exactly one "_tot.ts1" file.
    for (const auto& entry : fs::directory_iterator(work.path())) {
      outputs += entry.path().filename().string().find("_tot.ts1") != std::string::npos;
    }
    EXPECT_EQ(outputs, sims.size()) << f.file;
    for (std::size_t e = 0; e < sims.size(); ++e) {
      const std::string stem = std::string(f.file) + "_" + events[e + 1];
      expect_series(work.path() / (stem + "_tot.ts1"), sims[e], true);
      expect_series(work.path() / (stem + "_loc.ts1"), sims[e], false);
    }
    // Every subarea with every simulation's table value.
    ASSERT_EQ(summary.size(), sims[0].peaks.size() + 1) << f.file;
    for (std::size_t k = 1; k < summary.size(); ++k) {
      auto cells = words(summary[k], ',');
      // The quotes around the id are removed before the name is looked up.
      std::string name = cells[0].substr(1, cells[0].size() - 2);
      for (std::size_t e = 0; e < sims.size(); ++e) {
        EXPECT_EQ(cells[e + 1], sims[e].peaks.at(name)) << f.file << " " << name << " " << e;
      }
    }

    flowpack_test::TempFolder plain;
    result =
        flowpack_test::run_flowpack(plain.path(), {"-b", flowpack_test::argument_path(sample)});
    // A plain run with several simulations converts only the first, warns about the rest, and ends
    // with status 1.
    EXPECT_EQ(result.status, sims.size() > 1 ? 1 : 0) << result.console;
    EXPECT_EQ(result.console.find("WARNING") != std::string::npos, sims.size() > 1);
    expect_series(plain.path() / (std::string(f.file) + "_tot.ts1"), sims[0], true);
    auto peaks =
        split_lines(flowpack_test::read_file(plain.path() / (std::string(f.file) + "_peak_Q.csv")));
    ASSERT_EQ(peaks.size(), sims[0].peaks.size() + 1) << f.file;
    for (std::size_t k = 1; k < peaks.size(); ++k) {
      auto cells = words(peaks[k], ',');
      EXPECT_EQ(cells[1], sims[0].peaks.at(cells[0].substr(1, cells[0].size() - 2))) << f.file;
    }
  }
}

// With -crit the ten patterns of each duration form its ensemble.
TEST(WbnmSample, CriticalDurationOverThePatterns) {
  const fs::path sample = fs::path(FLOWPACK_SOURCE_DIR) / ".." / "shared" / "samples" / "wbnm2017" /
                          "DES16_3dur_Meta.out";
  if (!fs::exists(sample)) {
    GTEST_SKIP() << "shared samples not present";
  }
  // The 30 simulations are three durations of ten patterns each, in the order 60, 120 and 360
  // minutes.
  auto sims = simulations_of(split_lines(flowpack_test::read_file(sample)));
  flowpack_test::TempFolder work;
  auto result = flowpack_test::run_flowpack(
      work.path(), {"-b", "-mw", "-crit", flowpack_test::argument_path(sample)});
  ASSERT_EQ(result.status, 0) << result.console;
  auto table =
      split_lines(flowpack_test::read_file(work.path() / "DES16_3dur_Meta_critical.out.csv"));
  // There is one title row and one row for each of the five locations.
  ASSERT_EQ(table.size(), 6u);
  EXPECT_EQ(table[0].substr(0, table[0].find(",\"Min 60 min\"")),
            "\"ID\",\"Critical duration (min)\",\"Median peak\",\"Representative storm\","
            "\"Representative peak\",\"Storms\",\"Median 60 min\",\"Median 120 min\","
            "\"Median 360 min\",\"Critical at edge\"");
  // Every location's critical duration is the longest run: the reviewer is
  // told, and the status stays.
  EXPECT_NE(result.console.find("WARNING - Critical duration is the longest duration run in group "
                                "DES16_3dur_Meta_1pcAEP (360 min) at 5 of 5 locations: Sub01, "
                                "Sub02, Sub03, Sub04, Sub05."),
            std::string::npos)
      << result.console;
  const std::string page =
      flowpack_test::read_file(work.path() / "DES16_3dur_Meta_critical.out.html");
  for (std::size_t k = 1; k < table.size(); ++k) {
    auto cells = words(table[k], ',');
    std::string name = cells[0].substr(1, cells[0].size() - 2);
    // Splitting on blanks removes the padding around the storm count.
    EXPECT_EQ(words(cells[5])[0], "30");
    // The median of each duration's ten table peaks (storms 1, 2, 3 in turn).
    float best = -1.0f;
    std::string critical;
    for (std::size_t d = 0; d < 3; ++d) {
      std::vector<float> peaks;
      for (std::size_t e = d * 10; e < d * 10 + 10; ++e) {
        peaks.push_back(std::stof(sims[e].peaks.at(name)));
      }
      std::sort(peaks.begin(), peaks.end());
      // Ten sorted peaks have an even count, so the median is the mean of the fifth and sixth.
      float median = (peaks[4] + peaks[5]) / 2.0f;
      // The tolerance allows for the three-decimal rounding of the table.
      EXPECT_NEAR(std::stof(cells[6 + d]), median, 0.0015f) << name << " " << d;
      // A strict greater-than keeps the shorter duration when two medians tie.
      if (median > best) {
        best = median;
        critical = d == 0 ? "60" : d == 1 ? "120" : "360";
      }
    }
    EXPECT_EQ(words(cells[1])[0], critical) << name;
    // In this sample the critical duration is the longest one run at every location, so the edge
    // column reads "longest".
    EXPECT_EQ(cells[9], "\"longest\"") << name;
    // The storms to run name the files this run wrote for them.
    const std::string storm = cells[3].substr(1, cells[3].size() - 2);
    const std::string file = "DES16_3dur_Meta_" + storm + "_tot.ts1";
    EXPECT_TRUE(fs::exists(work.path() / file)) << file;
    EXPECT_NE(page.find(file), std::string::npos) << file;
  }
}

}  // namespace
