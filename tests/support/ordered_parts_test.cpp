#include "support/ordered_parts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace flowpack {
namespace {

// Parts are readied in order and finished in order whichever worker is
// quicker, each slot holding one part at a time.
TEST(OrderedParts, ReadiedAndFinishedInOrder) {
  for (int threads : {1, 2, 4}) {
    SCOPED_TRACE(threads);
    const std::size_t slots = 3;
    std::vector<std::size_t> readied;
    std::vector<std::size_t> finished;
    std::vector<std::size_t> in_slot(slots, 0);
    std::vector<std::size_t> result(slots, 0);
    run_parts_in_order(
        threads, slots, 50,
        [&](std::size_t k, std::size_t s) {
          readied.push_back(k);
          in_slot[s] = k;
        },
        [&](std::size_t k, std::size_t s) {
          // Uneven work, so that later parts are often done first.
          volatile std::size_t spin = 0;
          for (std::size_t i = 0; i < (k % 4) * 20000; ++i) {
            spin = spin + i;
          }
          result[s] = in_slot[s] * 10;
        },
        [&](std::size_t k, std::size_t s) {
          EXPECT_EQ(result[s], k * 10);
          finished.push_back(k);
        });
    ASSERT_EQ(finished.size(), 50u);
    for (std::size_t k = 0; k < 50; ++k) {
      EXPECT_EQ(readied[k], k);
      EXPECT_EQ(finished[k], k);
    }
  }
}

// A part that cannot be readied is thrown in its turn: every part before it
// is finished, none after it readied or finished.
TEST(OrderedParts, FaultThrownInItsTurn) {
  std::vector<std::size_t> finished;
  std::atomic<std::size_t> last_readied{0};
  EXPECT_THROW(run_parts_in_order(
                   2, 4, 100,
                   [&](std::size_t k, std::size_t) {
                     if (k == 17) {
                       throw std::runtime_error("part 17");
                     }
                     last_readied = k;
                   },
                   [](std::size_t, std::size_t) {},
                   [&](std::size_t k, std::size_t) { finished.push_back(k); }),
               std::runtime_error);
  ASSERT_EQ(finished.size(), 17u);
  EXPECT_EQ(finished.back(), 16u);
  EXPECT_EQ(last_readied.load(), 16u);
}

}  // namespace
}  // namespace flowpack
