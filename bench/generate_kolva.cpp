// Writes a large KOLVA fixed-field boundary file for the benchmark: BLOCKS
// inflow blocks of STEPS values each, every block its times (hours) and then
// its values, eight 10-character fields a line, on a common 5-minute step:
//   flowpack_bench_gen_kolva OUT [BLOCKS=1000] [STEPS=10000]

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "buffered_output.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT [BLOCKS] [STEPS]\n", argv[0]);
    return 2;
  }
  const int blocks = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int steps = argc > 3 ? std::atoi(argv[3]) : 10000;
  std::FILE* out = bench::open_buffered(argv[1]);
  if (out == nullptr) {
    return 1;
  }
  std::fprintf(out, "! KOLVA boundary conditions, benchmark model\n");
  char cell[32];
  std::string line;
  for (int b = 1; b <= blocks; ++b) {
    std::fprintf(out, "QT   %5d%5d\n", b, steps);
    for (int pass = 0; pass < 2; ++pass) {
      double peak = 4.0 + 11.0 * (b % 37);
      double at = 100.0 + b % 500;
      line.clear();
      for (int j = 0; j < steps; ++j) {
        double x = j / at;
        std::snprintf(cell, sizeof cell, pass == 0 ? "%10.4f" : "%10.3f",
                      pass == 0 ? j / 12.0 : peak * x * std::exp(1.0 - x));
        line += cell;
        if (j % 8 == 7 || j == steps - 1) {
          line += '\n';
        }
      }
      std::fwrite(line.data(), 1, line.size(), out);
    }
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
