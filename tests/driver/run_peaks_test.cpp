#include "driver/run_peaks.h"

#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "readers/reader.h"
#include "store/hydrograph_store.h"

namespace flowpack {
namespace {

constexpr LimitTexts k_limits{" series.", " values.", " records."};
const float nan = std::numeric_limits<float>::quiet_NaN();

// What a file does to the peaks, step by step: a whole series entered, or
// one value offered to a named location, or flow units stated.
struct PeakStep {
  enum Kind { series, value, units } kind;
  std::string name;
  std::vector<float> values;
};

// The peaks as offering every value straight to the run's cells gives
// them, one at a time: the rules the summaries have always followed. A
// location new to the run takes a series' first value whatever it is; a
// cell no file gave a value takes the first single value; after that only
// a strictly larger value replaces. The file's own peak takes its first
// value, then any strictly larger one.
struct ModelRun {
  std::vector<std::string> locations;
  std::unordered_map<std::string, std::int32_t> index;
  std::vector<std::vector<PeakCell>> columns;
  std::vector<PeakCell> own;
  FlowUnits units;

  PeakCell& cell(std::vector<PeakCell>& column, std::int32_t k) {
    if (column.size() < static_cast<std::size_t>(k)) {
      column.resize(static_cast<std::size_t>(k));
    }
    return column[static_cast<std::size_t>(k - 1)];
  }
  static void offer(PeakCell& cell, float value, std::int32_t file) {
    if (cell.file == 0 || value > cell.peak) {
      cell.peak = value;
      cell.file = file;
    }
  }
  void apply(const PeakStep& step, std::int32_t argument, std::int32_t file) {
    if (step.kind == PeakStep::units) {
      note_flow_units(units, step.name);
      return;
    }
    const bool is_new = index.count(step.name) == 0;
    if (is_new) {
      locations.push_back(step.name);
      index.emplace(step.name, static_cast<std::int32_t>(locations.size()));
    }
    const std::int32_t k = index[step.name];
    if (columns.size() < static_cast<std::size_t>(argument)) {
      columns.resize(static_cast<std::size_t>(argument));
    }
    PeakCell& run_cell = cell(columns[static_cast<std::size_t>(argument - 1)], k);
    run_cell.held = true;
    PeakCell& own_cell = cell(own, k);
    if (step.kind == PeakStep::series) {
      if (is_new) {
        run_cell.peak = step.values.empty() ? 9.0f : step.values.front();
        run_cell.file = file;
      }
      for (float v : step.values) {
        if (v > run_cell.peak) {
          run_cell.peak = v;
          run_cell.file = file;
        }
      }
    } else {
      offer(run_cell, step.values.front(), file);
    }
    for (float v : step.values) {
      offer(own_cell, v, file);
    }
  }
};

// The same steps through the readers' own calls, into a file's peaks.
void apply(HydrographStore& store, const PeakStep& step) {
  switch (step.kind) {
    case PeakStep::series: {
      Series series;
      series.id = step.name;
      series.values = step.values;
      series.count = static_cast<std::int32_t>(series.values.size());
      // A series without values reads as 9 at step 1: what an earlier storm
      // of the file left there.
      if (series.values.empty()) {
        series.values = {9.0f};
      }
      enter_series_peak(store, series, k_limits);
      break;
    }
    case PeakStep::value:
      offer_location_peak(store, find_or_add_peak(store, step.name, step.name, k_limits),
                          step.values.front());
      break;
    case PeakStep::units:
      note_flow_units(store, step.name);
      break;
  }
}

std::string cells_text(const std::vector<PeakCell>& cells) {
  std::string text;
  for (const PeakCell& cell : cells) {
    text += std::to_string(cell.peak) + (std::signbit(cell.peak) ? "-" : "+") + "@" +
            std::to_string(cell.file) + (cell.held ? "h " : " ");
  }
  return text;
}

// Cells without a value at the end are as good as none.
std::string own_text(std::vector<PeakCell> cells) {
  while (!cells.empty() && cells.back().file == 0) {
    cells.pop_back();
  }
  for (PeakCell& cell : cells) {
    cell.held = false;
  }
  return cells_text(cells);
}

std::string tables_text(const std::vector<std::string>& locations,
                        const std::vector<std::vector<PeakCell>>& columns, const FlowUnits& units) {
  std::string text = units.units + (units.differ ? " (differ)\n" : "\n");
  for (const std::string& id : locations) {
    text += id + " ";
  }
  for (const auto& column : columns) {
    text += "\n" + cells_text(column);
  }
  return text;
}

// Each file read into peaks of its own and put into the run's in its turn
// must leave the run's columns, and its own peaks with -crit, as offering
// its values straight to the run's cells does: whichever locations the run
// has already, in either argument, whatever the first values are, and on a
// tie the earlier file keeps the record.
TEST(RunPeaks, AFileMergedGivesWhatOfferingStraightToTheRunGives) {
  using S = PeakStep;
  // Files of argument 1, then argument 2.
  const std::vector<std::vector<std::vector<PeakStep>>> arguments = {
      {{{S::series, "A", {1, 5, 2}}, {S::series, "B", {-3, -1}}, {S::units, "m3/s", {}}},
       {{S::series, "A", {nan, 7, 3}}, {S::series, "C", {nan, 2}}, {S::series, "B", {}}},
       {{S::series, "C", {4}}, {S::series, "D", {-0.0f, 0.0f}}, {S::series, "C", {6, 1}}},
       {{S::value, "E", {nan}}, {S::value, "E", {2}}, {S::value, "A", {7}}},
       {{S::value, "E", {3}}, {S::series, "D", {0.0f}}, {S::units, "CFS", {}}},
       {{S::series, "B", {-1, -1}}, {S::value, "C", {6}}}},
      {{{S::series, "B", {-99999.0f, -100000.0f}}, {S::value, "A", {nan}}},
       {{S::value, "A", {1}}, {S::series, "F", {}}, {S::value, "E", {-99999.0f}}},
       {{S::series, "B", {2}}, {S::value, "A", {0.5f}}, {S::units, "CFS", {}}}},
  };
  ModelRun model;
  RunPeaks run;
  std::int32_t file = 0;
  for (std::size_t a = 0; a < arguments.size(); ++a) {
    const auto argument = static_cast<std::int32_t>(a + 1);
    for (const auto& steps : arguments[a]) {
      SCOPED_TRACE("file " + std::to_string(file + 1));
      ++file;
      model.own.clear();
      HydrographStore store;
      for (const PeakStep& step : steps) {
        model.apply(step, argument, file);
        apply(store, step);
      }
      FileColumns columns;
      ASSERT_TRUE(merge_file_peaks(run, store.peaks, argument, file, false, columns));
      ASSERT_EQ(columns.storms.size(), 1u);
      EXPECT_EQ(own_text(model.own), own_text(columns.storms.front()));
      EXPECT_EQ(tables_text(model.locations, model.columns, model.units),
                tables_text(run.locations, run.argument_columns, run.flow_units));
    }
  }
}

// A multi-storm file: each storm's column is its own, and a location takes
// a series' first value only in the storm that first names it, and only if
// no earlier file of the run held it.
TEST(RunPeaks, EachStormOfAFileGetsAColumnOfItsOwn) {
  RunPeaks run;
  FileColumns columns;
  HydrographStore first;
  apply(first, {PeakStep::series, "A", {-5, -6}});
  ASSERT_TRUE(merge_file_peaks(run, first.peaks, 0, 1, true, columns));
  HydrographStore store;
  for (std::int32_t storm = 1; storm <= 2; ++storm) {
    store.peaks.storm = storm;
    apply(store, {PeakStep::series, "A", {-3, -4}});
    apply(store, {PeakStep::series, "B", {-100000, -100001}});
  }
  ASSERT_TRUE(merge_file_peaks(run, store.peaks, 0, 2, true, columns));
  ASSERT_EQ(columns.storms.size(), 2u);
  // B is new in storm 1 only: in storm 2 its values, below an empty cell's,
  // leave the cell empty.
  EXPECT_EQ(cells_text(columns.storms[0]), "-3.000000-@2h -100000.000000-@2h ");
  EXPECT_EQ(cells_text(columns.storms[1]), "-3.000000-@2h -99999.000000-@0h ");
  EXPECT_EQ(run.locations, (std::vector<std::string>{"A", "B"}));
  // Alone, the file's first storm takes each first value.
  EXPECT_EQ(lone_file_peak(store.peaks, 1, 1).peak, -3.0f);
  EXPECT_EQ(lone_file_peak(store.peaks, 2, 2).file, 0);
}

// Past the limit of locations only together with the run's: the file is
// then read again among the run's files, where the limit ends it at the
// right place.
TEST(RunPeaks, RefusesAFileThatTakesTheRunPastTheLimitOfLocations) {
  RunPeaks run;
  FileColumns columns;
  HydrographStore earlier;
  for (std::int32_t k = 0; k < k_max_peaks - 1; ++k) {
    find_or_add_peak(earlier, "L" + std::to_string(k), "L" + std::to_string(k), k_limits);
  }
  ASSERT_TRUE(merge_file_peaks(run, earlier.peaks, 1, 1, false, columns));
  HydrographStore file;
  apply(file, {PeakStep::series, "L0", {1}});
  apply(file, {PeakStep::series, "new", {1}});
  ASSERT_TRUE(merge_file_peaks(run, file.peaks, 1, 2, false, columns));
  apply(file, {PeakStep::series, "newer", {1}});
  const std::string before = tables_text(run.locations, run.argument_columns, run.flow_units);
  EXPECT_FALSE(merge_file_peaks(run, file.peaks, 1, 3, false, columns));
  EXPECT_EQ(tables_text(run.locations, run.argument_columns, run.flow_units), before);

  // Read among the run's files, the file meets the limit at the location
  // that passes it; read apart, only its own locations count, and where
  // they pass the limit the reader leaves the decision to the caller.
  HydrographStore among;
  among.peaks.room = room_in(run);
  apply(among, {PeakStep::series, "L1", {1}});
  EXPECT_THROW(apply(among, {PeakStep::series, "newest", {1}}), LimitError);
  HydrographStore apart;
  apart.peaks.room.decided_later = true;
  for (std::int32_t k = 0; k < k_max_peaks; ++k) {
    find_or_add_peak(apart, "L" + std::to_string(k), "L" + std::to_string(k), k_limits);
  }
  EXPECT_THROW(apply(apart, {PeakStep::series, "newest", {1}}), PastLocationLimit);
}

// A file that fails after its peaks were put in takes them back.
TEST(RunPeaks, ReturnToMarkTakesBackAFilesLocationsAndUnits) {
  RunPeaks run;
  FileColumns columns;
  HydrographStore first;
  apply(first, {PeakStep::series, "A", {1}});
  apply(first, {PeakStep::units, "m3/s", {}});
  ASSERT_TRUE(merge_file_peaks(run, first.peaks, 1, 1, false, columns));
  const RunPeaksMark mark = mark_run_peaks(run);
  HydrographStore second;
  apply(second, {PeakStep::series, "B", {2}});
  apply(second, {PeakStep::units, "CFS", {}});
  ASSERT_TRUE(merge_file_peaks(run, second.peaks, 1, 2, false, columns));
  return_to_mark(run, mark);
  EXPECT_EQ(run.locations, (std::vector<std::string>{"A"}));
  EXPECT_EQ(run.index.count("B"), 0u);
  EXPECT_EQ(run.argument_columns[0].size(), 1u);
  EXPECT_EQ(run.flow_units.units, "m3/s");
  EXPECT_FALSE(run.flow_units.differ);
}

}  // namespace
}  // namespace flowpack
