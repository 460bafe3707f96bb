// Writes a large RORB result file for the benchmark: an input echo, the
// hydrograph summary with its site list, then column blocks of 50
// hydrographs with 10000 rows each, as RORB lays them out.
//   generate_rorb <output path> [megabytes, default 110]

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: generate_rorb <output path> [megabytes]\n");
    return 2;
  }
  const double megabytes = argc > 2 ? std::atof(argv[2]) : 110.0;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  constexpr int k_per_block = 50;
  constexpr int k_rows = 10000;
  // One row is 15 + 50 * 10 characters and a line break.
  const int blocks = static_cast<int>(std::ceil(megabytes * 1e6 / (516.0 * k_rows)));
  const int sites = blocks * k_per_block;

  std::fprintf(out, " RORBWin Output File\n\n Benchmark catchment, design run\n\n");
  for (int i = 0; i < 2000; ++i) {
    std::fprintf(out, " Hydrograph data (time in incs, flows in m\xb3/s) %6d\n", i);
  }
  std::fprintf(out, "\n\n Hydrograph summary\n ******************\n\n Site  Description\n");
  for (int s = 1; s <= sites; ++s) {
    std::fprintf(out, "   %02d  Calculated hydrograph,  Site_%d\n", s, s);
  }
  std::string line;
  char cell[32];
  for (int b = 0; b < blocks; ++b) {
    std::fprintf(out, "\n    Inc    Time");
    for (int q = 1; q <= k_per_block; ++q) {
      std::fprintf(out, "    Hyd%03d", b * k_per_block + q);
    }
    std::fputc('\n', out);
    for (int j = 1; j <= k_rows; ++j) {
      std::snprintf(cell, sizeof cell, "%7d%8.2f", j, (j - 1) * 0.25);
      line.assign(cell);
      for (int q = 1; q <= k_per_block; ++q) {
        // A smooth rise and recession, different for every site.
        double peak = 5.0 + 7.0 * ((b * k_per_block + q) % 97);
        double x = (j - 1) / (200.0 + q);
        double flow = peak * x * std::exp(1.0 - x);
        std::snprintf(cell, sizeof cell, flow < 100.0 ? "%10.4f" : "%10.3f", flow);
        line += cell;
      }
      line += '\n';
      std::fwrite(line.data(), 1, line.size(), out);
    }
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
