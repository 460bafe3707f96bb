#include "readers/reader.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace flowpack {
namespace {

constexpr LimitTexts k_limits{" series.", " values.", " records."};

Series series_of(std::string id, std::initializer_list<float> values) {
  Series series;
  series.id = std::move(id);
  series.s = values;
  series.nval = static_cast<std::int32_t>(series.s.size());
  return series;
}

// Keeping each file's own peaks (-crit) must leave the argument's summary
// exactly as it is without them, even where a file's first value is not a
// number: such a value never replaces an earlier file's peak there, but a
// later larger value still does.
TEST(EnterSeriesPeak, FilePeaksLeaveTheArgumentColumnAlone) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (bool keep : {false, true}) {
    HydrographStore store;
    store.current_arg = 1;
    store.keep_file_peaks = keep;
    store.nfile = 1;
    enter_series_peak(store, series_of("A", {1, 5, 2}), k_limits);
    enter_series_peak(store, series_of("B", {-3, -1}), k_limits);
    store.file_peaks.clear();
    store.nfile = 2;
    enter_series_peak(store, series_of("A", {nan, 7, 3}), k_limits);
    enter_series_peak(store, series_of("B", {-4, -2}), k_limits);

    const std::vector<PeakCell>& column = store.mq[0];
    EXPECT_EQ(column[0].q, 7.0f) << keep;
    EXPECT_EQ(column[0].file, 2) << keep;
    EXPECT_EQ(column[1].q, -1.0f) << keep;
    EXPECT_EQ(column[1].file, 1) << keep;
    if (keep) {
      // File 2 alone: its first value stands until a larger one comes, as in
      // a run over that file only; not-a-number is never exceeded.
      ASSERT_EQ(store.file_peaks.size(), 2u);
      EXPECT_TRUE(std::isnan(store.file_peaks[0].q));
      EXPECT_EQ(store.file_peaks[1].q, -2.0f);
      EXPECT_EQ(store.file_peaks[1].file, 2);
    } else {
      EXPECT_TRUE(store.file_peaks.empty());
    }
  }
}

}  // namespace
}  // namespace flowpack
