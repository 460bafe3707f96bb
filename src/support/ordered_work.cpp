/*
 * Runs numbered jobs on a fixed set of worker threads: start queues a number under the one mutex,
 * and a worker pops it, runs the shared job function outside the lock and records the number in
 * done_. wait_for blocks until that number is recorded, then removes it.
 */
#include "support/ordered_work.h"

#include <utility>

namespace flowpack {

OrderedWork::OrderedWork(int workers, std::function<void(std::size_t)> job)
    : job_(std::move(job)) {
  for (int w = 0; w < workers; ++w) {
    threads_.emplace_back([this] { work(); });
  }
}

OrderedWork::~OrderedWork() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    // Queued jobs that no worker has taken are dropped; only the jobs already inside job_ finish
    // before the joins return.
    queue_.clear();
  }
  queued_.notify_all();
  for (std::thread& thread : threads_) {
    thread.join();
  }
}

void OrderedWork::start(std::size_t job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(job);
  }
  queued_.notify_one();
}

void OrderedWork::wait_for(std::size_t job) {
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [&] { return done_.count(job) != 0; });
  // Erasing the number pairs each start with one wait_for; a second wait_for for the same number
  // blocks until that number is started and run again.
  done_.erase(job);
}

void OrderedWork::work() {
  for (;;) {
    std::size_t job = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // stopping_ is checked before the queue, so a worker exits even when numbers are still
      // queued.
      if (stopping_) {
        return;
      }
      job = queue_.front();
      queue_.pop_front();
    }
    job_(job);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_.insert(job);
    }
    finished_.notify_all();
  }
}

}  // namespace flowpack
