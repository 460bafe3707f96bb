// The real SWMM 5 results files kept beside the repository convert with
// every object and period, and their peaks agree with the model's own text
// report. The files are read where they lie; the test is skipped when they
// are not there.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../csv_cells.h"
#include "../run_flowpack.h"

namespace {

namespace fs = std::filesystem;

const fs::path k_samples = fs::path(FLOWPACK_SOURCE_DIR) / ".." / "shared" / "samples" / "swmm5";

using flowpack_test::cells_of;

struct Table {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

Table read_csv(const fs::path& path) {
  Table table;
  std::istringstream in(flowpack_test::read_file(path));
  std::string line;
  if (std::getline(in, line)) {
    table.header = cells_of(line);
  }
  while (std::getline(in, line)) {
    table.rows.push_back(cells_of(line));
  }
  return table;
}

struct Peak {
  const char* id;
  double report;  // the model's maximum over its computing steps
};

struct Sample {
  const char* file;
  const char* switch_name;
  const char* outputs;  // the outputs' names before ".out.csv" and "_peak_Q.csv"
  const char* time_cell;
  std::size_t series;
  std::size_t periods;
  double first_minutes;
  double step_minutes;
  bool units_warning;
  std::vector<Peak> peaks;
  // How far below the report a peak may fall: a maximum over 5-minute
  // reports may miss the top of one over 60-second computing steps, but a
  // depth the report gives as "Reported Max Depth" is the reports' own.
  double below = 0.9;
};

TEST(Swmm5Sample, RealResultsConvertAndAgreeWithTheModelsReport) {
  if (!fs::exists(k_samples)) {
    GTEST_SKIP() << "samples not present: " << k_samples;
  }
  // From simple.rpt: "Node Inflow Summary" (maximum total inflow), "Link
  // Flow Summary" and "Subcatchment Runoff Summary" (peak runoff). Those are
  // maxima over 60-second computing steps; the file holds 5-minute reports,
  // so a reported peak may fall a little short of them.
  const Sample samples[] = {
      {"simple.out",
       "-swmm",
       "simple.out",
       "Time (min)",
       5,
       288,
       5.0,
       5.0,
       false,
       {{"J3", 0.101}, {"J1", 0.060}, {"J4", 0.167}, {"J2", 0.070}, {"OUT1", 0.165}}},
      {"simple.out",
       "-links",
       "simple_link_flow.out",
       "Time (min) - link flow (m3/s)",
       4,
       288,
       5.0,
       5.0,
       false,
       {{"C3", 0.101}, {"C4", 0.165}, {"C2", 0.068}, {"C1", 0.058}}},
      {"simple.out",
       "-runoff",
       "simple_subcatchment_runoff.out",
       "Time (min) - subcatchment runoff (m3/s)",
       3,
       288,
       5.0,
       5.0,
       false,
       {{"S1", 0.06}, {"S2", 0.01}, {"S3", 0.10}}},
      // "Node Depth Summary", "Reported Max Depth": to the report's 2 decimals.
      {"simple.out",
       "-varDepth",
       "simple_node_depth.out",
       "Time (min) - node depth (m)",
       5,
       288,
       5.0,
       5.0,
       false,
       {{"J3", 0.10}, {"J1", 0.09}, {"J4", 0.14}, {"J2", 0.12}, {"OUT1", 0.14}},
       1.0},
      // Hourly reports in CFS, two pollutants shifting every position.
      {"Example1.out",
       "-swmm",
       "Example1.out",
       "Time (min)",
       14,
       36,
       60.0,
       60.0,
       true,
       {{"18", 19.6}}},
      {"Example1.out",
       "-varTSS",
       "Example1_node_tss.out",
       "Time (min) - node TSS (mg/L)",
       14,
       36,
       60.0,
       60.0,
       false,
       {}},
      {"Example1.out",
       "-varlead",
       "Example1_node_lead.out",
       "Time (min) - node Lead (ug/L)",
       14,
       36,
       60.0,
       60.0,
       false,
       {}},
  };
  for (const Sample& sample : samples) {
    SCOPED_TRACE(std::string(sample.file) + " " + sample.switch_name);
    flowpack_test::TempFolder work;
    const fs::path input = k_samples / sample.file;
    auto result = flowpack_test::run_flowpack(
        work.path(), {"-b", "-csv", sample.switch_name, flowpack_test::argument_path(input)});
    ASSERT_EQ(result.status, 0) << result.console;
    EXPECT_EQ(result.console.find("WARNING - Flow units") != std::string::npos,
              sample.units_warning)
        << result.console;

    const std::string outputs = sample.outputs;
    Table csv = read_csv(work.path() / (outputs + ".csv"));
    ASSERT_EQ(csv.header.size(), sample.series + 1);
    EXPECT_EQ(csv.header[0], sample.time_cell);
    ASSERT_EQ(csv.rows.size(), sample.periods);
    for (std::size_t p = 0; p < sample.periods; ++p) {
      ASSERT_EQ(csv.rows[p].size(), sample.series + 1) << "period " << p;
      EXPECT_NEAR(std::stod(csv.rows[p][0]),
                  sample.first_minutes + sample.step_minutes * static_cast<double>(p), 0.005)
          << "period " << p;
    }

    const std::string stem = outputs.substr(0, outputs.rfind('.'));
    Table peaks = read_csv(work.path() / (stem + "_peak_Q.csv"));
    ASSERT_EQ(peaks.rows.size(), sample.series);
    for (const Peak& peak : sample.peaks) {
      const std::string quoted = "\"" + std::string(peak.id) + "\"";
      bool found = false;
      for (const auto& row : peaks.rows) {
        if (row.size() == 2 && row[0] == quoted) {
          found = true;
          const double value = std::stod(row[1]);
          EXPECT_LE(value, peak.report + 0.0051) << peak.id;
          EXPECT_GE(value, peak.report * sample.below - 0.0051) << peak.id;
        }
      }
      EXPECT_TRUE(found) << peak.id;
    }
  }
}

}  // namespace
