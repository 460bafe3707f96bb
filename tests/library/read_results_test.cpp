/*
 * Checks read_results, the library's reader, against the golden case tree: each input is read and
 * every storm's times and series are compared cell by cell with the .ts1 or .csv tables the
 * program wrote for that case. Further tests cover files with several storms and their peaks fed
 * to critical_durations, faults thrown as InputError or FileError values carrying file, line and
 * text, warnings returned as records, concurrent calls from several threads, the dated moment of
 * minute 0, and the threads option on large generated files, where four threads must give exactly
 * what one gives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../csv_cells.h"
#include "flowpack/flowpack.h"
#include "support/number_format.h"
#include "support/text.h"

namespace flowpack {
namespace {

namespace fs = std::filesystem;

// Paths are rooted at the source tree's tests/golden, so a case input and its expected tables are
// named relative to one case folder.
fs::path golden(const std::string& name) {
  return fs::path(FLOWPACK_SOURCE_DIR) / "tests" / "golden" / name;
}

// The rows of a written .ts1 or .csv table: the cells of every line after
// the "Time (min)" heading.
std::vector<std::vector<std::string>> table_rows(const fs::path& file) {
  // Binary mode keeps any carriage return, which the next lines strip, so tables with CRLF and LF
  // line ends give the same cells.
  std::ifstream in(file, std::ios::binary);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  bool heading_seen = false;
  while (std::getline(in, line)) {
    if (line.ends_with('\r')) {
      line.pop_back();
    }
    if (heading_seen) {
      rows.push_back(flowpack_test::cells_of(line));
    } else {
      // Only the else branch assigns, so once the heading is seen it stays seen; the heading line
      // itself is never a row, and a file with no heading gives no rows at all.
      heading_seen = line.starts_with("Time (min)");
    }
  }
  return rows;
}

// Every time and value read equals what the program wrote, as it writes
// them: times to 2 decimals, values to 3, a blank where a series has none.
void expect_same_table(const StormResults& storm, bool local, const fs::path& file) {
  const auto rows = table_rows(file);
  // One table row per time step of the storm; a mismatch stops the check before any row is
  // indexed.
  ASSERT_EQ(rows.size(), storm.times.size()) << file;
  for (std::size_t p = 0; p < rows.size(); ++p) {
    const auto& row = rows[p];
    // A row holds the time cell followed by one cell per series, in series order.
    ASSERT_EQ(row.size(), storm.series.size() + 1) << file << " row " << p + 1;
    // The time is formatted with the same real_field width and decimals the writer uses, then
    // trimmed, so padding in the written cell does not matter.
    EXPECT_EQ(row[0], trim(real_field(storm.times[p], 12, 2))) << file << " row " << p + 1;
    for (std::size_t i = 0; i < storm.series.size(); ++i) {
      const float value = local ? storm.series[i].local_values[p] : storm.series[i].values[p];
      // NaN marks a step where the series has no value, and the writer leaves that cell empty, so
      // an empty string is expected there.
      const std::string shown = std::isnan(value) ? "" : std::string(trim(real_field(value, 12, 3)));
      EXPECT_EQ(row[i + 1], shown) << file << " row " << p + 1 << " column " << i + 1;
    }
  }
}

TEST(ReadResults, GivesTheNumbersTheProgramWrites) {
  // RORB output gives no times of its own here; the step of 5 minutes builds the axis, and a later
  // test shows that reading without it throws.
  ReadOptions rorb;
  rorb.kind = FileKind::rorb;
  rorb.rorb_step_minutes = 5;
  ReadOptions urbs_dates;
  urbs_dates.kind = FileKind::urbs;
  urbs_dates.urbs_dates = true;
  // Forces the reader to a kind; the cases that pass {} leave the kind at its default and let the
  // reader choose.
  const auto of_kind = [](FileKind kind) {
    ReadOptions options;
    options.kind = kind;
    return options;
  };
  // Picks SWMM objects and a variable name while leaving the kind at its default.
  const auto swmm = [](SwmmObjectKind objects, const char* variable) {
    ReadOptions options;
    options.swmm_objects = objects;
    options.swmm_variable = variable;
    return options;
  };
  // Each case names an input under tests/golden, the options to read it with, and the expected
  // tables it must match: total flows, and local flows only where local is non-empty.
  const struct {
    std::string input;  // case/input/file
    ReadOptions options;
    std::string written;  // case/expected/file, the total flows
    std::string local;    // and the local ones, where the kind gives them
  } cases[] = {
      {"wbnm_ts1/input/Q100_Meta.out", {}, "wbnm_ts1/expected/Q100_Meta_tot.ts1",
       "wbnm_ts1/expected/Q100_Meta_loc.ts1"},
      {"rafts_single_tot_widths/input/Q100.tot", of_kind(FileKind::rafts),
       "rafts_single_tot_widths/expected/Q100.tot.ts1", ""},
      {"rorb_blocks_ts1/input/Q100_1h.out", rorb, "rorb_blocks_ts1/expected/Q100_1h.out.ts1", ""},
      {"urbs_wrapped_rows/input/design.q", of_kind(FileKind::urbs),
       "urbs_wrapped_rows/expected/design.q.ts1", ""},
      {"urbs_date_month_end/input/jan2001.q", urbs_dates,
       "urbs_date_month_end/expected/jan2001.q.ts1", ""},
      {"kolva_shared_step_ts1/input/weir.bc", of_kind(FileKind::kolva),
       "kolva_shared_step_ts1/expected/weir.bc.ts1", ""},
      {"rows_blocks_csv/input/inflows.txt", of_kind(FileKind::rows),
       "rows_blocks_csv/expected/inflows.txt.csv", ""},
      {"swmm_nodes_csv/input/model.out", {}, "swmm_nodes_csv/expected/model.out.csv", ""},
      {"swmm_node_depth_csv/input/model.out", swmm(SwmmObjectKind::nodes, "depth"),
       "swmm_node_depth_csv/expected/model_node_depth.out.csv", ""},
      {"swmm_link_velocity_cfs_ts1/input/model.out", swmm(SwmmObjectKind::links, "Velocity"),
       "swmm_link_velocity_cfs_ts1/expected/model_link_velocity.out.ts1", ""},
      {"swmm_pollutant_lead_csv/input/model.out", swmm(SwmmObjectKind::nodes, "Lead"),
       "swmm_pollutant_lead_csv/expected/model_node_lead.out.csv", ""},
      {"swmm_system_csv/input/model.out", swmm(SwmmObjectKind::system, ""),
       "swmm_system_csv/expected/model_system.out.csv", ""},
      {"xp_half_minute_steps_csv/input/storm.int", {},
       "xp_half_minute_steps_csv/expected/storm.int.csv", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const Results results = read_results(golden(c.input).string(), c.options);
    // Each of these inputs holds one storm, named after the input's stem, so Q100_Meta.out gives
    // the storm "Q100_Meta".
    ASSERT_EQ(results.storms.size(), 1u);
    EXPECT_EQ(results.storms[0].name, fs::path(c.input).stem().string());
    expect_same_table(results.storms[0], false, golden(c.written));
    if (!c.local.empty()) {
      expect_same_table(results.storms[0], true, golden(c.local));
    } else {
      // Without a local table the first series must carry no local values; later series are not
      // checked.
      EXPECT_TRUE(results.storms[0].series[0].local_values.empty());
    }
  }
}

TEST(ReadResults, EveryStormOfAMultiStormFileWithItsPeaks) {
  const Results results = read_results(golden("wbnm_mw_three_storms/input/Q100_Meta.out").string());
  EXPECT_EQ(results.kind, FileKind::wbnm);
  ASSERT_EQ(results.storms.size(), 3u);
  for (const StormResults& storm : results.storms) {
    SCOPED_TRACE(storm.name);
    // The expected tables are named by the storm's name followed by "min", with _tot for total and
    // _loc for local flows.
    const std::string stem = "wbnm_mw_three_storms/expected/Q100_Meta_" + storm.name + "min";
    expect_same_table(storm, false, golden(stem + "_tot.ts1"));
    expect_same_table(storm, true, golden(stem + "_loc.ts1"));
    // Each series has a matching peak record.
    EXPECT_EQ(storm.peaks.size(), storm.series.size());
  }
  // Peaks of all three storms are pooled: three storms times the peaks of one, gathered into a
  // single group whose table has one row per peak of a storm.
  const CriticalResults critical = critical_durations(storm_peaks(results), true);
  EXPECT_TRUE(critical.unreadable_storms.empty());
  EXPECT_EQ(critical.peaks.size(), 3 * results.storms[0].peaks.size());
  ASSERT_EQ(critical.groups.size(), 1u);
  EXPECT_EQ(critical.groups[0].table.size(), results.storms[0].peaks.size());
}

TEST(ReadResults, FaultsComeBackAsValuesNamingFileAndLine) {
  const std::string damaged = golden("wbnm_read_error/input/Q100_Meta.out").string();
  try {
    read_results(damaged);
    FAIL() << "no fault";
  } catch (const InputError& fault) {
    // The message keeps the line number padded in a fixed-width field, hence the spaces before 14;
    // line() gives it as a plain number and text() the line as read.
    EXPECT_STREQ(fault.what(), "Reading input file at line          14");
    EXPECT_EQ(fault.file(), damaged);
    EXPECT_EQ(fault.line(), 14);
    EXPECT_EQ(fault.text(), "30.0 0.75 0.38 0.625 5.625 3.472 1.562 6.250");
  }
  // The process goes on: the next file reads.
  EXPECT_EQ(read_results(golden("wbnm_ts1/input/Q100_Meta.out").string()).storms.size(), 1u);

  // A RORB file read without its step cannot form times and is refused as an input fault.
  ReadOptions rorb_without_step;
  rorb_without_step.kind = FileKind::rorb;
  EXPECT_THROW(read_results(golden("rorb_blocks_ts1/input/Q100_1h.out").string(), rorb_without_step),
               InputError);
  // Without the rows kind set, this file does not read and raises InputError.
  EXPECT_THROW(read_results(golden("rows_blocks_csv/input/inflows.txt").string()), InputError);
  // A file that cannot be opened raises FileError, a different type from InputError.
  EXPECT_THROW(read_results("no such file.out"), FileError);
  ReadOptions mistyped;
  // The misspelt variable must be refused with a message that names "depth", which the file does
  // hold.
  mistyped.swmm_variable = "dpeth";
  try {
    read_results(golden("swmm_node_depth_csv/input/model.out").string(), mistyped);
    FAIL() << "a variable the file does not hold was read";
  } catch (const InputError& fault) {
    EXPECT_NE(std::string(fault.what()).find("depth"), std::string::npos) << fault.what();
  }
}

TEST(ReadResults, WarningsAreRecords) {
  ReadOptions first_only;
  first_only.all_storms = false;
  // Reading only the first storm of this file yields exactly one warning, whose message starts
  // with the input path followed by " holds " and whose file field is that path.
  const std::string input = golden("wbnm2017_plain_warns/input/DES16_2dur_Meta.out").string();
  const Results results = read_results(input, first_only);
  ASSERT_EQ(results.warnings.size(), 1u);
  EXPECT_TRUE(results.warnings[0].message.starts_with(input + " holds ")) << results.warnings[0].message;
  EXPECT_EQ(results.warnings[0].file, input);
}

TEST(ReadResults, ThreadsReadingAtOnceGetWhatOneAtATimeGets) {
  const std::vector<std::string> inputs = {
      golden("wbnm_mw_three_storms/input/Q100_Meta.out").string(),
      golden("swmm_nodes_csv/input/model.out").string(),
      golden("xp_half_minute_steps_csv/input/storm.int").string(),
      golden("wbnm_ts1/input/Q100_Meta.out").string(),
  };
  // Reference results come from reading each file once, one after another, before any thread
  // starts.
  std::vector<Results> alone;
  for (const std::string& input : inputs) {
    alone.push_back(read_results(input));
  }
  // The vector is sized before the threads start, so each thread writes only its own slot and no
  // lock is needed.
  std::vector<Results> together(inputs.size());
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < inputs.size(); ++t) {
    threads.emplace_back([&, t] {
      // Twenty repeats per thread keep the reads overlapping; only the last result of each is
      // compared.
      for (int repeat = 0; repeat < 20; ++repeat) {
        together[t] = read_results(inputs[t]);
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (std::size_t t = 0; t < inputs.size(); ++t) {
    ASSERT_EQ(together[t].storms.size(), alone[t].storms.size());
    for (std::size_t s = 0; s < alone[t].storms.size(); ++s) {
      EXPECT_EQ(together[t].storms[s].times, alone[t].storms[s].times);
      ASSERT_EQ(together[t].storms[s].series.size(), alone[t].storms[s].series.size());
      for (std::size_t i = 0; i < alone[t].storms[s].series.size(); ++i) {
        const auto& a = alone[t].storms[s].series[i].values;
        const auto& b = together[t].storms[s].series[i].values;
        // memcmp compares bit patterns, so NaN values for missing steps compare equal where == on
        // floats would fail.
        EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float)));
      }
    }
  }
}

// Where a file states real dates, the storm says which moment its minute 0
// is; the SWMM 5 sample's own report gives its start as 01/01/2000 00:00:00
// with a report step of 00:05:00.
TEST(ReadResults, DatedFilesGiveTheMomentOfMinuteZero) {
  // The shared samples lie outside this source tree; any that are absent are skipped rather than
  // failed.
  const fs::path samples = fs::path(FLOWPACK_SOURCE_DIR) / ".." / "shared" / "samples";
  ReadOptions urbs;
  urbs.kind = FileKind::urbs;
  ReadOptions urbs_dates = urbs;
  urbs_dates.urbs_dates = true;
  const struct {
    fs::path file;
    ReadOptions options;
    // An empty time_zero means the file states no date; a first_minutes below zero means the first
    // time is not checked.
    std::vector<std::int32_t> time_zero;  // year, month, day, hour, minute; empty: none
    float first_minutes;
  } cases[] = {
      {golden("urbs_date_month_end/input/jan2001.q"), urbs_dates, {2001, 1, 31, 23, 0}, 0.0f},
      {golden("urbs_wrapped_rows/input/design.q"), urbs, {}, 0.0f},
      {golden("wbnm_ts1/input/Q100_Meta.out"), {}, {}, 0.0f},
      {samples / "swmm5" / "simple.out", {}, {2000, 1, 1, 0, 0}, 5.0f},
      {samples / "swmm5" / "Example1.out", {}, {1998, 1, 1, 0, 0}, 60.0f},
      {samples / "xp" / "AREA_A.int", {}, {2004, 4, 28, 0, 0}, -1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    if (!fs::exists(c.file)) {
      continue;  // a shared sample not at hand
    }
    const Results results = read_results(c.file.string(), c.options);
    ASSERT_EQ(results.storms.size(), 1u);
    const StormResults& storm = results.storms[0];
    // A storm has a minute-0 moment exactly when the case lists one.
    ASSERT_EQ(storm.time_zero.has_value(), !c.time_zero.empty());
    if (storm.time_zero) {
      const DateTime& t = *storm.time_zero;
      EXPECT_EQ(std::vector<std::int32_t>({t.year, t.month, t.day, t.hour, t.minute}),
                c.time_zero);
      EXPECT_EQ(t.second, 0);
    }
    if (c.first_minutes >= 0.0f) {
      // For simple.out the first time is 5 minutes, one report step after minute 0.
      EXPECT_EQ(storm.times.front(), c.first_minutes);
    }
  }
}

// A large file is parsed in parts on the threads asked for; the caller gets
// what one thread gives, a fault included.
TEST(ReadResults, ThreadsOptionGivesWhatOneThreadGives) {
  const fs::path folder = fs::temp_directory_path() / "flowpack_read_threads";
  fs::create_directories(folder);
  auto write_large = [&](const std::string& name, bool fault) {
    std::ofstream out(folder / name, std::ios::binary);
    // A WBNM-style file of one storm with 24 hydrograph blocks of 5000 rows each, large enough to
    // be split across threads.
    out << "#####START_STORM_BLOCK\n 1\n#####START_STORM#1\n  100 year ARI   120 Mins\n"
           "#####END_STORM#1\n#####START_RESULTS_STORM_1\n";
    char row[128];
    for (int b = 0; b < 24; ++b) {
      out << "#####START_HYDROGRAPHS_B" << b << "\n Time Rain\n";
      for (int j = 0; j < 5000; ++j) {
        // Each block gets its own amplitude and offset, so series differ and a block read into the
        // wrong place would show.
        const double q = (1 + b % 5) * std::sin(j / 900.0) + 0.01 * b;
        std::snprintf(row, sizeof row, "%9.1f%8.2f%8.2f%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f\n",
                      j * 1.0, 1.0, 0.5, q, q, q * 0.4, q * 0.3, q, q, 0.0);
        // In the fault file, row 77 of block 20 is replaced with an unreadable line, late in the
        // file, so with four threads it falls to a part other than the first.
        out << (fault && b == 20 && j == 77 ? std::string("  bad\n") : std::string(row));
      }
      out << "#####END_HYDROGRAPHS_B" << b << "\n";
    }
  };
  write_large("large_Meta.out", false);
  write_large("large_fault_Meta.out", true);
  ReadOptions one;
  one.threads = 1;
  ReadOptions four;
  four.threads = 4;
  const Results a = read_results((folder / "large_Meta.out").string(), one);
  const Results b = read_results((folder / "large_Meta.out").string(), four);
  ASSERT_EQ(a.storms.size(), 1U);
  ASSERT_EQ(b.storms.size(), 1U);
  EXPECT_EQ(a.storms[0].times, b.storms[0].times);
  ASSERT_EQ(a.storms[0].series.size(), 24U);
  ASSERT_EQ(b.storms[0].series.size(), 24U);
  for (std::size_t i = 0; i < 24; ++i) {
    EXPECT_EQ(a.storms[0].series[i].location, b.storms[0].series[i].location);
    EXPECT_EQ(a.storms[0].series[i].values, b.storms[0].series[i].values);
    EXPECT_EQ(a.storms[0].series[i].local_values, b.storms[0].series[i].local_values);
  }
  auto fault_of = [&](const ReadOptions& options) {
    try {
      read_results((folder / "large_fault_Meta.out").string(), options);
    } catch (const InputError& fault) {
      // Line number and console text are joined so one comparison checks both.
      return std::to_string(fault.line()) + fault.console_text();
    }
    return std::string("no fault");
  };
  // Guards that the damaged file really faults; otherwise two "no fault" strings would match.
  EXPECT_NE(fault_of(one), "no fault");
  EXPECT_EQ(fault_of(one), fault_of(four));
  fs::remove_all(folder);
}

// A large file of simulations has them read ahead on the threads asked
// for: each storm, its peaks and its warnings as one thread gives them,
// with simulations that must be read in turn (a line taking the values of
// the one before, a missing peak table) and locations one of them adds.
TEST(ReadResults, ThreadsOptionReadsSimulationsAsOneThreadDoes) {
  const fs::path folder = fs::temp_directory_path() / "flowpack_read_simulations";
  fs::create_directories(folder);
  const fs::path file = folder / "ensemble_Meta.out";
  {
    std::ofstream out(file, std::ios::binary);
    // A meta file of eight simulations, each tagged with its number p, sharing one storm block.
    out << "#####START_META_FILE\n#####START_STORM_BLOCK\n 1\n#####START_STORM#1\n"
           "1% AEP 60 min burst\n#####END_STORM#1\n";
    char row[128];
    for (int p = 1; p <= 8; ++p) {
      const std::string tag = "::1-1.00-60-" + std::to_string(p) + "PTP(DES16)";
      out << "#####START_SIMULATION event ID of, " << tag << "\n";
      // Simulation 5 has nine blocks, adding locations S6 to S8 that the others lack.
      const int blocks = p == 5 ? 9 : 6;
      for (int b = 0; b < blocks; ++b) {
        out << "#####START_HYDROGRAPHS_S" << b << " " << tag << "\n Time Rain\n";
        // Simulation 2 is shorter, 2000 rows per block against 4000, so the time lists differ
        // between storms.
        for (int j = 0; j < (p == 2 ? 2000 : 4000); ++j) {
          const double q = (1 + (b + p) % 5) * std::sin(j / 700.0) + 0.01 * b;
          std::snprintf(row, sizeof row, "%9.1f%8.2f%8.2f%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f\n",
                        j * 1.0, 1.0, 0.5, q, q, q * 0.4, q * 0.3, q, q, 0.0);
          // In simulation 3, row 9 of the first block is the line that takes the values of the one
          // before.
          out << (p == 3 && b == 0 && j == 9 ? std::string("   /\n") : std::string(row));
        }
        out << "#####END_HYDROGRAPHS_S" << b << " " << tag << "\n";
      }
      // Simulation 6 writes no peak summary, the missing peak table case.
      if (p != 6) {
        out << "#####START_PEAK_SUMMARY " << tag << "\n";
        for (int h = 0; h < 6; ++h) {
          // Six heading lines precede the peak rows.
          out << "header (Discharges in m3/s)\n";
        }
        for (int b = 0; b < blocks; ++b) {
          // One peak row per block: the location S and its block number left-justified in 11
          // columns, seven filler fields, then a peak between 1 and 5.
          std::snprintf(row, sizeof row, "S%-11d 0 1 2 3 4 5 6 %9.3f\n", b, 1.0 + (b + p) % 5);
          out << row;
        }
        out << "#####END_PEAK_SUMMARY " << tag << "\n";
      }
    }
    out << "#####END_META_FILE\n";
  }
  // The generated file must exceed 8 MiB (8 shifted left by 20 bytes), so that it counts as a
  // large file.
  ASSERT_GT(fs::file_size(file), std::uintmax_t{8} << 20);
  ReadOptions one;
  one.threads = 1;
  ReadOptions four;
  four.threads = 4;
  const Results a = read_results(file.string(), one);
  const Results b = read_results(file.string(), four);
  ASSERT_EQ(a.storms.size(), 8U);
  ASSERT_EQ(b.storms.size(), a.storms.size());
  for (std::size_t e = 0; e < a.storms.size(); ++e) {
    SCOPED_TRACE(a.storms[e].name);
    EXPECT_EQ(a.storms[e].name, b.storms[e].name);
    EXPECT_EQ(a.storms[e].times, b.storms[e].times);
    ASSERT_EQ(a.storms[e].series.size(), b.storms[e].series.size());
    for (std::size_t i = 0; i < a.storms[e].series.size(); ++i) {
      EXPECT_EQ(a.storms[e].series[i].location, b.storms[e].series[i].location);
      EXPECT_EQ(a.storms[e].series[i].values, b.storms[e].series[i].values);
    }
    ASSERT_EQ(a.storms[e].peaks.size(), b.storms[e].peaks.size());
    for (std::size_t k = 0; k < a.storms[e].peaks.size(); ++k) {
      EXPECT_EQ(a.storms[e].peaks[k].location, b.storms[e].peaks[k].location);
      EXPECT_EQ(a.storms[e].peaks[k].peak, b.storms[e].peaks[k].peak);
    }
  }
  EXPECT_EQ(a.flow_units, b.flow_units);
  ASSERT_EQ(a.warnings.size(), b.warnings.size());
  // Warnings must arise and come in the same order with the same lines under both thread counts.
  EXPECT_FALSE(a.warnings.empty());
  for (std::size_t w = 0; w < a.warnings.size(); ++w) {
    EXPECT_EQ(a.warnings[w].message, b.warnings[w].message);
    EXPECT_EQ(a.warnings[w].line, b.warnings[w].line);
  }
  fs::remove_all(folder);
}

TEST(ReadResults, KindsByName) {
  for (FileKind kind : {FileKind::wbnm, FileKind::rafts, FileKind::rorb, FileKind::urbs,
                        FileKind::kolva, FileKind::rows, FileKind::xp, FileKind::swmm}) {
    // Every kind's name reads back as that kind.
    EXPECT_EQ(kind_from_name(kind_name(kind)), kind) << kind_name(kind);
  }
  EXPECT_EQ(kind_name(FileKind::rows), "rows");
  // Name lookup ignores case, so "SWMM" gives swmm.
  EXPECT_EQ(kind_from_name("SWMM"), FileKind::swmm);
  // A name that is no kind, such as "csv", gives detect.
  EXPECT_EQ(kind_from_name("csv"), FileKind::detect);
}

}  // namespace
}  // namespace flowpack
