#pragma once
// How a writer cuts the rows of a large output into parts formatted on
// several threads (support/ordered_parts.h). An output of under a few MB is
// written straight on its own thread, as are all outputs while no thread is
// idle (support/thread_budget.h); a part is a few hundred KB of text, so the
// parts in flight hold little beside what the output needs anyway.

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace flowpack {

// Outputs smaller than this are not worth the threads.
inline constexpr double k_parts_from_chars = 4.0 * (1 << 20);
inline constexpr std::size_t k_part_chars = 256 * 1024;
// As many threads as are idle, up to this many.
inline constexpr int k_most_threads = 64;

// Rows per part for rows of `row_chars` characters: at least one, and a
// whole number of `tile_rows` where a part holds that many.
inline std::int32_t rows_per_part(std::size_t row_chars, std::int32_t tile_rows) {
  const auto rows = static_cast<std::int32_t>(std::max<std::size_t>(1, k_part_chars / std::max<std::size_t>(row_chars, 1)));
  return rows >= tile_rows ? rows / tile_rows * tile_rows : rows;
}

// Parts in flight for `threads` formatting threads: enough that none waits
// while the writing thread writes.
inline std::size_t parts_in_flight(int threads) { return 2 * static_cast<std::size_t>(threads); }

}  // namespace flowpack
