#pragma once
// Jobs run on a few worker threads while the thread that starts them takes
// their results in order: job 0, then job 1, and so on, whichever finished
// first. The jobs themselves share nothing through this; each works on what
// the caller set aside for its number.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace flowpack {

class OrderedWork {
 public:
  // `job` must not throw: it keeps whatever ends it in its own result.
  OrderedWork(int workers, std::function<void(std::size_t)> job);
  OrderedWork(const OrderedWork&) = delete;
  OrderedWork& operator=(const OrderedWork&) = delete;
  // Waits for the jobs already running and starts no other.
  ~OrderedWork();

  // Queues the job; the first free worker takes it, in the order queued.
  void start(std::size_t job);
  // Returns once the job (which must have been started) has run.
  void wait_for(std::size_t job);

 private:
  void work();

  std::function<void(std::size_t)> job_;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::condition_variable finished_;
  std::deque<std::size_t> queue_;
  std::set<std::size_t> done_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace flowpack
