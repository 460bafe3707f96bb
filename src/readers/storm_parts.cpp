#include "readers/storm_parts.h"

#include <cstdio>
#include <limits>

#include "support/platform.h"

namespace flowpack {

namespace {

// One storm's lines, read with the kind's reader as the storm of its number.
class StormPart final : public FilePart {
 public:
  StormPart(ReaderFunction read, const StormExtent& extent, std::int32_t storm)
      : read_(read), extent_(extent), storm_(storm) {}

  void read(ReaderRun& run, bool apart) override {
    run.storm = storm_;
    run.extent = &extent_;
    run.apart = apart;
    run.lines->set_line_number(static_cast<long>(extent_.first_line) - 1);
    read_(run);
  }
  bool may_join(const HydrographStore& store) const override {
    return storm_fits_locations(store.peaks, this->store.peaks);
  }
  void joined(HydrographStore& store, std::int32_t, std::int32_t) override {
    join_storm_peaks(store.peaks, this->store.peaks);
  }

 private:
  ReaderFunction read_;
  const StormExtent& extent_;
  std::int32_t storm_;
};

// Read ahead, a storm's lines come through a buffer of this size on each
// worker rather than whole, so that memory stays close to a read in turn.
constexpr std::size_t k_read_ahead_block = 1 << 18;

// Whether a line of the file begins at byte `at`, as the storm list found.
bool line_begins_at(std::FILE* file, std::int64_t at) {
  char before = '\n';
  return at == 0 || (seek_file(file, at - 1) && std::fread(&before, 1, 1, file) == 1 &&
                     before == '\n');
}

// Whether a storm read from byte `first` ended where its reader left the
// next line, at or before `next` (the next storm's first byte), or, for the
// last storm (`next` -1), at the end of the file: it never read into the
// next storm.
bool ended_within(LineReader& lines, std::int64_t first, std::int64_t next) {
  std::string_view line;
  if (!lines.next(line)) {
    return next < 0;
  }
  return next < 0 || first + lines.line_offset() <= next;
}

}  // namespace

bool storms_can_be_read_ahead(const std::vector<StormExtent>& storms) {
  for (const StormExtent& storm : storms) {
    if (storm.first_line <= 0) {
      return false;
    }
  }
  return !storms.empty();
}

StormParts::StormParts(LineReader& lines, const std::vector<StormExtent>& storms,
                       ReaderFunction read, const ReaderRun& base, int threads)
    : lines_(lines),
      storms_(storms),
      read_(read),
      base_(base),
      name_(lines.name()),
      slots_(static_cast<std::size_t>(threads)),
      pool_(threads, [this](std::size_t job) { read_ahead(job); }) {
  hand_out();
}

// Starts the storms after those under way while a slot is free.
void StormParts::hand_out() {
  while (started_ < storms_.size() && started_ - joined_ < slots_.size()) {
    auto part = std::make_unique<StormPart>(read_, storms_[started_],
                                            static_cast<std::int32_t>(started_ + 1));
    slots_[started_ % slots_.size()] = std::move(part);
    pool_.start(started_++);
  }
}

// The worker's job: the storm read apart from the file, through a reader of
// its own from the storm's first byte. Anything unusual leaves it to be
// read again in its turn.
void StormParts::read_ahead(std::size_t storm) {
  FilePart& part = *slots_[storm % slots_.size()];
  part.read_apart = false;
  const std::int64_t first = storms_[storm].first_byte;
  const std::int64_t next = storm + 1 < storms_.size() ? storms_[storm + 1].first_byte : -1;
  // A storm whose end is not known may not be read apart: nothing would
  // tell that it read into the next.
  const bool bounded = first >= 0 && (storm + 1 == storms_.size() || next > first);
  std::FILE* file = bounded ? open_file(std::string(base_.path), "rb") : nullptr;
  if (file == nullptr) {
    return;
  }
  if (line_begins_at(file, first) && seek_file(file, first)) {
    LineReader lines(file, k_read_ahead_block);
    lines.set_name(name_);
    part.read_apart = read_into_own_store(part, lines, base_) && ended_within(lines, first, next);
  }
  std::fclose(file);
}

// The storm's lines as the run's reader reads them, up to and including the
// line that begins the next storm.
void StormParts::copy_lines_of(std::size_t storm, std::vector<char>& text) {
  text.clear();
  const StormExtent& extent = storms_[storm];
  lines_.skip_to(static_cast<long>(extent.first_line) - 1);
  if (storm + 1 < storms_.size()) {
    lines_.copy_lines(static_cast<long>(storms_[storm + 1].first_line - extent.first_line) + 1,
                      text);
    lines_.step_back();
  } else {
    lines_.copy_lines(std::numeric_limits<long>::max(), text);
  }
}

void StormParts::read(ReaderRun& run) {
  pool_.wait_for(joined_);
  std::unique_ptr<FilePart> part = std::move(slots_[joined_ % slots_.size()]);
  if (!part->read_apart) {
    copy_lines_of(joined_, part->text);
  }
  ++joined_;
  part->join(run);
  hand_out();
}

}  // namespace flowpack
