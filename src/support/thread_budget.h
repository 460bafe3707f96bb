#pragma once
// How many threads the run may keep busy at once, shared by everything that
// starts threads: the files of a folder converted on workers, and a writer
// that formats one large output on several threads. A thread converting a
// file holds a place while it works; a writer borrows the places nobody
// holds, so a folder whose workers are all busy writes each file on its own
// thread, while the last large file of a run (or a run of one file) gets the
// threads the others left idle. Nothing ever waits for a place: a writer
// that finds none simply writes on its own thread.

namespace flowpack {

// The run's number of threads (-j); 1 until the run sets it, so a caller
// that never does (the library inside someone else's pool) starts none.
void set_thread_budget(int threads);

// A thread converting a file, for as long as it lives.
class BusyThread {
 public:
  BusyThread();
  ~BusyThread();
  BusyThread(const BusyThread&) = delete;
  BusyThread& operator=(const BusyThread&) = delete;
};

// Up to `wanted` threads beyond the caller's own, as many as are idle now,
// handed back when it goes.
class SpareThreads {
 public:
  explicit SpareThreads(int wanted);
  ~SpareThreads();
  SpareThreads(const SpareThreads&) = delete;
  SpareThreads& operator=(const SpareThreads&) = delete;
  int count() const { return count_; }

 private:
  int count_ = 0;
};

}  // namespace flowpack
