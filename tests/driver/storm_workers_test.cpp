// A large file of many storms has each storm written on a worker thread
// while the next is read. The run must show and leave exactly what reading
// and writing each storm in turn (-j1) does: the same console text, the same
// files byte for byte, the same status, whichever storm fails and however.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../run_flowpack.h"
#include "same_outcome.h"

namespace fs = std::filesystem;
using flowpack_test::expect_same_outcome;
using flowpack_test::Outcome;
using flowpack_test::run_and_collect;
using flowpack_test::write_file;

namespace {

// Storms of a RAFTS file: `storms` × `catchments` catchments of `steps`
// flows, five to a line. The flow of one catchment can be spoiled.
struct RaftsShape {
  int storms = 8;
  int catchments = 40;
  int steps = 2000;
  int bad_storm = 0;  // 0: none
};

std::string rafts_file(const RaftsShape& shape) {
  std::string t;
  char line[96];
  for (int k = 1; k <= shape.storms; ++k) {
    std::snprintf(line, sizeof line, "%10d%10d%10d%10.1f\n", k, shape.catchments, shape.steps,
                  1.0 + k % 3);
    t += line;
    for (int c = 1; c <= shape.catchments; ++c) {
      std::snprintf(line, sizeof line, "SUB%6d Catchment %d\n", c, c);
      t += line;
      for (int j = 1; j <= shape.steps; ++j) {
        const double x = j / (60.0 + 7.0 * k + c % 13);
        std::snprintf(line, sizeof line, "%12.3f", (3.0 + 0.4 * c) * x * std::exp(1.0 - x));
        if (k == shape.bad_storm && c == 17 && j == 333) {
          std::snprintf(line, sizeof line, "%12s", "1.2x3");
        }
        t += line;
        if (j % 5 == 0 || j == shape.steps) {
          t += '\n';
        }
      }
    }
  }
  return t;
}

std::string rafts_events(int storms) {
  std::string t;
  for (int k = 1; k <= storms; ++k) {
    t += std::to_string(10 * k) + "min\n";
  }
  return t;
}

// A WBNM file of storms that each run several patterns as simulations of
// their own, each with its hydrograph blocks and peak table.
struct SimulationShape {
  int storms = 3;
  int patterns = 4;
  int subareas = 8;
  int steps = 600;
  int bad_simulation = 0;  // 1-based over the file; 0: none
  // Simulations (1-based; 0: none) that differ from the rest: two subareas
  // more (locations new to the file), three fewer, half the steps (values
  // an earlier simulation left past the series' end), a line "/" in the
  // first block (which takes the time and value the simulation before gave
  // at that step), no peak table (a WARNING); and one followed by a
  // simulation without hydrographs (a WARNING as they are listed).
  int wider = 0;
  int narrower = 0;
  int shorter = 0;
  int slash = 0;
  int no_peaks = 0;
  int empty_after = 0;
  bool crlf = false;
};

// What simulation `simulation` of the file holds.
struct SimulationOf {
  int subareas;
  int steps;
  bool bad;
  bool slash;
  bool peaks;
};

SimulationOf simulation_of(const SimulationShape& shape, int simulation) {
  const int subareas = shape.subareas + (simulation == shape.wider ? 2 : 0) -
                       (simulation == shape.narrower ? 3 : 0);
  return {subareas, simulation == shape.shorter ? shape.steps / 2 : shape.steps,
          simulation == shape.bad_simulation, simulation == shape.slash,
          simulation != shape.no_peaks};
}

void add_simulation(std::string& t, int s, int minutes, int p, const SimulationOf& shape) {
  char tag[64];
  std::snprintf(tag, sizeof tag, "::%d-1.00-%d-%dPTP(DES16)", s, minutes, p);
  char line[160];
  t += "#####START_SIMULATION for DES16 storm pattern spectrum with fixed dura simulation with "
       "event ID of, " + std::string(tag) + "\n \n";
  for (int a = 1; a <= shape.subareas; ++a) {
    std::snprintf(line, sizeof line, "#####START_HYDROGRAPHS_Sub%03d       %s\n", a, tag);
    t += line;
    t += "     Time    Rain  Rainperv    Qtop      Qbot      Qper      Qimp    Qinto_OS   "
         "Qout_OS  Stage\n";
    const double peak = 1.0 + ((a * 7919 + p * 31 + s) % 101) / 5.0;
    for (int j = 0; j < shape.steps; ++j) {
      const double x = static_cast<double>(j) / shape.steps;
      const double q = peak * (x < 0.3 ? x / 0.3 : std::exp(-(x - 0.3) * 6.0));
      std::snprintf(line, sizeof line, "%9.1f%8.2f%8.2f%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f\n",
                    j * 1.0, 2.0, 0.8, q * 0.2, q * 0.8, q * 0.55, q * 0.3, q * 0.98, q, 0.0);
      if (shape.bad && a == 5 && j == 200) {
        std::snprintf(line, sizeof line, "%9.1f%8s\n", j * 1.0, "2.x");
      }
      if (shape.slash && a == 1 && j == 10) {
        std::snprintf(line, sizeof line, "   /\n");
      }
      t += line;
    }
    std::snprintf(line, sizeof line, "#####END_HYDROGRAPHS_Sub%03d       %s\n\n", a, tag);
    t += line;
  }
  if (!shape.peaks) {
    return;
  }
  t += "##### WBNM - START_PEAK_SUMMARY ##################################### " +
       std::string(tag) + "\n";
  for (int h = 0; h < 6; ++h) {
    t += "header\n";
  }
  for (int a = 1; a <= shape.subareas; ++a) {
    const double peak = 1.0 + ((a * 7919 + p * 31 + s) % 101) / 5.0;
    std::snprintf(line, sizeof line, "Sub%03d       0 %11.3f %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f\n",
                  a, peak * 0.2, peak * 0.8, peak * 0.55, peak * 0.3, 0.0, peak, peak);
    t += line;
  }
  t += "##### WBNM - END_PEAK_SUMMARY ####################################### " +
       std::string(tag) + "\n \n";
}

std::string simulations_file(const SimulationShape& shape) {
  std::string t =
      "#####START_META_FILE####################################################\n"
      "WBNM Version :2017_001\nRUNFILE      :big.wbn\n\n"
      "#####START_STORM_BLOCK#############|###########|###########|###########|\n";
  t += "           " + std::to_string(shape.storms) + "  (storms Total number of events O/A)\n \n";
  const int durations[] = {10, 15, 20, 25, 30, 45, 60, 90, 120};
  int simulation = 0;
  for (int s = 1; s <= shape.storms; ++s) {
    const int minutes = durations[(s - 1) % 9];
    t += "#####START_STORM#" + std::to_string(s) + "  \n1% AEP " + std::to_string(minutes) +
         " min burst\n        1.00\n        1.00\n#####END_STORM#" + std::to_string(s) + "\n \n";
    for (int p = 1; p <= shape.patterns; ++p) {
      ++simulation;
      add_simulation(t, s, minutes, p, simulation_of(shape, simulation));
      if (simulation == shape.empty_after) {
        t += "#####START_SIMULATION with event ID of, ::" + std::to_string(s) +
             "-1.00-0-99PTP(DES16)\n \n";
      }
    }
  }
  t += "#####END_RESULTS_STORM_  " + std::to_string(shape.storms) +
       "\n\n#####END_META_FILE######################################################\n";
  if (shape.crlf) {
    std::string crlf;
    for (char c : t) {
      crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return crlf;
  }
  return t;
}

struct StormCase {
  const char* label;
  std::vector<std::string> args;
  std::map<std::string, std::string> files;
  // Folders made where an output would go: that storm's output cannot be
  // opened.
  std::vector<std::string> folders = {};
  // A limit on the size of every file written (a disk that fills up); 0: none.
  long size_limit = 0;
};

const std::string k_events = rafts_events(8);

std::vector<StormCase> storm_cases() {
  const std::string rafts = rafts_file({});
  const std::string simulations = simulations_file({});
  std::vector<StormCase> cases = {
      {"rafts_ts1", {"-rafts", "-mr", "events.txt", "big.loc"}, {{"big.loc", rafts}}},
      {"rafts_csv_crit_page",
       {"-rafts", "-mr", "events.txt", "-csv", "-thour", "-crit", "-page", "big.loc"},
       {{"big.loc", rafts}}},
      {"rafts_bad_value",
       {"-rafts", "-mr", "events.txt", "big.loc"},
       {{"big.loc", rafts_file({.bad_storm = 5})}}},
      {"rafts_bad_value_keep",
       {"-keep", "-rafts", "-mr", "events.txt", "big.loc", "big.loc"},
       {{"big.loc", rafts_file({.bad_storm = 1})}}},
      {"rafts_output_blocked",
       {"-rafts", "-mr", "events.txt", "big.loc"},
       {{"big.loc", rafts}},
       {"big_40min.loc.ts1"}},
      {"simulations_ts1", {"-mw", "big_Meta.out"}, {{"big_Meta.out", simulations}}},
      {"simulations_crit", {"-mw", "-crit", "big_Meta.out"}, {{"big_Meta.out", simulations}}},
      {"simulation_bad_value_keep",
       {"-keep", "-mw", "-crit", "big_Meta.out"},
       {{"big_Meta.out", simulations_file({.bad_simulation = 7})}}},
      // Simulations read ahead of their turn and joined: new and missing
      // locations, values left past a shorter series' end, a simulation
      // without hydrographs between two, line breaks of two characters.
      {"simulations_of_other_shapes_csv_crit",
       {"-mw", "-csv", "-crit", "big_Meta.out"},
       {{"big_Meta.out", simulations_file({.wider = 3, .narrower = 6, .shorter = 8,
                                           .empty_after = 4, .crlf = true})}}},
      // Simulations that must be read in their turn: a line that takes the
      // simulation before's values, a WARNING.
      {"simulations_read_in_turn",
       {"-mw", "-crit", "big_Meta.out"},
       {{"big_Meta.out", simulations_file({.shorter = 5, .slash = 6, .no_peaks = 9})}}},
      {"simulation_output_blocked",
       {"-mw", "big_Meta.out"},
       {{"big_Meta.out", simulations}},
       {"big_Meta_1pcAEP_15min_TP02_loc.ts1"}},
#ifndef _WIN32
      {"simulations_disk_full",
       {"-mw", "big_Meta.out"},
       {{"big_Meta.out", simulations_file({.storms = 2, .patterns = 3, .subareas = 30})}},
       {},
       128 << 10},
#endif
  };
  for (StormCase& one : cases) {
    if (one.files.count("big.loc") != 0) {
      one.files["events.txt"] = k_events;
    }
  }
  return cases;
}

const std::vector<StormCase> k_storm_cases = storm_cases();

Outcome run_storms(const StormCase& one, const std::string& workers) {
  // Every run works in a folder of the same name, which pages name.
  flowpack_test::TempFolder temp;
  const fs::path work = temp.path() / "study";
  for (const auto& [name, text] : one.files) {
    write_file(work / name, text);
  }
  for (const std::string& folder : one.folders) {
    fs::create_directories(work / folder);
  }
  std::vector<std::string> args = one.args;
  args.insert(args.begin(), {"-b", workers});
  return run_and_collect(work, args, one.size_limit);
}

void PrintTo(const StormCase& one, std::ostream* out) { *out << one.label; }

class StormWorkers : public ::testing::TestWithParam<StormCase> {};

TEST_P(StormWorkers, ShowAndLeaveWhatEachStormInTurnDoes) {
  // Large enough that its storms are written on a worker.
  for (const auto& [name, text] : GetParam().files) {
    EXPECT_TRUE(name == "events.txt" || text.size() > std::size_t{4} << 20) << name;
  }
  const Outcome one = run_storms(GetParam(), "-j1");
  ASSERT_FALSE(one.run.timed_out);
  for (const char* workers : {"-j2", "-j4"}) {
    SCOPED_TRACE(workers);
    const Outcome many = run_storms(GetParam(), workers);
    ASSERT_FALSE(many.run.timed_out);
    expect_same_outcome(one, many);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, StormWorkers, ::testing::ValuesIn(k_storm_cases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
