// Writes a large SWMM 5 results file for the benchmark, with the usual
// variable lists (8 per subcatchment, 6 per node, 5 per link, 15 system
// values), a quarter as many subcatchments as nodes and as many links as
// nodes, so that the node total inflow is one value in about twelve:
//   flowpack_bench_gen_swmm OUT [NODES=1000] [PERIODS=10000] [POLLUTANTS=0]
// Periods are five minutes apart from midnight of 1 January 2000. The
// pollutants ("TSS", then "P2", "P3", ...) add a concentration to every
// subcatchment's, node's and link's variables.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "byte_writer.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT [NODES] [PERIODS] [POLLUTANTS]\n", argv[0]);
    return 2;
  }
  const int nodes = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int periods = argc > 3 ? std::atoi(argv[3]) : 10000;
  const int pollutants = argc > 4 ? std::atoi(argv[4]) : 0;
  const int subcatchments = nodes / 4;
  const int links = nodes;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  bench::ByteWriter w{out, {}};
  const std::int32_t magic = 516114522;
  for (std::int32_t v : {magic, 51015, 3, subcatchments, nodes, links, pollutants}) {
    w.i4(v);
  }
  const auto names_at = static_cast<std::int32_t>(w.bytes.size());
  for (int i = 1; i <= subcatchments; ++i) {
    w.counted("S" + std::to_string(i));
  }
  for (int i = 1; i <= nodes; ++i) {
    w.counted("J" + std::to_string(i));
  }
  for (int i = 1; i <= links; ++i) {
    w.counted("C" + std::to_string(i));
  }
  for (int j = 1; j <= pollutants; ++j) {
    w.counted(j == 1 ? std::string("TSS") : "P" + std::to_string(j));
  }
  for (int j = 1; j <= pollutants; ++j) {
    w.i4(0);  // mg/L
  }
  const auto properties_at = static_cast<std::int32_t>(w.bytes.size());
  const std::vector<std::int32_t> properties[3] = {{1}, {0, 2, 3}, {0, 4, 4, 3, 5}};
  const int objects[3] = {subcatchments, nodes, links};
  for (int k = 0; k < 3; ++k) {
    w.i4(static_cast<std::int32_t>(properties[k].size()));
    for (std::int32_t code : properties[k]) {
      w.i4(code);
    }
    for (std::size_t v = 0; v < objects[k] * properties[k].size(); ++v) {
      w.r4(1.0f);
    }
  }
  // Each kind's own variables, then one concentration per pollutant.
  const int variables[4] = {8 + pollutants, 6 + pollutants, 5 + pollutants, 15};
  for (int count : variables) {
    w.i4(count);
    for (int code = 0; code < count; ++code) {
      w.i4(code);
    }
  }
  const double start = 36526.0;
  w.r8(start);
  w.i4(300);
  const auto results_at = static_cast<std::int32_t>(w.bytes.size());
  std::fwrite(w.bytes.data(), 1, w.bytes.size(), out);
  for (int p = 1; p <= periods; ++p) {
    w.bytes.clear();
    w.r8(start + 300.0 * p / 86400.0);
    const float wave = static_cast<float>(std::sin(p * 0.01));
    for (int k = 0; k < 3; ++k) {
      for (int i = 0; i < objects[k]; ++i) {
        for (int v = 0; v < variables[k]; ++v) {
          w.r4(wave * static_cast<float>(i % 97 + v));
        }
      }
    }
    for (int v = 0; v < variables[3]; ++v) {
      w.r4(wave);
    }
    std::fwrite(w.bytes.data(), 1, w.bytes.size(), out);
  }
  w.bytes.clear();
  // The closing record: where the sections start, periods, no error.
  for (std::int32_t v : {names_at, properties_at, results_at, periods, 0, magic}) {
    w.i4(v);
  }
  std::fwrite(w.bytes.data(), 1, w.bytes.size(), out);
  return std::fclose(out) == 0 ? 0 : 1;
}
