/*
 * Turns problems found in an input into thrown InputErrors, and gives readers shared helpers for
 * reading fixed-width rows, recording step times and offering peaks. Every error form funnels into
 * input_error, which prints the given message followed by a place line from error_place, and also
 * carries the file, line number and line text as separate fields. read_fixed_fields reads lines
 * until n values are in and raises read_error at the first line that does not parse. The peak
 * helpers mark a location's offer as started with its first value, then pass the values on to
 * note_offers.
 */
#include "readers/reader.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "readers/error_place.h"
#include "support/errors.h"
#include "support/fixed_field.h"
#include "support/number_format.h"
#include "support/text.h"

namespace flowpack {

void input_error(std::string_view message, const LineReader& lines) {
  input_error(message, lines, lines.line_number());
}

std::string error_place(std::string_view file, long line_number, const std::string_view* text) {
  if (file.empty()) {
    return {};
  }
  std::string place = "   " + std::string(file);
  if (line_number > 0) {
    place += ", line " + integer_text(static_cast<std::int32_t>(line_number));
    if (text != nullptr) {
      const std::string_view shown = rtrim(*text);
      place += ": \"";
      if (shown.size() > k_place_text_width) {
        place += shown.substr(0, k_place_text_width);
        place += "...";
      } else {
        place += shown;
      }
      place += '"';
    }
  }
  place += '\n';
  return place;
}

void input_error(std::string_view message, const LineReader& lines, long line_number) {
  // The text is at hand only for the line read last; a line the error
  // names past it (where a block should have ended) is given by number.
  const std::string_view text = lines.current();
  const bool has_text = line_number > 0 && line_number == lines.line_number();
  throw InputError(message_of(message),
                   std::string(message) +
                       error_place(lines.name(), line_number, has_text ? &text : nullptr),
                   std::string(lines.name()), line_number,
                   has_text ? std::string(rtrim(text)) : std::string());
}

void input_error(std::string_view message, std::string_view file) {
  throw InputError(message_of(message), std::string(message) + error_place(file, 0, nullptr),
                   std::string(file), 0, std::string());
}

NothingOfKind::NothingOfKind(std::string contents_held, std::string what_is_missing)
    : InputError("holds no " + contents_held + " (" + what_is_missing + ")",
                 "\nERROR - holds no " + contents_held + " (" + what_is_missing + ")\n",
                 std::string(), 0, std::string()),
      contents(std::move(contents_held)),
      missing(std::move(what_is_missing)) {}

void nothing_of_kind(std::string_view what, std::string_view missing) {
  throw NothingOfKind(std::string(what), std::string(missing));
}

void read_error(const LineReader& lines) {
  read_error(lines, lines.line_number());
}

void read_error(const LineReader& lines, long line_number) {
  // The line number goes into a 12-character field after the message text.
  input_error("ERROR - Reading input file at line" + int_field(line_number, 12) + "\n", lines,
              line_number);
}

void expected_after_line(const LineReader& lines, long line_number, std::string_view what) {
  input_error("\nERROR - " + std::string(what) + " expected after line " +
                  integer_text(static_cast<std::int32_t>(line_number)) + "\n",
              lines, line_number);
}

bool read_fixed_fields(LineReader& lines, float* values, std::int32_t n, std::int32_t per_line,
                       std::size_t width) {
  std::string_view line;
  for (std::int32_t j = 0; j < n; j += per_line) {
    if (!lines.next(line)) {
      return false;
    }
    // The last line may hold fewer fields: for n=10 and per_line=4, the lines give 4, 4, then 2.
    const auto on_line = static_cast<std::size_t>(std::min(per_line, n - j));
    // A short count means a field did not parse, so the error names the line just read.
    if (fixed_real4_fields(line, width, values + j, on_line) != on_line) {
      read_error(lines);
    }
  }
  return true;
}

void set_step_time(HydrographStore& store, std::int32_t j, float minutes) {
  // j is 1-based, so j=1 writes slot 0; a jump past the end fills the slots between with 0.
  auto k = static_cast<std::size_t>(j - 1);
  if (k >= store.read_times.size()) {
    store.read_times.resize(k + 1, 0.0f);
  }
  store.read_times[k] = minutes;
}

void enter_series_peak(HydrographStore& store, const Series& series, const LimitTexts& limits) {
  const std::int32_t k = find_or_add_peak(store, series.id, same_text_key(series.id), limits);
  OfferedPeak& offer = offered_peak(store.peaks, k);
  // Only the first offer for a location sets first and whole_series; a later series of the same
  // name only adds its values.
  if (!offer.offered) {
    offer.offered = true;
    offer.whole_series = true;
    offer.first = series.value(1);
  }
  // values may hold fewer than count when some were never written; only the written ones are
  // scanned.
  const std::size_t count = std::min(static_cast<std::size_t>(series.count), series.values.size());
  note_offers(offer, std::span<const float>(series.values.data(), count));
  // Values never written read as 0.
  if (count < static_cast<std::size_t>(series.count)) {
    note_offer(offer, 0.0f);
  }
}

void offer_location_peak(HydrographStore& store, std::int32_t k, float value) {
  offer_location_peaks(store, k, std::span<const float>(&value, 1));
}

void offer_location_peaks(HydrographStore& store, std::int32_t k, std::span<const float> values) {
  OfferedPeak& offer = offered_peak(store.peaks, k);
  // An empty span leaves the offer's fields as they were, without marking it offered.
  if (values.empty()) {
    return;
  }
  if (!offer.offered) {
    offer.offered = true;
    offer.first = values.front();
  }
  note_offers(offer, values);
}

void enter_series_peaks(HydrographStore& store, const LimitTexts& limits) {
  for (std::int32_t i = 1; i <= store.series_count; ++i) {
    enter_series_peak(store, store.at(i), limits);
  }
}

}  // namespace flowpack
