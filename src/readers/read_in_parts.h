#pragma once
// A large text file parsed on several threads. The thread that reads the
// file finds where its blocks are and hands out the text of whole blocks, a
// part of a few hundred KB at a time, to worker threads, which read each
// part with the kind's own reader into a store of their own; the parts are
// joined onto the run's store in order. A part that meets anything unusual
// (a fault, a warning, a line that needs the blocks before it, a limit the
// run's store would pass) is simply read again, in order, on the run's own
// store when its turn to be joined comes: the messages, the results and the
// first fault are then exactly those of a read in one piece.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "readers/reader.h"
#include "support/ordered_work.h"
#include "support/thread_budget.h"

namespace flowpack {

// Smaller files take the plain path: a study of many small files loses
// nothing to the hand-over.
inline constexpr std::int64_t k_smallest_file_in_parts = 8 << 20;
// A part is sent once it holds this much; its buffer is sized for twice as
// much, so that the block that reaches the size seldom makes it grow.
inline constexpr std::size_t k_part_bytes = 1 << 19;

// What a field reads, in a part read apart, where a read in one piece would
// keep the value from before (an empty field), which is not at hand there:
// a NaN no file holds, which sends the part to be read again in order.
inline constexpr std::uint32_t k_not_at_hand = 0x7fc0beefU;

// Thrown by a reader reading a part apart where the part must be read again
// in order (the value a line takes from the block before, a warning).
struct ReadInOrder {};

// Lines that follow one another in the file, the first numbered
// `first_line`, holding `blocks` blocks.
struct BlockChain {
  long first_line = 0;
  std::int32_t blocks = 0;
};

// Progress lines of a part, said once the part is joined.
class HeldMessages : public MessageSink {
 public:
  void progress(std::string_view text) override { said.emplace_back(text); }
  // A warning is said where a read in one piece says it: the part is read
  // again in order.
  void warning(std::string_view, std::string_view, long) override { throw ReadInOrder{}; }
  std::vector<std::string> said;
};

// A part of a file: the lines of whole blocks, and what a worker made of
// them. Each kind says how its blocks are read.
class FilePart {
 public:
  virtual ~FilePart() = default;
  // Reads the blocks of `text`, with `run.lines` over it: `apart` into the
  // part's own store on a worker (throwing where something is not at hand
  // there), or again in order onto the run's store.
  virtual void read(ReaderRun& run, bool apart) = 0;
  // Whether the part read apart may be joined onto `store` as it is; the
  // limit of series is checked for every kind.
  virtual bool may_join(const HydrographStore& /*store*/) const { return true; }
  // Called once series first .. first + count - 1 of `store` are joined.
  virtual void joined(HydrographStore& /*store*/, std::int32_t /*first*/, std::int32_t /*count*/) {}
  // Joins the part onto the run's store, in its turn: its series after
  // those read, its times over the scratch axis, its progress lines said;
  // or, where it was not read apart or may not join, it is read again.
  virtual void join(ReaderRun& run);

  std::vector<char> text;  // the lines, each with its line break
  std::vector<BlockChain> chains;
  std::int32_t values_hint = 0;  // values of the part's first series, where known
  // Filled by the worker.
  HydrographStore store;
  HeldMessages messages;
  bool read_apart = false;
};

// Reads the part with `lines` into its own store, as a worker does (its
// messages held): false where anything unusual leaves it to be read again
// in order.
bool read_into_own_store(FilePart& part, LineReader& lines, const ReaderRun& run);

// Reads the part again, in order, on the run's store: the same fault, at the
// same line, as a whole read meets.
void read_again_in_order(ReaderRun& run, FilePart& part);

// Appends a line as the reader handed it out, with its line break.
void append_line(std::vector<char>& text, std::string_view line);

// The threads a file's parts are parsed on, held while it is read: more
// than one only for a file of k_smallest_file_in_parts and more, with
// `parse_threads` above 1 (exactly that many) or 0 (as many as the run's
// budget has idle, so that nothing else takes them meanwhile).
class PartThreads {
 public:
  explicit PartThreads(const ReaderRun& run);
  // The same for a file of `file_size` bytes that is not read by lines.
  PartThreads(const ReaderRun& run, std::int64_t file_size);
  int count() const { return count_; }

 private:
  std::optional<SpareThreads> spare_;
  int count_ = 1;
};

// The parts on their way: started on the workers, joined in order, at most
// one more than the workers ahead (one waiting for each worker that comes
// free), so that memory stays close to a whole read's.
class PartPipeline {
 public:
  PartPipeline(ReaderRun& run, int threads);
  PartPipeline(const PartPipeline&) = delete;
  PartPipeline& operator=(const PartPipeline&) = delete;

  // A new part of the kind, with the buffer of one joined before where there
  // is one: fresh pages for every part cost the system more than the copy.
  template <typename Part>
  std::unique_ptr<Part> new_part() {
    auto part = std::make_unique<Part>();
    give_text(*part);
    return part;
  }
  void start(std::unique_ptr<FilePart> part);
  // Every part started is joined, in order.
  void join_all();

 private:
  void give_text(FilePart& part);
  void join_next();

  ReaderRun& run_;
  std::string name_;
  std::vector<std::unique_ptr<FilePart>> slots_;
  std::vector<std::vector<char>> spare_texts_;
  std::size_t started_ = 0;
  std::size_t joined_ = 0;
  OrderedWork pool_;  // last: its workers stop before the slots go
};

// A part under way as the file is handed out: started once it holds
// k_part_bytes, or when the caller sends it.
template <typename Part>
class PartUnderWay {
 public:
  explicit PartUnderWay(PartPipeline& pipeline) : pipeline_(pipeline) {}
  // The part, started anew where none is under way.
  Part& get() {
    if (!part_) {
      part_ = pipeline_.new_part<Part>();
    }
    return *part_;
  }
  bool empty() const { return !part_; }
  // Sends the part once it is full.
  void send_if_full() {
    if (part_ && part_->text.size() >= k_part_bytes) {
      send();
    }
  }
  void send() {
    if (part_) {
      pipeline_.start(std::move(part_));
    }
  }
  // Sends what there is and joins every part: the run's store is then up
  // to date, for the caller to read on in order.
  void finish() {
    send();
    pipeline_.join_all();
  }

 private:
  PartPipeline& pipeline_;
  std::unique_ptr<Part> part_;
};

}  // namespace flowpack
