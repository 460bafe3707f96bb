#pragma once
// Rows of values, one value per series, handed to consecutive series of the
// store a tile of rows at a time. Readers of tables read a row across every
// series; writing each row's values into thousands of series one slot at a
// time touches every series per row, while a tile handed over writes each
// series a run of values straight along.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "store/hydrograph_store.h"

namespace flowpack {

class RowTile {
 public:
  // Series first .. first + series - 1 of the store take the values; each
  // row starts with `lead` values that stay behind (a row's time, say);
  // `rows` rows are gathered before they are handed over. Where the number
  // of rows is known beforehand (`known_rows`, at most that many are kept)
  // every series is given its slots at once; otherwise they grow a tile at
  // a time.
  RowTile(HydrographStore& store, std::int32_t first, std::int32_t series, std::int32_t lead,
          std::int32_t rows, const LimitTexts& limits, std::int32_t known_rows = 0);

  // Where the next row goes, `lead` + `series` values; a full tile is handed
  // over first. It holds whatever the tile held: the caller fills it, then
  // keeps it, or leaves it for the next row.
  float* row() {
    if (filled_ == rows_) {
      hand_over();
    }
    return tile_.data() + static_cast<std::size_t>(filled_) * width_;
  }
  void keep_row() { ++filled_; }

  // Hands every row filled so far to the series, appended to their values.
  void hand_over();

  // Where the slots were given at once: hands over what is filled, and the
  // next row kept goes to slot `row` (0-based). A copy of the tile moved so
  // fills its own rows of the same slots, so that rows far apart can be
  // filled at once by copies on several threads.
  void move_to_row(std::size_t row) {
    hand_over();
    handed_ = row;
  }

 private:
  HydrographStore& store_;
  std::int32_t first_;
  std::int32_t series_;
  std::size_t lead_;
  std::size_t width_;
  std::int32_t rows_;
  std::int32_t filled_ = 0;
  const LimitTexts& limits_;
  std::vector<float> tile_;
  // Each series' slots, where they were given at once, and how many of
  // them are filled.
  std::vector<float*> slots_;
  std::size_t handed_ = 0;
};

}  // namespace flowpack
