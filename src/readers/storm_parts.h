#pragma once
// The storms of a multi-storm file read ahead of their turn on worker
// threads, where the storm list found where each storm begins (the
// simulations of a WBNM ensemble file). A worker reads a storm from the
// file itself, from its first byte on, with the kind's own reader, into a
// store of its own; in its turn the storm is joined onto the run's store as
// read_in_parts.h joins a part, its peaks with it. A storm that meets anything unusual, or whose
// lines are not where the list found them, is read again in its turn from
// the lines of the run's own reader, so that what the run shows, writes and
// fails with is exactly what reading each storm in turn gives.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "readers/read_in_parts.h"

namespace flowpack {

// Whether every storm's first line is known, so that storms can be cut out.
bool storms_can_be_read_ahead(const std::vector<StormExtent>& storms);

class StormParts {
 public:
  // `lines` is the file's reader, at its start; `base` the run the storms
  // are read for (its store is not touched until a storm is joined).
  StormParts(LineReader& lines, const std::vector<StormExtent>& storms, ReaderFunction read,
             const ReaderRun& base, int threads);
  StormParts(const StormParts&) = delete;
  StormParts& operator=(const StormParts&) = delete;

  // Reads storm run.storm onto run.store as `read` would: the storms are
  // taken in turn from the first.
  void read(ReaderRun& run);

 private:
  void hand_out();
  void read_ahead(std::size_t storm);
  void copy_lines_of(std::size_t storm, std::vector<char>& text);

  LineReader& lines_;
  const std::vector<StormExtent>& storms_;
  ReaderFunction read_;
  ReaderRun base_;
  std::string name_;
  std::vector<std::unique_ptr<FilePart>> slots_;
  std::size_t started_ = 0;
  std::size_t joined_ = 0;
  OrderedWork pool_;  // last: its workers stop before the slots go
};

}  // namespace flowpack
