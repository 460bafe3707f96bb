// Writes a large file of row blocks for the benchmark: BLOCKS blocks, each a
// title line and VALUES numbers, PER_LINE to a row (rows of some 2,500
// characters by default, as spreadsheets export them):
//   flowpack_bench_gen_rows OUT [BLOCKS=1000] [VALUES=10000] [PER_LINE=250]

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT [BLOCKS] [VALUES] [PER_LINE]\n", argv[0]);
    return 2;
  }
  const int blocks = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int values = argc > 3 ? std::atoi(argv[3]) : 10000;
  const int per_line = argc > 4 ? std::atoi(argv[4]) : 250;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr || per_line < 1) {
    std::perror(argv[1]);
    return 1;
  }
  static char buffer[1 << 20];
  std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
  char cell[32];
  std::string line;
  for (int b = 1; b <= blocks; ++b) {
    std::fprintf(out, "Inflow %d (m3/s)\n", b);
    double peak = 3.0 + 5.0 * (b % 41);
    double at = 150.0 + b % 600;
    line.clear();
    for (int j = 0; j < values; ++j) {
      double x = j / at;
      std::snprintf(cell, sizeof cell, j % per_line == 0 ? "%.3f" : " %.3f",
                    peak * x * std::exp(1.0 - x));
      line += cell;
      if (j % per_line == per_line - 1 || j == values - 1) {
        line += '\n';
      }
    }
    line += '\n';  // a blank line ends the block
    std::fwrite(line.data(), 1, line.size(), out);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
