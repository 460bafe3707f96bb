// Writes a large XP-SWMM interface file for the benchmark, in layout 1 (a
// plain stream of 8-byte reals, no record markers) with one record per
// node value, as the runoff layer writes it:
//   flowpack_bench_gen_xp OUT [NODES=1000] [STEPS=5000]
// Steps are one minute apart from midnight; the date moves on at midnight.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string g_bytes;

void i4(std::int32_t v) {
  char b[4];
  std::memcpy(b, &v, 4);  // the file is little-endian, as the machines that write it
  g_bytes.append(b, 4);
}
void r8(double v) {
  char b[8];
  std::memcpy(b, &v, 8);
  g_bytes.append(b, 8);
}
void text(const std::string& s, std::size_t width) {
  std::string field = s.substr(0, width);
  field.resize(width, ' ');
  g_bytes += field;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT [NODES] [STEPS]\n", argv[0]);
    return 2;
  }
  const int nodes = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int steps = argc > 3 ? std::atoi(argv[3]) : 5000;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  text("Benchmark interface file", 80);
  text("Runoff layer, one node per subcatchment", 80);
  const std::int32_t startdate = 2004119;
  i4(startdate);
  r8(0.0);
  text("", 80);
  text("", 80);
  text("Runoff Layer", 20);
  i4(nodes);
  i4(0);     // no pollutants
  r8(-1.0);  // one record per node value
  for (int i = 1; i <= nodes; ++i) {
    text("N" + std::to_string(i), 16);
  }
  r8(1.0);
  for (int k = 1; k <= steps; ++k) {
    const int minute = k - 1;
    i4(startdate + minute / 1440);
    r8(60.0 * (minute % 1440));
    r8(60.0);
    for (int i = 1; i <= nodes; ++i) {
      double peak = 2.0 + 7.0 * (i % 53);
      double x = minute / (120.0 + i % 400);
      r8(peak * x * std::exp(1.0 - x));
    }
    if (g_bytes.size() > (1 << 20)) {
      std::fwrite(g_bytes.data(), 1, g_bytes.size(), out);
      g_bytes.clear();
    }
  }
  std::fwrite(g_bytes.data(), 1, g_bytes.size(), out);
  return std::fclose(out) == 0 ? 0 : 1;
}
