#pragma once
// The parts of one piece of work done on several threads and finished in
// order. A worker readies part k (prepare) in its turn, after part k - 1 and
// one part at a time, so prepare may read a source that gives its parts
// only in order; then does it (work) alongside the others; the calling
// thread finishes it (finish) once every part before it is finished. At most
// `slots` parts are between readied and finished; each uses the caller's
// storage number k % slots, which no other part in flight uses.
//
// `work` must not throw. An exception from `prepare` is thrown again by the
// calling thread in part k's turn to be finished, every part before it
// finished first; no part after it is readied.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <vector>

#include "support/ordered_work.h"

namespace flowpack {

template <class Prepare, class Work, class Finish>
void run_parts_in_order(int threads, std::size_t slots, std::size_t parts, Prepare&& prepare,
                        Work&& work, Finish&& finish) {
  std::mutex turn_mutex;
  std::condition_variable turn_taken;
  std::size_t turn = 0;  // the part whose prepare runs next
  bool failed = false;
  // Per slot: what part k's prepare threw, or that it was not readied.
  std::vector<std::exception_ptr> faults(slots);
  std::vector<char> skipped(slots, 0);
  auto job = [&](std::size_t k) {
    const std::size_t s = k % slots;
    {
      std::unique_lock<std::mutex> lock(turn_mutex);
      turn_taken.wait(lock, [&] { return turn == k; });
      faults[s] = nullptr;
      skipped[s] = failed ? 1 : 0;
      if (!failed) {
        try {
          prepare(k, s);
        } catch (...) {
          faults[s] = std::current_exception();
          failed = true;
        }
      }
      turn = k + 1;
    }
    turn_taken.notify_all();
    if (!faults[s] && skipped[s] == 0) {
      work(k, s);
    }
  };
  // Declared last, so that its threads are joined before what they use goes.
  OrderedWork workers(threads, job);
  auto finish_next = [&](std::size_t k) {
    workers.wait_for(k);
    const std::size_t s = k % slots;
    if (faults[s]) {
      std::rethrow_exception(faults[s]);
    }
    finish(k, s);
  };
  std::size_t finished = 0;
  for (std::size_t k = 0; k < parts; ++k) {
    if (k - finished == slots) {
      finish_next(finished++);
    }
    workers.start(k);
  }
  while (finished < parts) {
    finish_next(finished++);
  }
}

}  // namespace flowpack
