#include "store/row_tile.h"

namespace flowpack {

RowTile::RowTile(HydrographStore& store, std::int32_t first, std::int32_t series, std::int32_t lead,
                 std::int32_t rows, const LimitTexts& limits)
    : store_(store),
      first_(first),
      series_(series),
      lead_(static_cast<std::size_t>(lead)),
      width_(static_cast<std::size_t>(lead + series)),
      rows_(rows),
      limits_(limits),
      tile_(width_ * static_cast<std::size_t>(rows), 0.0f) {}

void RowTile::hand_over() {
  if (filled_ == 0) {
    return;
  }
  for (std::int32_t i = 0; i < series_; ++i) {
    float* values = append_values(store_.at(first_ + i), filled_, false, limits_).values.data();
    const float* value = tile_.data() + lead_ + static_cast<std::size_t>(i);
    for (std::int32_t r = 0; r < filled_; ++r, value += width_) {
      values[r] = *value;
    }
  }
  filled_ = 0;
}

}  // namespace flowpack
