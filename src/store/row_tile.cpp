/*
 * Gathers rows into a row-major tile lead + series wide, and hand_over copies each series' column
 * into that series' values. When known_rows is given, the constructor appends every slot at once
 * and each hand_over writes at offset handed_. Otherwise each hand_over appends filled_ new slots
 * per series.
 */
#include "store/row_tile.h"

namespace flowpack {

RowTile::RowTile(HydrographStore& store, std::int32_t first, std::int32_t series, std::int32_t lead,
                 std::int32_t rows, const LimitTexts& limits, std::int32_t known_rows)
    : store_(store),
      first_(first),
      series_(series),
      lead_(static_cast<std::size_t>(lead)),
      width_(static_cast<std::size_t>(lead + series)),
      rows_(rows),
      limits_(limits),
      tile_(width_ * static_cast<std::size_t>(rows), 0.0f) {
  if (known_rows > 0) {
    slots_.reserve(static_cast<std::size_t>(series));
    for (std::int32_t i = 0; i < series; ++i) {
      slots_.push_back(
          append_values(store_.at(first_ + i), known_rows, false, limits_).values.data());
    }
  }
}

void RowTile::hand_over() {
  if (filled_ == 0) {
    return;
  }
  for (std::int32_t i = 0; i < series_; ++i) {
    float* values =
        slots_.empty() ? append_values(store_.at(first_ + i), filled_, false, limits_).values.data()
                       : slots_[static_cast<std::size_t>(i)] + handed_;
    // Column lead_ + i, stepping one row (width_) at a time. With lead 1 and 3 series the width is
    // 4, so series i = 2 reads tile[3], tile[7] and so on.
    const float* value = tile_.data() + lead_ + static_cast<std::size_t>(i);
    for (std::int32_t r = 0; r < filled_; ++r, value += width_) {
      values[r] = *value;
    }
  }
  handed_ += static_cast<std::size_t>(filled_);
  filled_ = 0;
}

}  // namespace flowpack
