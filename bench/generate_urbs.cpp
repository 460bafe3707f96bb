// Writes a large URBS result file for the benchmark: 1000 locations and
// 10000 rows without dates, each row the time and one 9-character flow per
// location. Rows run on over following lines after every ten flows, as
// the file the benchmark has always timed.
//   generate_urbs <output path> [locations, default 1000]

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: generate_urbs <output path> [locations]\n");
    return 2;
  }
  const int locations = argc > 2 ? std::atoi(argv[2]) : 1000;
  if (locations < 1 || locations > 10000) {
    std::fprintf(stderr, "locations must be 1 to 10000\n");
    return 2;
  }
  constexpr int k_rows = 10000;
  constexpr int k_per_line = 10;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, " URBS Unified River Basin Simulator\n Benchmark run\n\n");
  std::fprintf(out, "DATA PARAMETERS : Locations = %d  Values = %d\n", locations, k_rows);
  std::fprintf(out, " %s\n", std::string(60, '-').c_str());
  std::string names(19, ' ');
  std::string types(19, ' ');
  char cell[32];
  for (int i = 1; i <= locations; ++i) {
    std::snprintf(cell, sizeof cell, "L%-8d", i);
    names += cell;
    types += "Calc     ";
  }
  std::fprintf(out, "%s\n%s\n", names.c_str(), types.c_str());
  std::string line;
  for (int j = 1; j <= k_rows; ++j) {
    std::snprintf(cell, sizeof cell, "%10.3f         ", (j - 1) * 0.1);
    line.assign(cell);
    for (int i = 1; i <= locations; ++i) {
      double peak = 3.0 + 9.0 * (i % 89);
      double x = (j - 1) / (150.0 + i % 300);
      std::snprintf(cell, sizeof cell, "%9.3f", peak * x * std::exp(1.0 - x));
      line += cell;
      if (i % k_per_line == 0 && i < locations) {
        line += "\n                   ";
      }
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
