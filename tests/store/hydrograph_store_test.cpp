#include "store/hydrograph_store.h"

#include <gtest/gtest.h>

namespace flowpack {
namespace {

// A file's own peaks merge into its argument's column exactly as a reader
// offering them there would have: a strictly larger peak replaces, an equal
// one keeps the earlier file.
TEST(HydrographStore, FilePeaksFoldIntoTheArgument) {
  HydrographStore store;
  store.current_arg = 2;
  store.mq.resize(2);
  store.mq[1] = {PeakCell{5, 1}, PeakCell{5, 1}, PeakCell{5, 1}, PeakCell{}};
  store.keep_file_peaks = true;
  offer_peak(peak_cell(store, 1), 6, 2);  // larger: replaces
  offer_peak(peak_cell(store, 2), 5, 2);  // equal: the earlier file stays
  offer_peak(peak_cell(store, 4), 1, 2);  // first record of the location
  offer_peak(peak_cell(store, 5), 2, 2);  // a location new to the run
  // Location 3: no record in this file.
  ASSERT_EQ(store.mq[1][0].q, 5.0f);  // readers filled the file's column only
  fold_file_peaks(store);
  const std::vector<PeakCell>& column = store.mq[1];
  ASSERT_EQ(column.size(), 5u);
  const PeakCell expected[] = {{6, 2}, {5, 1}, {5, 1}, {1, 2}, {2, 2}};
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(column[k].q, expected[k].q) << k;
    EXPECT_EQ(column[k].file, expected[k].file) << k;
  }
  // The file's column is left for the caller: its own peaks, one storm.
  EXPECT_EQ(store.file_peaks[1].q, 5.0f);
  EXPECT_EQ(store.file_peaks[2].file, 0);
}

}  // namespace
}  // namespace flowpack
