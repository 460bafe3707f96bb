#pragma once
// The outputs of a multi-storm file written on a worker thread while the
// main thread reads the next storm: a file of a hundred simulations spends
// about as long formatting each storm as reading it. The worker writes a
// copy of the storm's series on the units the main thread opened and lent
// it, with a table of units and a console of its own; the main thread
// shows its text and names its outputs in the storm's turn, so the run
// shows and leaves exactly what reading and writing each storm in turn does.

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "store/hydrograph_store.h"
#include "store/run_options.h"
#include "support/ordered_work.h"
#include "support/units.h"
#include "writers/output_formats.h"
#include "writers/write_context.h"

namespace flowpack {

// Writes an output, block by block where the format writes its columns in
// blocks, each announced before it is written.
void write_output(WriteContext context, const OutputKind& format);

class StormWriter {
 public:
  StormWriter(const WriterOptions& options, const OutputKind& format, std::string_view input_name);
  StormWriter(const StormWriter&) = delete;
  StormWriter& operator=(const StormWriter&) = delete;
  ~StormWriter();

  // Starts writing the storm the store holds now to the units open on
  // `main_unit` and `local_unit` (0: none), which are lent to the worker.
  // The storm handed before must be finished.
  void start(const HydrographStore& store, int main_unit, int local_unit);
  // Waits for the storm handed last, if it is not finished, and shows its
  // console text with its outputs named; a fault that ended its writing
  // ends the run here, as it would have in turn.
  void finish();

 private:
  void write_storm();

  const WriterOptions& options_;
  const OutputKind& format_;
  std::string input_name_;
  HydrographStore copy_;
  LentOutput main_;
  LentOutput local_;
  std::string console_;
  HeldOutputs held_;
  std::optional<int> ended_;  // the status of the fatal error that ended it
  std::exception_ptr failure_;
  std::size_t storm_ = 0;   // the worker's job number of the storm handed last
  bool writing_ = false;    // it is handed and not yet finished
  OrderedWork worker_;  // last: its thread stops before what it uses goes
};

}  // namespace flowpack
