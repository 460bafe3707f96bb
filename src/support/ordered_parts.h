#pragma once
// The parts of one piece of work done on several threads and finished in
// order: the calling thread readies part k (prepare), a worker does it
// (work), and the calling thread finishes it (finish) once every part
// before it is finished, with at most `slots` parts between readied and
// finished. Each part uses the caller's storage number k % slots, which no
// other part in flight uses. `work` must not throw; an exception from
// `prepare` or `finish` waits for the parts running and goes on.

#include <cstddef>

#include "support/ordered_work.h"

namespace flowpack {

template <class Prepare, class Work, class Finish>
void run_parts_in_order(int threads, std::size_t slots, std::size_t parts, Prepare&& prepare,
                        Work&& work, Finish&& finish) {
  OrderedWork workers(threads, [&work, slots](std::size_t k) { work(k, k % slots); });
  std::size_t finished = 0;
  for (std::size_t k = 0; k < parts; ++k) {
    if (k - finished == slots) {
      workers.wait_for(finished);
      finish(finished, finished % slots);
      ++finished;
    }
    prepare(k, k % slots);
    workers.start(k);
  }
  for (; finished < parts; ++finished) {
    workers.wait_for(finished);
    finish(finished, finished % slots);
  }
}

}  // namespace flowpack
