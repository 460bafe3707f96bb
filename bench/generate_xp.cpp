// Writes a large XP-SWMM interface file for the benchmark, in layout 1 (a
// plain stream of 8-byte reals, no record markers) with one record per
// node value, as the runoff layer writes it:
//   flowpack_bench_gen_xp OUT [NODES=1000] [STEPS=5000]
// Steps are one minute apart from midnight; the date moves on at midnight.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "byte_writer.h"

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
  bench::ByteWriter w{out, {}};
  w.text("Benchmark interface file", 80);
  w.text("Runoff layer, one node per subcatchment", 80);
  const std::int32_t startdate = 2004119;
  w.i4(startdate);
  w.r8(0.0);
  w.text("", 80);
  w.text("", 80);
  w.text("Runoff Layer", 20);
  w.i4(nodes);
  w.i4(0);     // no pollutants
  w.r8(-1.0);  // one record per node value
  for (int i = 1; i <= nodes; ++i) {
    w.text("N" + std::to_string(i), 16);
  }
  w.r8(1.0);
  for (int k = 1; k <= steps; ++k) {
    const int minute = k - 1;
    w.i4(startdate + minute / 1440);
    w.r8(60.0 * (minute % 1440));
    w.r8(60.0);
    for (int i = 1; i <= nodes; ++i) {
      double peak = 2.0 + 7.0 * (i % 53);
      double x = minute / (120.0 + i % 400);
      w.r8(peak * x * std::exp(1.0 - x));
    }
    w.flush();
  }
  w.flush(true);
  return std::fclose(out) == 0 ? 0 : 1;
}
