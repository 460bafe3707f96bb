// Writes a large WBNM 2017 result file for the benchmark: an ARR 2016
// ensemble in one file, laid out as the model writes it (a storm per burst
// duration, each running every temporal pattern as a simulation of its own,
// each simulation's hydrograph blocks and peak table ending in its tag):
//   flowpack_bench_gen_wbnm2017 OUT [STORMS=10] [PATTERNS=10] [SUBAREAS=60] [STEPS=360]
// The defaults make some 200 MB; read it with -mw.

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "buffered_output.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT [STORMS] [PATTERNS] [SUBAREAS] [STEPS]\n", argv[0]);
    return 2;
  }
  const int storms = argc > 2 ? std::atoi(argv[2]) : 10;
  const int patterns = argc > 3 ? std::atoi(argv[3]) : 10;
  const int subareas = argc > 4 ? std::atoi(argv[4]) : 60;
  const int steps = argc > 5 ? std::atoi(argv[5]) : 360;
  std::FILE* out = bench::open_buffered(argv[1]);
  if (out == nullptr) {
    return 1;
  }
  // The count line holds the storms and the total events, storms * patterns; the defaults give 10
  // and 100.
  std::fprintf(out,
               "#####START_META_FILE####################################################\n"
               "WBNM Version :2017_001\nRUNFILE      :bench.wbn\n\n"
               "#####START_STORM_BLOCK#############|###########|###########|###########|\n"
               "%12d  (storms %4d Total number of events O/A)\n \n \n",
               storms, storms * patterns);
  // There are fifteen burst durations, in minutes. Storms past the fifteenth wrap round, so storm
  // 16 reuses 10 minutes.
  const int durations[] = {10, 15, 20, 25, 30, 45, 60, 90, 120, 180, 270, 360, 540, 720, 1080};
  for (int s = 1; s <= storms; ++s) {
    const int minutes = durations[(s - 1) % 15];
    std::fprintf(out,
                 "#####START_STORM#%d  \n1%% AEP %d min burst - all %d patterns\n        1.00\n"
                 "        1.00\n#####END_STORM#%d\n \n",
                 s, minutes, patterns, s);
    for (int p = 1; p <= patterns; ++p) {
      char tag[64];
      // The tag ends every hydrograph marker and both peak-summary markers of this simulation. s =
      // 2, 15 minutes and p = 3 give ::2-1.00-15-3PTP(DES16).
      std::snprintf(tag, sizeof tag, "::%d-1.00-%d-%dPTP(DES16)", s, minutes, p);
      std::fprintf(out,
                   "#####START_SIMULATION for DES16 storm pattern spectrum with fixed dura "
                   "simulation with event ID of, %s\n \n",
                   tag);
      for (int a = 1; a <= subareas; ++a) {
        char name[16];
        std::snprintf(name, sizeof name, "Sub%03d", a);
        // %-12s pads the subarea name to twelve characters, so the tag always starts in the same
        // column after the marker.
        std::fprintf(out, "#####START_HYDROGRAPHS_%-12s%s\n", name, tag);
        std::fprintf(out,
                     "     Time    Rain  Rainperv    Qtop      Qbot      Qper      Qimp    Qinto_OS "
                     "  Qout_OS  Stage\n");
        // The peak mixes subarea, pattern and storm, and lies between 1.0 and 21.0. For a = 1, p =
        // 1 and s = 1, 7951 % 101 is 73, so the peak is 15.6.
        const double peak = 1.0 + 20.0 * ((a * 7919 + p * 31 + s) % 101) / 100.0;
        // The rise fraction lies between 0.15 and just under 0.45; a = 1 and p = 1 give 0.15 + 0.3
        // * 14 / 17, about 0.397.
        const double rise = 0.15 + 0.3 * ((a * 13 + p) % 17) / 17.0;
        for (int j = 0; j < steps; ++j) {
          const double x = static_cast<double>(j) / steps;
          const double q = peak * (x < rise ? x / rise : std::exp(-(x - rise) * 6.0));
          // 1 - 2.5x reaches zero at x = 0.4, so rain falls linearly from 30 to 0 over the first
          // 40% of the steps.
          const double rain = x < 0.4 ? 30.0 * (1.0 - 2.5 * x) : 0.0;
          std::fprintf(out, "%9.1f%8.2f%8.2f%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f\n",
                       j * 1.0, rain, rain * 0.4, q * 0.2, q * 0.8, q * 0.55, q * 0.3, q * 0.98,
                       q, 0.0);
        }
        std::fprintf(out, "#####END_HYDROGRAPHS_%-12s%s\n\n", name, tag);
      }
      std::fprintf(out,
                   "##### WBNM - START_PEAK_SUMMARY ##################################### %s\n"
                   "SUBAREA OUT_STR     STREAM    STREAM     LOCAL     LOCAL    DIRECTED  "
                   "OUTLET_STRUCTURE\n"
                   "        1=exist        TOP    BOTTOM  PERVIOUS IMPERVIOUS  TO BOTTOM  INFLOW   "
                   "OUTFLOW\n                 including                                 including  "
                   "\n               imported to                               imported to  \n"
                   "                       TOP                                    BOTTOM  \n"
                   "                                                                  (Discharges "
                   "in m3/s)\n",
                   tag);
      for (int a = 1; a <= subareas; ++a) {
        // This repeats the formula of the hydrograph loop, so each peak-table row matches the
        // scale of its subarea's hydrograph.
        const double peak = 1.0 + 20.0 * ((a * 7919 + p * 31 + s) % 101) / 100.0;
        std::fprintf(out, "Sub%03d       0 %11.3f %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f\n", a,
                     peak * 0.2, peak * 0.8, peak * 0.55, peak * 0.3, 0.0, peak, peak);
      }
      std::fprintf(out,
                   "##### WBNM - END_PEAK_SUMMARY ####################################### %s\n \n",
                   tag);
    }
  }
  // The closing marker prints the storm count right-aligned in three characters.
  std::fprintf(out,
               "#####END_RESULTS_STORM_%3d\n\n"
               "#####END_META_FILE######################################################\n",
               storms);
  // Closing writes out the rest of the 1 MB buffer; a failure there gives exit status 1.
  return std::fclose(out) == 0 ? 0 : 1;
}
