// Writes a large WBNM result file for the conversion benchmark:
//   flowpack_bench_gen OUT [BLOCKS=500] [STEPS=5000]
// Each block is a smooth storm hydrograph at one-minute steps, laid out as
// the model writes it (ten fixed-width columns).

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
  // std::atoi yields 0 for text that is not a number, so a bad BLOCKS writes no blocks and a bad
  // STEPS writes blocks with no rows.
  int blocks = argc > 2 ? std::atoi(argv[2]) : 500;
  int steps = argc > 3 ? std::atoi(argv[3]) : 5000;
  std::FILE* out = bench::open_buffered(argv[1]);
  if (out == nullptr) {
    return 1;
  }
  std::fprintf(out,
               "#####START_META_FILE####################################################\n"
               "#####START_STORM_BLOCK#############|###########|###########|###########|\n"
               " 1\n#####START_STORM#1\n  100 year ARI   120 Mins\n#####END_STORM#1\n"
               "#####START_RESULTS_STORM_1\n");
  for (int b = 0; b < blocks; ++b) {
    // (b * 7919) % 101 runs 0 to 100, so peaks spread from 1.0 to 51.0 in an order that jumps
    // about; b = 1 gives 41, so the peak is 21.5.
    double peak = 1.0 + 50.0 * ((b * 7919) % 101) / 100.0;
    // The rise fraction lies between 0.2 and just under 0.5; b = 1 gives 0.2 + 0.3 * 14 / 17,
    // about 0.447.
    double rise = 0.2 + 0.3 * ((b * 31) % 17) / 17.0;
    // The name has b / 10 in four digits, then b in five: b = 123 gives SUB_0012_00123.
    std::fprintf(out, "#####START_HYDROGRAPHS_SUB_%04d_%05d\n", b / 10, b);
    std::fprintf(out,
                 "     Time    Rain  Rainperv    Qtop      Qbot      Qper      Qimp    Qinto_OS   "
                 "Qout_OS  Stage\n");
    for (int j = 0; j < steps; ++j) {
      double x = static_cast<double>(j) / steps;
      // The flow climbs linearly to 1 at x = rise, then falls away exponentially, with no jump
      // because exp(0) is 1.
      double shape = x < rise ? x / rise : std::exp(-(x - rise) * 6.0);
      double q = peak * shape;
      // Rain falls linearly from 12 at the start to 0 at the halfway point, and stays 0 after it.
      double rain = x < 0.5 ? 12.0 * (1.0 - 2.0 * x) : 0.0;
      std::fprintf(out, "%9.1f%8.2f%8.2f%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f\n",
                   static_cast<double>(j), rain, rain * 0.4, q * 0.2, q * 0.8, q * 0.55, q * 0.3,
                   q * 0.98, q, 0.0);
    }
    std::fprintf(out, "#####END_HYDROGRAPHS_SUB_%04d_%05d\n", b / 10, b);
  }
  std::fprintf(out, "#####START_PEAK_SUMMARY#####\n");
  for (int i = 0; i < 6; ++i) {
    std::fprintf(out, "header line %d\n", i + 1);
  }
  for (int b = 0; b < blocks; ++b) {
    // This is the same formula as in the block loop, so each summary row scales with its block's
    // hydrograph.
    double peak = 1.0 + 50.0 * ((b * 7919) % 101) / 100.0;
    std::fprintf(out, "S%04d_%05d 0 %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f\n", b / 10, b, 0.0,
                 peak * 0.9, peak * 0.5, peak * 0.3, 0.0, peak, peak);
  }
  std::fprintf(out,
               "#####END_PEAK_SUMMARY#####\n#####END_RESULTS_STORM_1\n"
               "#####END_META_FILE######################################################\n");
  // fclose writes out what is left in the buffer, so a failed write shows here as exit status 1.
  return std::fclose(out) == 0 ? 0 : 1;
}
