#include "readers/read_in_parts.h"

#include <algorithm>

namespace flowpack {

namespace {

// Threads past this many would wait on the one thread that hands out parts.
constexpr int k_most_parse_threads = 16;

// The worker's job: the part read into its own store. Anything unusual
// leaves it to be read again in order when it is joined, which then says
// exactly what a whole read says.
void read_part_apart(FilePart& part, const ReaderRun& run, const std::string& name) {
  LineReader lines(std::move(part.text));
  lines.set_name(name);
  part.read_apart = read_into_own_store(part, lines, run);
  // Kept for a read again, or for the next part to fill.
  part.text = lines.take_text();
}

// Values written over a slot's, as a read in order writes them: what an
// earlier storm left beyond them stays.
void overlay(std::vector<float>& slot, std::vector<float>& values) {
  if (slot.size() <= values.size()) {
    slot = std::move(values);
  } else {
    std::copy(values.begin(), values.end(), slot.begin());
  }
}

// The part's series after those of the run's store.
void join_series(HydrographStore& store, HydrographStore& part) {
  for (std::int32_t i = 1; i <= part.series_count; ++i) {
    ++store.series_count;
    if (store.series.size() < static_cast<std::size_t>(store.series_count)) {
      store.series.emplace_back();
    }
    Series& to = store.at(store.series_count);
    Series& from = part.at(i);
    to.id = std::move(from.id);
    to.count = from.count;
    to.first_time = from.first_time;
    to.last_time = from.last_time;
    to.first_step = from.first_step;
    to.last_step = from.last_step;
    overlay(to.values, from.values);
    overlay(to.local_values, from.local_values);
    overlay(to.hours, from.hours);
  }
}

}  // namespace

bool read_into_own_store(FilePart& part, LineReader& lines, const ReaderRun& run) {
  try {
    // The first series is sized for its block, as later ones are for the one
    // before: storage stays close to what is read.
    if (part.values_hint > 0) {
      part.store.series.emplace_back().values.reserve(static_cast<std::size_t>(part.values_hint));
    }
    ReaderRun apart{&lines, part.store, run.options, run.storm, run.input_name, run.path};
    apart.messages = &part.messages;
    part.read(apart, true);
    return true;
  } catch (...) {
    return false;
  }
}

void read_again_in_order(ReaderRun& run, FilePart& part) {
  LineReader lines(std::move(part.text));
  lines.set_name(run.lines->name());
  ReaderRun again = run;
  again.lines = &lines;
  part.read(again, false);
  part.text = lines.take_text();
}

void FilePart::join(ReaderRun& run) {
  HydrographStore& run_store = run.store;
  const std::int32_t first = run_store.series_count + 1;
  const std::int32_t count = store.series_count;
  if (!read_apart || run_store.series_count + count > k_max_series || !may_join(run_store)) {
    read_again_in_order(run, *this);
    return;
  }
  join_series(run_store, store);
  const std::vector<float>& times = store.read_times;
  if (run_store.read_times.size() < times.size()) {
    run_store.read_times.resize(times.size());
  }
  std::copy(times.begin(), times.end(), run_store.read_times.begin());
  joined(run_store, first, count);
  for (const std::string& text : messages.said) {
    run.say(text);
  }
}

void append_line(std::vector<char>& text, std::string_view line) {
  text.insert(text.end(), line.begin(), line.end());
  // The reader takes one carriage return off a line; one that is part of
  // the line must stay.
  if (!line.empty() && line.back() == '\r') {
    text.push_back('\r');
  }
  text.push_back('\n');
}

PartThreads::PartThreads(const ReaderRun& run) : PartThreads(run, run.lines->size()) {}

PartThreads::PartThreads(const ReaderRun& run, std::int64_t file_size) {
  const int asked = run.options.parse_threads;
  if (asked != 1 && file_size >= k_smallest_file_in_parts) {
    if (asked == 0) {
      spare_.emplace(k_most_parse_threads);
      count_ = spare_->count() + 1;
    } else {
      count_ = asked;
    }
  }
}

PartPipeline::PartPipeline(ReaderRun& run, int threads)
    : run_(run),
      name_(run.lines->name()),
      slots_(static_cast<std::size_t>(threads) + 1),
      pool_(threads, [this](std::size_t job) {
        read_part_apart(*slots_[job % slots_.size()], run_, name_);
      }) {}

void PartPipeline::start(std::unique_ptr<FilePart> part) {
  if (started_ - joined_ == slots_.size()) {
    join_next();
  }
  slots_[started_ % slots_.size()] = std::move(part);
  pool_.start(started_++);
}

void PartPipeline::join_all() {
  while (joined_ < started_) {
    join_next();
  }
}

void PartPipeline::give_text(FilePart& part) {
  if (spare_texts_.empty()) {
    part.text.reserve(2 * k_part_bytes);
  } else {
    part.text = std::move(spare_texts_.back());
    spare_texts_.pop_back();
    part.text.clear();
  }
}

void PartPipeline::join_next() {
  pool_.wait_for(joined_);
  std::unique_ptr<FilePart> part = std::move(slots_[joined_ % slots_.size()]);
  ++joined_;
  part->join(run_);
  spare_texts_.push_back(std::move(part->text));
}

}  // namespace flowpack
