// Writes a large SWMM 5 results file for the benchmark, with the usual
// variable lists (8 per subcatchment, 6 per node, 5 per link, 15 system
// values), a quarter as many subcatchments as nodes and as many links as
// nodes, so that the node total inflow is one value in about twelve:
//   flowpack_bench_gen_swmm OUT [NODES=1000] [PERIODS=10000]
// Periods are five minutes apart from midnight of 1 January 2000.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string g_bytes;

void i4(std::int32_t v) {
  char b[4];
  std::memcpy(b, &v, 4);  // the file is little-endian, as the machines that write it
  g_bytes.append(b, 4);
}
void r4(float v) {
  char b[4];
  std::memcpy(b, &v, 4);
  g_bytes.append(b, 4);
}
void r8(double v) {
  char b[8];
  std::memcpy(b, &v, 8);
  g_bytes.append(b, 8);
}
void name(const std::string& s) {
  i4(static_cast<std::int32_t>(s.size()));
  g_bytes += s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT [NODES] [PERIODS]\n", argv[0]);
    return 2;
  }
  const int nodes = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int periods = argc > 3 ? std::atoi(argv[3]) : 10000;
  const int subcatchments = nodes / 4;
  const int links = nodes;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const std::int32_t magic = 516114522;
  for (std::int32_t v : {magic, 51015, 3, subcatchments, nodes, links, 0}) {
    i4(v);
  }
  const auto names_at = static_cast<std::int32_t>(g_bytes.size());
  for (int i = 1; i <= subcatchments; ++i) {
    name("S" + std::to_string(i));
  }
  for (int i = 1; i <= nodes; ++i) {
    name("J" + std::to_string(i));
  }
  for (int i = 1; i <= links; ++i) {
    name("C" + std::to_string(i));
  }
  const auto properties_at = static_cast<std::int32_t>(g_bytes.size());
  const std::vector<std::int32_t> properties[3] = {{1}, {0, 2, 3}, {0, 4, 4, 3, 5}};
  const int objects[3] = {subcatchments, nodes, links};
  for (int k = 0; k < 3; ++k) {
    i4(static_cast<std::int32_t>(properties[k].size()));
    for (std::int32_t code : properties[k]) {
      i4(code);
    }
    for (std::size_t v = 0; v < objects[k] * properties[k].size(); ++v) {
      r4(1.0f);
    }
  }
  const int variables[4] = {8, 6, 5, 15};
  for (int count : variables) {
    i4(count);
    for (int code = 0; code < count; ++code) {
      i4(code);
    }
  }
  const double start = 36526.0;
  r8(start);
  i4(300);
  const auto results_at = static_cast<std::int32_t>(g_bytes.size());
  std::fwrite(g_bytes.data(), 1, g_bytes.size(), out);
  for (int p = 1; p <= periods; ++p) {
    g_bytes.clear();
    r8(start + 300.0 * p / 86400.0);
    const float wave = static_cast<float>(std::sin(p * 0.01));
    for (int k = 0; k < 3; ++k) {
      for (int i = 0; i < objects[k]; ++i) {
        for (int v = 0; v < variables[k]; ++v) {
          r4(wave * static_cast<float>(i % 97 + v));
        }
      }
    }
    for (int v = 0; v < variables[3]; ++v) {
      r4(wave);
    }
    std::fwrite(g_bytes.data(), 1, g_bytes.size(), out);
  }
  g_bytes.clear();
  // The closing record: where the sections start, periods, no error.
  for (std::int32_t v : {names_at, properties_at, results_at, periods, 0, magic}) {
    i4(v);
  }
  std::fwrite(g_bytes.data(), 1, g_bytes.size(), out);
  return std::fclose(out) == 0 ? 0 : 1;
}
