#include "support/thread_budget.h"

#include <algorithm>
#include <atomic>

namespace flowpack {

namespace {

std::atomic<int> g_budget{1};
// Places held: converting threads and borrowed ones.
std::atomic<int> g_held{0};

}  // namespace

void set_thread_budget(int threads) { g_budget.store(std::max(1, threads)); }

BusyThread::BusyThread() { g_held.fetch_add(1); }

BusyThread::~BusyThread() { g_held.fetch_sub(1); }

SpareThreads::SpareThreads(int wanted) {
  int held = g_held.load();
  for (;;) {
    // The caller's own thread holds a place already, or will hold one when
    // it is not a converting thread (a caller outside any conversion).
    const int idle = g_budget.load() - std::max(held, 1);
    const int take = std::clamp(idle, 0, std::max(wanted, 0));
    if (take == 0) {
      return;
    }
    if (g_held.compare_exchange_weak(held, held + take)) {
      count_ = take;
      return;
    }
  }
}

SpareThreads::~SpareThreads() {
  if (count_ > 0) {
    g_held.fetch_sub(count_);
  }
}

}  // namespace flowpack
