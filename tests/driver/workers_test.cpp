// A run of many files converted on several worker threads must show and
// leave exactly what a one-at-a-time run (-j1) does: the same console text in
// the same order, the same files byte for byte, the same exit status. Each
// case is a group of files, made from the inputs of the end-to-end cases,
// with files among them that fail in every way a run meets: a name that is
// missing, an output already written in the run, a read error that ends the
// run with files after it. The same holds for one large file, whose outputs
// are formatted on the threads the run has idle.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "../readers/binary/swmm5_builder.h"
#include "../run_flowpack.h"
#include "same_outcome.h"

namespace fs = std::filesystem;
using flowpack_test::expect_same_outcome;
using flowpack_test::Outcome;
using flowpack_test::read_file;
using flowpack_test::run_and_collect;
using flowpack_test::write_file;

namespace {

const fs::path k_golden = fs::path(FLOWPACK_SOURCE_DIR) / "tests" / "golden";

// A file of a case: where it is written, and the input of the end-to-end case
// it is a copy of ("case/file").
struct Placed {
  const char* name;
  const char* from;
};

struct Group {
  const char* label;
  std::vector<std::string> args;
  std::vector<Placed> files;
};

const std::vector<Placed> k_wbnm_study = {
    {"Q1p_30m_TP01_Meta.out", "wbnm_study_wildcard/Q1p_30m_TP01_Meta.out"},
    {"Q1p_30m_TP02_Meta.out", "wbnm_study_wildcard/Q1p_30m_TP02_Meta.out"},
    {"Q1p_30m_TP03_Meta.out", "wbnm_study_wildcard/Q1p_30m_TP03_Meta.out"},
    {"Q1p_60m_TP01_Meta.out", "wbnm_study_wildcard/Q1p_60m_TP01_Meta.out"},
    {"Q1p_60m_TP02_Meta.out", "wbnm_study_wildcard/Q1p_60m_TP02_Meta.out"},
    {"Q1p_60m_TP03_Meta.out", "wbnm_study_wildcard/Q1p_60m_TP03_Meta.out"},
    {"Q5p_30m_TP01_Meta.out", "wbnm_study_wildcard/Q5p_30m_TP01_Meta.out"},
    {"Q5p_30m_TP02_Meta.out", "wbnm_study_wildcard/Q5p_30m_TP02_Meta.out"},
    {"Q5p_30m_TP03_Meta.out", "wbnm_study_wildcard/Q5p_30m_TP03_Meta.out"},
    {"Q5p_60m_TP01_Meta.out", "wbnm_study_wildcard/Q5p_60m_TP01_Meta.out"},
    {"Q5p_60m_TP02_Meta.out", "wbnm_study_wildcard/Q5p_60m_TP02_Meta.out"},
    {"Q5p_60m_TP03_Meta.out", "wbnm_study_wildcard/Q5p_60m_TP03_Meta.out"},
    // The same names in another folder: converted first, they take the
    // outputs of two of the files above.
    {"sub/Q1p_30m_TP02_Meta.out", "wbnm_study_wildcard/Q1p_60m_TP01_Meta.out"},
    {"sub/Q5p_60m_TP01_Meta.out", "wbnm_study_wildcard/Q5p_30m_TP03_Meta.out"},
};

std::vector<Placed> with(std::vector<Placed> files, std::initializer_list<Placed> more) {
  files.insert(files.end(), more);
  return files;
}

const std::vector<Group> k_groups = {
    {"wbnm_crit_missing_and_collisions",
     {"-b", "-crit", "Q9_Meta.out", "sub/*_Meta.out", "Q*_Meta.out"},
     k_wbnm_study},
    // The read error ends the run in the middle of the group: the files
    // after it may be converting already, and must leave nothing.
    {"wbnm_read_error_midway",
     {"-b", "-csv", "Q*_Meta.out"},
     with(k_wbnm_study, {{"Q2_Meta.out", "wbnm_read_error/Q100_Meta.out"}})},
    // Without -b the end waits for Enter, which only the main thread may ask
    // for: standard input is closed, so the question is answered at once.
    {"wbnm_read_error_without_batch",
     {"Q*_Meta.out"},
     with(k_wbnm_study, {{"Q2_Meta.out", "wbnm_read_error/Q100_Meta.out"}})},
    // With -keep the files that cannot be converted are passed over in
    // their turn, on whichever thread they were read, and the study is made
    // from the rest.
    {"wbnm_keep_going",
     {"-b", "-keep", "-crit", "Q*_Meta.out"},
     with(k_wbnm_study, {{"Q2_Meta.out", "wbnm_read_error/Q100_Meta.out"},
                         {"Q1p_90m_TP01_Meta.out", "wbnm_study_keep_going/Q1p_60m_TP02_Meta.out"}})},
    {"rafts_group",
     {"-b", "-rafts", "-csv", "-crit", "Q100_*.tot", "Q100_2h.tot"},
     {{"Q100_2h.tot", "rafts_wildcard_group_csv/Q100_2h.tot"},
      {"Q100_6h.tot", "rafts_wildcard_group_csv/Q100_6h.tot"},
      {"Q100_9h.tot", "rafts_wildcard_group_csv/Q100_2h.tot"},
      {"Q100_12h.tot", "rafts_wildcard_group_csv/Q100_6h.tot"}}},
    {"swmm_group_crit",
     {"-b", "-swmm", "-crit", "q100_*.out"},
     {{"q100_30m.out", "swmm_group_crit/q100_30m.out"},
      {"q100_2h.out", "swmm_group_crit/q100_2h.out"},
      {"q100_1h.out", "swmm_run_failed/run.out"},
      {"q100_6h.out", "swmm_unfinished_csv/run.out"},
      {"q100_9h.out", "swmm_links_lps_ts1/model.out"}}},
    {"rorb_group",
     {"-b", "-rorb", "-dt5", "*.out"},
     {{"Q100_1h.out", "rorb_blocks_ts1/Q100_1h.out"},
      {"Q100_2h.out", "rorb_blocks_csv/Q100_1h.out"},
      {"Q100_3h.out", "rorb_blocks_ts1/Q100_1h.out"}}},
    {"urbs_group",
     {"-b", "-urbs", "*.q"},
     {{"a.q", "urbs_times_in_hours/Q100_5h.q"},
      {"b.q", "urbs_wrapped_rows/design.q"},
      {"c.q", "urbs_type_mismatch/gauged.q"},
      {"d.q", "urbs_times_in_hours/Q100_5h.q"}}},
    // The second block of creek_q100.bc ends the run in .ts1 output.
    {"kolva_group",
     {"-b", "-kolva", "*.bc"},
     {{"a.bc", "kolva_shared_step_ts1/weir.bc"},
      {"b.bc", "kolva_two_steps_ts1/creek_q100.bc"},
      {"c.bc", "kolva_shared_step_ts1/weir.bc"},
      {"d.bc", "kolva_finer_block_ts2_s0/creek.bc"}}},
    {"kolva_group_keep",
     {"-b", "-keep", "-kolva", "*.bc"},
     {{"a.bc", "kolva_shared_step_ts1/weir.bc"},
      {"b.bc", "kolva_two_steps_ts1/creek_q100.bc"},
      {"c.bc", "kolva_shared_step_ts1/weir.bc"},
      {"d.bc", "kolva_finer_block_ts2_s0/creek.bc"}}},
    // a.txt.csv is an input of the group and an output of a.txt before it:
    // it is read as a.txt's conversion left it.
    {"rows_reading_an_earlier_output",
     {"-b", "-rows", "-csv", "*"},
     {{"a.txt", "rows_blocks_csv/inflows.txt"},
      {"a.txt.csv", "rows_blocks_csv/inflows.txt"},
      {"b.txt", "rows_blocks_csv/inflows.txt"},
      {"c.txt", "rows_blocks_csv/inflows.txt"}}},
    {"xp_group",
     {"-b", "-xp", "-csv", "*.int", "*.ext"},
     {{"run1.int", "xp_wildcard_peaks/run1.int"},
      {"run2.int", "xp_wildcard_peaks/run2.int"},
      {"run3.int", "xp_marked_pollutants_ts1/storm.int"},
      {"run4.int", "xp_truncated_step_csv/cut.int"},
      {"run5.int", "xp_truncated_header/cut.int"},
      {"pipes.ext", "xp_whole_step_ts2/pipes.ext"}}},
};

Outcome run_group(const Group& group, const std::string& workers) {
  // Every run works in a folder of the same name, which pages name.
  flowpack_test::TempFolder temp;
  const std::filesystem::path work = temp.path() / "study";
  for (const Placed& file : group.files) {
    const std::string from = file.from;
    const std::size_t slash = from.find('/');
    write_file(work / file.name,
               read_file(k_golden / from.substr(0, slash) / "input" / from.substr(slash + 1)));
  }
  std::vector<std::string> args = group.args;
  args.insert(args.begin(), workers);
  return run_and_collect(work, args);
}

class Workers : public ::testing::TestWithParam<Group> {};

TEST_P(Workers, ShowAndLeaveWhatOneAtATimeDoes) {
  const Outcome one = run_group(GetParam(), "-j1");
  ASSERT_FALSE(one.run.timed_out);
  for (const char* workers : {"-j2", "-j4"}) {
    SCOPED_TRACE(workers);
    const Outcome many = run_group(GetParam(), workers);
    ASSERT_FALSE(many.run.timed_out);
    expect_same_outcome(one, many);
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, Workers, ::testing::ValuesIn(k_groups),
                         [](const auto& info) { return std::string(info.param.label); });

// One large file, made here: big enough that each output is formatted in
// parts on several threads (a few MB of text), small enough to run fast.
struct LargeFile {
  const char* label;
  std::vector<std::string> args;
  const char* name;
  const std::string& (*content)();
  // A limit on the size of every file written, standing in for a full disk
  // in the middle of an output; 0 for none.
  long size_limit = 0;
};

// WBNM hydrograph blocks and their peaks: a total and a local output of 48
// series.
const std::string& wbnm_file() {
  static const std::string text = [] {
    std::string t =
        "#####START_META_FILE####\n#####START_STORM_BLOCK####\n 1\n#####START_STORM#1\n"
        "  100 year ARI   120 Mins\n#####END_STORM#1\n#####START_RESULTS_STORM_1\n";
    char line[128];
    for (int b = 0; b < 48; ++b) {
      std::snprintf(line, sizeof line, "#####START_HYDROGRAPHS_SUB_%04d\n", b);
      t += line;
      t += "     Time    Rain  Rainperv    Qtop      Qbot      Qper      Qimp    Qinto_OS   "
           "Qout_OS  Stage\n";
      for (int j = 0; j < 4000; ++j) {
        const double q = (1.0 + b) * std::sin(j / 700.0 + b) * std::sin(j / 700.0 + b);
        std::snprintf(line, sizeof line, "%9.1f%8.2f%8.2f%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f\n",
                      static_cast<double>(j), 1.0, 0.4, q * 0.2, q * 0.8, q * 0.55, q * 0.3,
                      q * 0.98, q, 0.0);
        t += line;
      }
      std::snprintf(line, sizeof line, "#####END_HYDROGRAPHS_SUB_%04d\n", b);
      t += line;
    }
    t += "#####START_PEAK_SUMMARY#####\n";
    for (int h = 0; h < 6; ++h) {
      t += "header\n";
    }
    for (int b = 0; b < 48; ++b) {
      std::snprintf(line, sizeof line, "SUB_%04d    0 %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f\n",
                    b, 0.0, b * 0.9, b * 0.5, b * 0.3, 0.0, b + 1.0, b + 1.0);
      t += line;
    }
    t += "#####END_PEAK_SUMMARY#####\n#####END_RESULTS_STORM_1\n#####END_META_FILE####\n";
    return t;
  }();
  return text;
}

// Row blocks of 100 series of different lengths: blank cells past the end
// of the shorter ones.
const std::string& rows_file() {
  static const std::string text = [] {
    std::string t;
    char cell[32];
    for (int b = 1; b <= 100; ++b) {
      t += "Inflow " + std::to_string(b) + " (m3/s)\n";
      const int values = 2000 + 23 * b;
      for (int j = 0; j < values; ++j) {
        std::snprintf(cell, sizeof cell, "%.3f%c", b * std::exp(-j / 900.0) * j / 50.0,
                      j % 20 == 19 ? '\n' : ' ');
        t += cell;
      }
      t += "\n\n";
    }
    return t;
  }();
  return text;
}

// SWMM 5 results of 150 nodes over 2500 periods, whose values the outputs
// read from the file as they are written.
flowpack_test::SwmmContent swmm_content() {
  flowpack_test::SwmmContent content;
  for (int n = 0; n < 150; ++n) {
    content.nodes.push_back("N" + std::to_string(n));
  }
  content.periods.resize(2500);
  for (std::size_t p = 0; p < content.periods.size(); ++p) {
    content.periods[p].date = content.start + static_cast<double>(p + 1) * 300.0 / 86400.0;
    for (int v = 0; v < 150 * 6 + 15; ++v) {
      content.periods[p].values.push_back(static_cast<float>(std::fmod(p * 0.37 + v * 1.3, 97.0)));
    }
  }
  return content;
}

const std::string& swmm_file() {
  static const std::string bytes = flowpack_test::swmm_file(swmm_content());
  return bytes;
}

// The same without its closing record: a run that did not finish.
const std::string& swmm_unfinished_file() {
  static const std::string bytes = [] {
    flowpack_test::SwmmContent content = swmm_content();
    content.closing = false;
    return flowpack_test::swmm_file(content);
  }();
  return bytes;
}

const std::vector<LargeFile> k_large_files = {
    {"wbnm_ts1", {"-b"}, "big_Meta.out", wbnm_file},
    {"wbnm_csv", {"-b", "-csv"}, "big_Meta.out", wbnm_file},
    {"rows_ts1", {"-b", "-rows"}, "big.txt", rows_file},
    {"rows_csv_thour", {"-b", "-rows", "-csv", "-thour"}, "big.txt", rows_file},
    {"rows_ts2", {"-b", "-rows", "-ts2"}, "big.txt", rows_file},
    {"swmm_ts1", {"-b", "-swmm"}, "big.out", swmm_file},
    {"swmm_csv", {"-b", "-swmm", "-csv"}, "big.out", swmm_file},
    {"swmm_ts2", {"-b", "-swmm", "-ts2"}, "big.out", swmm_file},
    {"swmm_unfinished", {"-b", "-swmm"}, "big.out", swmm_unfinished_file},
#ifndef _WIN32
    // The outputs stop being written part of the way through.
    {"wbnm_disk_full", {"-b"}, "big_Meta.out", wbnm_file, 1 << 20},
    {"swmm_disk_full", {"-b", "-swmm", "-csv"}, "big.out", swmm_file, 1 << 20},
#endif
};

Outcome run_large(const LargeFile& file, const std::string& workers) {
  flowpack_test::TempFolder temp;
  write_file(temp.path() / file.name, file.content());
  std::vector<std::string> args = file.args;
  args.insert(args.begin(), workers);
  args.push_back(file.name);
  return run_and_collect(temp.path(), args, file.size_limit);
}

void PrintTo(const LargeFile& file, std::ostream* out) { *out << file.label; }

class LargeFileWorkers : public ::testing::TestWithParam<LargeFile> {};

TEST_P(LargeFileWorkers, ShowAndLeaveWhatOneThreadDoes) {
  const Outcome one = run_large(GetParam(), "-j1");
  ASSERT_FALSE(one.run.timed_out);
  if (GetParam().size_limit == 0) {
    // Enough text that the outputs are written in parts.
    std::size_t written = 0;
    for (const auto& [name, text] : one.files) {
      written += name == GetParam().name ? 0 : text.size();
    }
    EXPECT_GT(written, std::size_t{4} << 20);
  }
  for (const char* workers : {"-j2", "-j4"}) {
    SCOPED_TRACE(workers);
    const Outcome many = run_large(GetParam(), workers);
    ASSERT_FALSE(many.run.timed_out);
    expect_same_outcome(one, many);
  }
}

// One large WBNM file has the cores to itself: its hydrograph blocks are
// parsed in parts on the worker threads and joined in order. The outputs, the
// console and the first fault must be what -j1's reading in one piece gives.
struct LargeWbnm {
  const char* label;
  bool end_markers = true;  // blocks closed by #####END_HYDROGRAPHS_
  bool crlf = false;
  // Replaces data line `line` (0-based) of block `block`: a fault, or a
  // line that takes the values of the line before.
  int block = -1;
  int line = 0;
  const char* replacement = "";
  // The file ends in the middle of its last block.
  bool cut_short = false;
};

// 24 blocks of 5000 one-minute steps: about 11 MB, past the size a file is
// parsed in parts from.
std::string large_wbnm(const LargeWbnm& shape) {
  const char* eol = shape.crlf ? "\r\n" : "\n";
  std::string text;
  auto line = [&](const std::string& l) { text += l + eol; };
  line("#####START_META_FILE#####");
  line("#####START_STORM_BLOCK#####");
  line(" 1");
  line("#####START_STORM#1");
  line("  100 year ARI   120 Mins");
  line("#####END_STORM#1");
  line("#####START_RESULTS_STORM_1");
  constexpr int k_blocks = 24;
  constexpr int k_steps = 5000;
  char row[128];
  for (int b = 0; b < k_blocks; ++b) {
    line("#####START_HYDROGRAPHS_SUB_" + std::to_string(b));
    line("     Time    Rain  Rainperv    Qtop      Qbot      Qper      Qimp    Qinto_OS   "
         "Qout_OS  Stage");
    const int steps = shape.cut_short && b == k_blocks - 1 ? k_steps / 2 : k_steps;
    for (int j = 0; j < steps; ++j) {
      if (b == shape.block && j == shape.line) {
        line(shape.replacement);
        continue;
      }
      const double q = (1.0 + b % 7) * std::sin(3.14159 * j / k_steps) + 0.001 * b;
      std::snprintf(row, sizeof row, "%9.1f%8.2f%8.2f%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f",
                    static_cast<double>(j) + 0.5 * (b % 2), 1.5, 0.6, q * 0.2, q * 0.8, q * 0.55,
                    q * 0.3, q * 0.98, q, 0.0);
      line(row);
    }
    if (shape.cut_short && b == k_blocks - 1) {
      return text;
    }
    if (shape.end_markers) {
      line("#####END_HYDROGRAPHS_SUB_" + std::to_string(b));
    }
  }
  line("#####START_PEAK_SUMMARY#####");
  for (int i = 0; i < 6; ++i) {
    line("header (Discharges in m3/s)");
  }
  for (int b = 0; b < k_blocks; ++b) {
    std::snprintf(row, sizeof row, "SUB_%-8d 0 1 2 3 4 5 6 %9.3f", b, 1.0 + b % 7);
    line(row);
  }
  line("#####END_PEAK_SUMMARY#####");
  line("#####END_RESULTS_STORM_1");
  line("#####END_META_FILE#####");
  return text;
}

const LargeWbnm k_large_wbnm[] = {
    {"closed_blocks"},
    {"open_blocks_crlf", false, true},
    // Late faults: the run must end with the same first message.
    {"read_error_late", true, false, 21, 4000, "    x.0    1.00"},
    {"empty_block_late", true, false, 22, 0, "#####END_HYDROGRAPHS_SUB_22"},
    {"cut_short", true, false, -1, 0, "", true},
    // "/" ends a line's values: the time is then the one the block before
    // gave at that step, which a part read apart does not have.
    {"time_of_block_before", false, false, 18, 30, "   /"},
};

// Where a file of another kind is changed: line `line` (0-based) of block
// `block` replaced, a fault or a line that needs the blocks before it; the
// file cut in the middle of its last block; the number of blocks and of
// values in each, where a case needs other than the kind's own.
struct BlockShape {
  int block = -1;
  int line = 0;
  const char* replacement = "";
  bool cut_short = false;
  int blocks = 0;
  int values = 0;
};

// Writes `line` of block `block` as the shape has it. False where the file
// ends there.
bool shaped_line(std::string& text, const BlockShape& shape, int block, int line,
                 const char* written) {
  if (shape.cut_short && block == shape.blocks - 1 && line == shape.values / 2) {
    return false;
  }
  text += block == shape.block && line == shape.line ? shape.replacement : written;
  text += '\n';
  return true;
}

// Row blocks of some 9,500 values, 20 to a row: 160 of them make about 9
// MB. Most blocks end with a blank line, every third with the next title
// straight below its last row.
std::string large_rows(BlockShape shape) {
  shape.blocks = shape.blocks > 0 ? shape.blocks : 160;
  std::string text;
  char row[256];
  for (int b = 0; b < shape.blocks; ++b) {
    text += "Inflow " + std::to_string(b) + (b % 5 == 0 ? "\t(m3/s)\n" : " (m3/s)\n");
    const int values = shape.values > 0 ? shape.values : 9000 + 37 * b % 1000;
    const int rows = (values + 19) / 20;
    for (int r = 0; r < rows; ++r) {
      int at = 0;
      for (int j = r * 20; j < std::min(values, r * 20 + 20); ++j) {
        at += std::snprintf(row + at, sizeof row - static_cast<std::size_t>(at),
                            j % 20 == 0 ? "%.3f" : " %.3f", (1 + b % 9) * std::exp(-j / 900.0));
      }
      if (!shaped_line(text, shape, b, r, row)) {
        return text;
      }
    }
    if (b % 3 != 0) {
      text += '\n';
    }
  }
  return text;
}

// KOLVA blocks of 5000 values: 100 of them make about 10 MB. Every other
// block is named rather than numbered. The replaced line counts the header
// as line 0.
std::string large_kolva(BlockShape shape) {
  shape.blocks = shape.blocks > 0 ? shape.blocks : 100;
  std::string text = "! a creek model's boundaries\n";
  char field[64];
  for (int b = 0; b < shape.blocks; ++b) {
    const int n = shape.values > 0 && b == shape.block ? shape.values : 5000;
    std::snprintf(field, sizeof field, b % 2 == 0 ? "QT   %5d%5d" : "HT   G%04d%5d", b, n);
    std::vector<std::string> lines = {field};
    for (int half = 0; half < 2; ++half) {
      std::string line;
      for (int j = 0; j < n; ++j) {
        std::snprintf(field, sizeof field, "%10.3f",
                      half == 0 ? 0.25 * j : (1 + b % 7) * std::exp(-j / 700.0));
        line += field;
        if (j % 8 == 7 || j == n - 1) {
          lines.push_back(line);
          line.clear();
        }
      }
    }
    for (std::size_t l = 0; l < lines.size(); ++l) {
      BlockShape cut = shape;
      cut.values = static_cast<int>(lines.size());
      if (!shaped_line(text, cut, b, static_cast<int>(l), lines[l].c_str())) {
        return text;
      }
    }
    if (b % 4 == 0) {
      text += "comment lines between blocks are passed over\n";
    }
  }
  return text;
}

// RORB column blocks of 20 hydrographs and 5000 rows: 9 of them make about
// 9.7 MB. The fourth block is written straight below the third.
std::string large_rorb(BlockShape shape) {
  shape.blocks = shape.blocks > 0 ? shape.blocks : 9;
  std::string text = " RORBWin Output File\n\n Hydrograph summary\n ******************\n";
  char cell[64];
  for (int b = 0; b < shape.blocks; ++b) {
    text += b == 3 ? "    Inc    Time" : "\n    Inc    Time";
    for (int q = 1; q <= 20; ++q) {
      std::snprintf(cell, sizeof cell, "    Hyd%03d", b * 20 + q);
      text += cell;
    }
    text += '\n';
    BlockShape rows = shape;
    rows.values = shape.values > 0 && b == shape.block ? shape.values : 5000;
    std::string row;
    for (int j = 0; j < rows.values; ++j) {
      std::snprintf(cell, sizeof cell, "%7d%8.2f", j + 1, j * 0.25 + 0.5 * (b % 2));
      row = cell;
      for (int q = 1; q <= 20; ++q) {
        const double x = j / (200.0 + q + b);
        std::snprintf(cell, sizeof cell, "%10.4f", (5.0 + q) * x * std::exp(1.0 - x));
        row += cell;
      }
      if (!shaped_line(text, rows, b, j, row.c_str())) {
        return text;
      }
    }
  }
  return text;
}

// One large file parsed in parts: the formats it is converted to, and its
// text.
struct InParts {
  std::string label;
  std::vector<std::string> args;
  const char* name;
  std::vector<const char*> formats;
  std::string (*content)(BlockShape);
  BlockShape shape;
  // What the fault -j1 meets says; none where the file converts.
  const char* fault = nullptr;
  LargeWbnm wbnm = {""};
};

std::vector<InParts> in_parts_cases() {
  std::vector<InParts> cases;
  // WBNM files take no .ts2 output.
  for (const LargeWbnm& shape : k_large_wbnm) {
    cases.push_back({std::string("wbnm_") + shape.label, {}, "big_Meta.out", {"-ts1", "-csv"},
                     nullptr, {}, nullptr, shape});
  }
  const std::vector<const char*> every_format = {"-ts1", "-csv", "-ts2"};
  const std::vector<const char*> one_format = {"-ts1"};
  const std::vector<InParts> others = {
      {"rows", {"-rows"}, "big.txt", every_format, large_rows, {}},
      {"rows_read_error_late", {"-rows"}, "big.txt", one_format, large_rows,
       {100, 30, "1.0 2.0 3..0 4.0"}, "Reading input file at line"},
      // More blocks than series allowed: the limit is passed in a late part.
      {"rows_series_limit", {"-rows"}, "big.txt", one_format, large_rows,
       {-1, 0, "", false, 10001, 140}, "Exceeded maximum number of 10000"},
      {"kolva", {"-kolva"}, "big.bc", every_format, large_kolva, {}},
      {"kolva_read_error_late", {"-kolva"}, "big.bc", one_format, large_kolva,
       {70, 700, "       1.0         x"}, "Reading input file at line"},
      {"kolva_no_values_late", {"-kolva"}, "big.bc", one_format, large_kolva,
       {80, 0, "QT   00080    0"}, "gives 0 values"},
      {"kolva_values_limit_late", {"-kolva"}, "big.bc", one_format, large_kolva,
       {90, -1, "", false, 0, 10001}, "Exceeded maximum number of 10000"},
      {"kolva_cut_short", {"-kolva"}, "big.bc", one_format, large_kolva, {-1, 0, "", true},
       "Reading input file at line"},
      {"rorb", {"-rorb", "-dt15"}, "big.out", every_format, large_rorb, {}},
      {"rorb_read_error_late", {"-rorb", "-dt15"}, "big.out", one_format, large_rorb,
       {6, 4000, "   4001 x.0 1.0"}, "Reading input file at line"},
      {"rorb_empty_block_late", {"-rorb", "-dt15"}, "big.out", one_format, large_rorb,
       {7, 0, " no rows here"}, "A data line with the step"},
      {"rorb_cut_short", {"-rorb", "-dt15"}, "big.out", one_format, large_rorb, {-1, 0, "", true}},
      // A block longer than a series may be, its limit passed in a range
      // of rows after its first.
      {"rorb_values_limit_late", {"-rorb", "-dt15"}, "big.out", one_format, large_rorb,
       {6, -1, "", false, 0, 10001}, "Exceeded maximum number of 10000"},
      // A row whose time is left empty takes the step's time of the block
      // before, which a part read apart does not have.
      {"rorb_time_of_block_before", {"-rorb", "-dt15"}, "big.out", one_format, large_rorb,
       {5, 30, "     31,,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20"}},
  };
  cases.insert(cases.end(), others.begin(), others.end());
  return cases;
}

void PrintTo(const InParts& file, std::ostream* out) { *out << file.label; }

// One large file has the cores to itself: its blocks are parsed in parts on
// the worker threads and joined in order. The outputs, the console and the
// first fault must be what -j1's reading in one piece gives.
class LargeFileInParts : public ::testing::TestWithParam<InParts> {};

TEST_P(LargeFileInParts, GivesWhatOnePieceDoes) {
  const InParts& file = GetParam();
  flowpack_test::TempFolder temp;
  const std::string text =
      file.content != nullptr ? file.content(file.shape) : large_wbnm(file.wbnm);
  // Past the size a file is parsed in parts from.
  ASSERT_GT(text.size(), std::size_t{8} << 20);
  write_file(temp.path() / file.name, text);
  for (const char* format : file.formats) {
    SCOPED_TRACE(format);
    std::map<std::string, Outcome> runs;
    for (const char* workers : {"-j1", "-j2", "-j4"}) {
      const fs::path work = temp.path() / (std::string(format) + workers);
      fs::create_directories(work);
      fs::copy_file(temp.path() / file.name, work / file.name);
      std::vector<std::string> args = {workers, "-b", format};
      args.insert(args.end(), file.args.begin(), file.args.end());
      args.emplace_back(file.name);
      runs[workers] = run_and_collect(work, args);
      ASSERT_FALSE(runs[workers].run.timed_out) << workers;
    }
    const Outcome& one = runs["-j1"];
    // Either outputs beside the input, or the fault that ended the run.
    EXPECT_TRUE(one.run.status == 0 ? one.files.size() > 1
                                    : one.run.console.find("ERROR - ") != std::string::npos);
    if (file.content != nullptr) {
      EXPECT_EQ(one.run.status == 0, file.fault == nullptr) << one.run.console;
      EXPECT_TRUE(file.fault == nullptr || one.run.console.find(file.fault) != std::string::npos)
          << one.run.console;
    }
    for (const char* workers : {"-j2", "-j4"}) {
      SCOPED_TRACE(workers);
      expect_same_outcome(one, runs[workers]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(OneFile, LargeFileWorkers, ::testing::ValuesIn(k_large_files),
                         [](const auto& info) { return std::string(info.param.label); });

INSTANTIATE_TEST_SUITE_P(Kinds, LargeFileInParts, ::testing::ValuesIn(in_parts_cases()),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
