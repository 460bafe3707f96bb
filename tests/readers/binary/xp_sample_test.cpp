// The four real XP-SWMM interface files kept beside the repository convert
// with every node, step and flow. Each file is decoded here on its own, from
// the layout the model writes (a little-endian stream of 8-byte reals, one
// record per node and pollutant value), and compared with the .csv output
// and the peak summary. The files are read where they lie; the test is
// skipped when they are not there.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../../csv_cells.h"
#include "../../run_flowpack.h"

namespace {

namespace fs = std::filesystem;

// The samples lie outside the source folder, found from FLOWPACK_SOURCE_DIR; the test skips when
// they are absent.
const fs::path k_samples = fs::path(FLOWPACK_SOURCE_DIR) / ".." / "shared" / "samples" / "xp";

// Assembles width bytes from at as little-endian, taking the highest byte first and shifting it
// up. For example, bytes 01 02 00 00 give 513; at() throws if the bytes run past the end.
std::uint64_t le(const std::string& bytes, std::size_t at, int width) {
  std::uint64_t u = 0;
  for (int k = width - 1; k >= 0; --k) {
    u = u << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(k)));
  }
  return u;
}
// The low 32 bits are reinterpreted as signed, so four 0xff bytes give -1.
std::int32_t i4(const std::string& b, std::size_t at) {
  return static_cast<std::int32_t>(le(b, at, 4));
}
// The eight bytes are taken as the double's bit pattern, not converted as a number.
double r8(const std::string& b, std::size_t at) {
  return std::bit_cast<double>(le(b, at, 8));
}

struct Decoded {
  std::vector<std::string> names;
  std::vector<double> seconds;             // from midnight of the first step's day
  std::vector<std::vector<double>> flows;  // flows[node][step]
};

// Offsets follow the layout-1 stream: titles 80 + 80, start date 4 + 8, two blank records 80 + 80,
// and a 20-character source. That puts the node count at 352, the pollutant count at 356, the
// 8-byte LAYOUTVALUE at 360 and the first 16-character name at 368.
Decoded decode(const std::string& b) {
  Decoded d;
  auto nnode = static_cast<std::size_t>(i4(b, 352));
  auto npollut = static_cast<std::size_t>(i4(b, 356));
  std::size_t at = 368;
  for (std::size_t i = 0; i < nnode; ++i, at += 16) {
    std::string name = b.substr(at, 16);
    d.names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
  }
  // Skips each pollutant's 16-character name and unit and a 4-byte integer, then one 8-byte real
  // before the steps.
  at += npollut * (16 + 16 + 4) + 8;
  d.flows.resize(nnode);
  // A step holds a 4-byte day and two 8-byte reals, then 8 bytes per node for its flow and each
  // pollutant value. With 13 nodes and no pollutants, that is 20 + 104 = 124 bytes.
  const std::size_t step = 20 + 8 * nnode * (1 + npollut);
  // A remainder would mean a partial step or a wrong step size.
  EXPECT_EQ((b.size() - at) % step, 0u);
  // The day of the year is the date modulo 1000; the year is ignored.
  const std::int32_t first_day = i4(b, at) % 1000;
  for (; at + step <= b.size(); at += step) {
    // The samples stay within one year.
    d.seconds.push_back(r8(b, at + 4) + 86400.0 * (i4(b, at) % 1000 - first_day));
    for (std::size_t i = 0; i < nnode; ++i) {
      d.flows[i].push_back(r8(b, at + 20 + 8 * i * (1 + npollut)));
    }
  }
  return d;
}

using flowpack_test::cells_of;

// Narrows to float before printing with the given decimals. For example, 1.5 with 3 decimals gives
// "1.500".
std::string fixed(double value, int decimals) {
  char cell[64];
  std::snprintf(cell, sizeof cell, "%.*f", decimals,
                static_cast<double>(static_cast<float>(value)));
  return cell;
}

TEST(XpSample, RealInterfaceFilesConvertWithEveryNodeAndStep) {
  const struct {
    const char* file;
    std::size_t nodes, steps;
    const char* first_node;
  } samples[] = {
      {"combinedflows.int", 1, 73, "202"},
      {"wetweather.int", 1, 481, "202"},
      {"mod-49b.int", 13, 289, "204"},
      {"AREA_A.int", 16, 168, "S927"},
  };
  if (!fs::exists(k_samples)) {
    GTEST_SKIP() << "samples not present: " << k_samples;
  }
  for (const auto& sample : samples) {
    SCOPED_TRACE(sample.file);
    fs::path input = k_samples / sample.file;
    Decoded d = decode(flowpack_test::read_file(input));
    ASSERT_EQ(d.names.size(), sample.nodes);
    ASSERT_EQ(d.seconds.size(), sample.steps);
    EXPECT_EQ(d.names[0], sample.first_node);

    flowpack_test::TempFolder work;
    auto result = flowpack_test::run_flowpack(
        work.path(), {"-xp", "-csv", "-b", flowpack_test::argument_path(input)});
    ASSERT_EQ(result.status, 0) << result.console;

    std::istringstream csv(
        flowpack_test::read_file(work.path() / (std::string(sample.file) + ".csv")));
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    std::vector<std::string> header = cells_of(line);
    // One time column, then one column per node in file order.
    ASSERT_EQ(header.size(), sample.nodes + 1);
    for (std::size_t i = 0; i < sample.nodes; ++i) {
      EXPECT_EQ(header[i + 1], d.names[i]);
    }
    std::size_t row = 0;
    for (; std::getline(csv, line); ++row) {
      ASSERT_LT(row, sample.steps);
      std::vector<std::string> cells = cells_of(line);
      ASSERT_EQ(cells.size(), sample.nodes + 1) << "row " << row;
      // The time column is minutes from midnight of the first day, with two decimals.
      EXPECT_EQ(cells[0], fixed(d.seconds[row] / 60.0, 2)) << "row " << row;
      for (std::size_t i = 0; i < sample.nodes; ++i) {
        ASSERT_EQ(cells[i + 1], fixed(d.flows[i][row], 3)) << d.names[i] << " row " << row;
      }
    }
    EXPECT_EQ(row, sample.steps);

    // The peak file is named after the input without its extension, e.g. AREA_A.int gives
    // AREA_A_peak_Q.csv.
    std::string stem = std::string(sample.file).substr(0, std::string(sample.file).rfind('.'));
    std::istringstream peaks(flowpack_test::read_file(work.path() / (stem + "_peak_Q.csv")));
    // Passes over the peak file's header line.
    ASSERT_TRUE(std::getline(peaks, line));
    for (std::size_t i = 0; i < sample.nodes; ++i) {
      ASSERT_TRUE(std::getline(peaks, line));
      std::vector<std::string> cells = cells_of(line);
      ASSERT_EQ(cells.size(), 2u) << line;
      EXPECT_EQ(cells[0], "\"" + d.names[i] + "\"");
      // Each node's expected peak is the largest of its decoded flows, compared after the same
      // float rounding as the cells.
      double peak = *std::max_element(d.flows[i].begin(), d.flows[i].end());
      EXPECT_EQ(cells[1], fixed(peak, 3)) << d.names[i];
    }
  }
}

}  // namespace
