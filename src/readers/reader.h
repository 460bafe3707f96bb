#pragma once
// What every text reader is given for one run (one output file, or one
// storm of a multi-storm file), and the messages they share.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/hydrograph_store.h"
#include "store/run_options.h"
#include "support/errors.h"
#include "support/free_format.h"
#include "support/line_reader.h"
#include "support/messages.h"

namespace flowpack {

// One storm of a multi-storm file, as the file's storm list gives it.
struct StormExtent {
  // The storm's event name, where the file itself names its storms.
  std::string event;
  std::int32_t series = 0;  // series (catchments) the storm holds
  std::int32_t steps = 0;   // values per series
  float step = 0.0f;        // time between values, minutes
  // Number of the storm's last line in the file; 0 where the reader finds
  // the storm's end from marker lines itself.
  std::int64_t last_line = 0;
  // Number of the line where the storm's part begins, where the list found
  // it (a WBNM simulation's marker, a RAFTS storm's header); 0 where the
  // reader finds it itself.
  std::int64_t first_line = 0;
  // Where that line begins in the file, in bytes; -1 where not known.
  std::int64_t first_byte = -1;
  // The event name holds its duration with the unit ("1pcAEP_60min_TP01")
  // rather than a bare number of minutes.
  bool event_carries_unit = false;
};

struct ReaderRun {
  // The input's lines; null for a binary input, which its reader opens by
  // `path` itself.
  LineReader* lines;
  HydrographStore& store;
  const ReaderOptions& options;
  std::int32_t storm = 1;  // the storm (event) this run reads
  // The matched input file name; row blocks without a title are named after it.
  std::string_view input_name = {};
  // The name the input is opened by.
  std::string_view path = {};
  // Where the storm's lines are, in a multi-storm run of an input whose
  // storm list gives it; null otherwise.
  const StormExtent* extent = nullptr;
  // Where the reader's progress lines and warnings go; none are kept when
  // null.
  MessageSink* messages = nullptr;
  // The caller reads each period's values as the outputs write its row
  // (store.value_source), so a reader that can may leave them in the file;
  // false: the series must hold them.
  bool values_may_stay_in_file = false;
  // Read on a worker thread into a store of its own, ahead of its turn:
  // what the storms before left in the run's store (the times and values an
  // empty field keeps) is not at hand, and a field that needs it sends the
  // storm to be read again in its turn (read_in_parts.h).
  bool apart = false;

  // A progress line, and a WARNING about the input at `line` (0: the file).
  void say(std::string_view text) const {
    if (messages != nullptr) {
      messages->progress(text);
    }
  }
  void warn(std::string_view text, long line = 0) const {
    if (messages != nullptr) {
      messages->warning(text, input_name, line);
    }
  }
};

using ReaderFunction = void (*)(ReaderRun& run);

// The storms of a multi-storm file, read from its top; `input_name` is the
// matched name, for messages. A list that had to leave something out says so
// in a WARNING and sets the store's `input_warning`.
using StormListFunction = std::vector<StormExtent> (*)(LineReader& lines,
                                                       std::string_view input_name,
                                                       HydrographStore& store,
                                                       MessageSink& messages);
// Tells the user what was found of each storm, once the events are named.
using StormReportFunction = void (*)(const std::vector<StormExtent>& storms,
                                     MessageSink& messages);

// Every fatal error about the content of an input is thrown from here as an
// InputError whose printed text is the message as given and the line saying
// where (error_place.h); the program prints it and ends with status 1.
// `lines` is the input read, `line_number` the line the error
// is about (default: the line read last; 0: the file as a whole); a binary
// input is named by `file` alone.
[[noreturn]] void input_error(std::string_view message, const LineReader& lines);
[[noreturn]] void input_error(std::string_view message, const LineReader& lines, long line_number);
[[noreturn]] void input_error(std::string_view message, std::string_view file);

// Thrown where a reader finds nothing it reads in the file: a file of another
// kind, or one read as the default kind because its own switch was mistyped.
// The driver, which knows every kind's switch, reports it naming the file,
// the kind it was read as, what was not found and the other kinds' switches.
class NothingOfKind : public InputError {
 public:
  NothingOfKind(std::string contents, std::string missing);
  std::string contents;  // what the kind's files hold: "WBNM hydrograph"
  std::string missing;   // what was not found: "no #####START_HYDROGRAPHS_ line"
};
[[noreturn]] void nothing_of_kind(std::string_view what, std::string_view missing);

// "ERROR - Reading input file at line" and the number of the line read last.
[[noreturn]] void read_error(const LineReader& lines);
// The same message for a line other than the one read last.
[[noreturn]] void read_error(const LineReader& lines, long line_number);

// The file ended (or a block was empty) where `what` had to follow line
// `line_number`.
[[noreturn]] void expected_after_line(const LineReader& lines, long line_number,
                                      std::string_view what);

// n numbers from the lines that follow, `per_line` fields of `width`
// characters to a line; a line is taken whatever it holds. A field that is
// no number ends the run at its own line, so the user can go straight to
// it. False when the file ends first.
bool read_fixed_fields(LineReader& lines, float* values, std::int32_t n, std::int32_t per_line,
                       std::size_t width);

// Time j (1-based) of the scratch axis, in minutes; the axis grows as needed.
void set_step_time(HydrographStore& store, std::int32_t j, float minutes);

// Offers the values of a series as the peak of its location (found or
// added by its name) in the current storm of the file's peaks.
void enter_series_peak(HydrographStore& store, const Series& series, const LimitTexts& limits);
// The same for every series of the store.
void enter_series_peaks(HydrographStore& store, const LimitTexts& limits);
// Offers one value as the peak of location k (find_or_add_peak) in the
// current storm.
void offer_location_peak(HydrographStore& store, std::int32_t k, float value);
// The same for each of the values in turn.
void offer_location_peaks(HydrographStore& store, std::int32_t k, std::span<const float> values);

}  // namespace flowpack
