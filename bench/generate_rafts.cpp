// Writes a large multi-storm XP-RAFTS result file for timing the RAFTS
// reader, and the event-name file that -mr needs with it:
//
//   flowpack_bench_rafts OUT.loc EVENTS.txt [storms catchments increments]
//
// Defaults: 20 storms of 200 catchments of 1000 flows. The catchments cycle
// through the three field widths (12, 16, 20) so that every width is read.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT.loc EVENTS.txt [storms catchments increments]\n", argv[0]);
    return 2;
  }
  int storms = argc > 3 ? std::atoi(argv[3]) : 20;
  int catchments = argc > 4 ? std::atoi(argv[4]) : 200;
  int increments = argc > 5 ? std::atoi(argv[5]) : 1000;
  std::FILE* out = std::fopen(argv[1], "wb");
  std::FILE* events = std::fopen(argv[2], "wb");
  if (out == nullptr || events == nullptr) {
    std::perror("open");
    return 1;
  }
  std::vector<char> buffer(1 << 20);
  std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());
  for (int k = 1; k <= storms; ++k) {
    std::fprintf(events, "%dmin\n", 10 * k);
    std::fprintf(out, "%10d%10d%10d%10.1f\n", k, catchments, increments, 1.0);
    for (int c = 1; c <= catchments; ++c) {
      std::fprintf(out, "SUB%6d Catchment %d.%d\n", c, c / 10, c % 10);
      double peak = 5.0 + 0.37 * c + 0.5 * k;
      double at = 60.0 + 5.0 * k + (c % 17);
      int width = c % 3 == 0 ? 12 : (c % 3 == 1 ? 16 : 20);
      for (int j = 1; j <= increments; ++j) {
        double x = j / at;
        double q = peak * x * x * std::exp(2.0 * (1.0 - x));
        if (width == 12) {
          std::fprintf(out, "%12.3f", q);
        } else if (width == 16) {
          std::fprintf(out, "%16.7E", q);
        } else {
          std::fprintf(out, "%20.8E", q);
        }
        if (j % 5 == 0 || j == increments) {
          std::fputc('\n', out);
        }
      }
    }
  }
  std::fclose(events);
  return std::fclose(out) == 0 ? 0 : 1;
}
