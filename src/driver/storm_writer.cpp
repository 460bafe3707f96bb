/*
 * Writes each storm's outputs on a one-thread worker so the main thread can read the next storm
 * meanwhile. start copies the store, lends the units and resets the console text and fault state
 * before handing the worker job storm_. write_storm runs on the worker and records a ProgramExit
 * status or any other exception instead of letting it escape. finish waits for that job, shows the
 * buffered text, then ends the run or rethrows, so a storm must be finished before the next start.
 */
#include "driver/storm_writer.h"

#include <utility>

#include "driver/run_end.h"
#include "support/console.h"

namespace flowpack {

void write_output(WriteContext context, const OutputKind& format) {
  // A format without block_count writes one block; a count of 3 writes blocks 1, 2 and 3, each
  // announced first.
  const std::int32_t blocks = format.block_count != nullptr ? format.block_count(context) : 1;
  for (context.block = 1; context.block <= blocks; ++context.block) {
    console_write("\nWriting to " + std::string(format.extension) + " file...\n");
    format.write(context);
  }
}

StormWriter::StormWriter(const WriterOptions& options, const OutputKind& format,
                         std::string_view input_name)
    : options_(options), format_(format), input_name_(input_name),
      worker_(1, [this](std::size_t) { write_storm(); }) {}

StormWriter::~StormWriter() {
  // Waiting here keeps the worker from using members after they are destroyed; after finish,
  // writing_ is false and there is nothing to wait for.
  if (writing_) {
    worker_.wait_for(storm_);
  }
}

void StormWriter::start(const HydrographStore& store, int main_unit, int local_unit) {
  // The worker writes from this copy, so the main thread is free to refill the store with the next
  // storm.
  copy_for_writing(store, copy_);
  main_ = lend_output(main_unit);
  local_ = lend_output(local_unit);
  console_.clear();
  ended_.reset();
  failure_ = nullptr;
  worker_.start(++storm_);
  writing_ = true;
}

void StormWriter::write_storm() {
  console_for_worker(&console_);
  start_worker_units(held_);
  try {
    int main_unit = main_.number;
    int local_unit = local_.number;
    take_output(std::move(main_));
    take_output(std::move(local_));
    write_output(WriteContext{copy_, options_, input_name_, main_unit, local_unit}, format_);
    close_unit(main_unit);
    close_unit(local_unit);
  } catch (const ProgramExit& end) {
    ended_ = end.status;
  } catch (...) {
    failure_ = std::current_exception();
  }
  // Whatever a fatal error left open is dropped, as the end of a run drops it.
  end_worker_units();
  console_for_worker(nullptr);
}

void StormWriter::finish() {
  if (!writing_) {
    return;
  }
  worker_.wait_for(storm_);
  writing_ = false;
  show_worker_text(console_, held_);
  if (ended_) {
    end_run(*ended_);
  }
  if (failure_) {
    std::rethrow_exception(failure_);
  }
}

}  // namespace flowpack
