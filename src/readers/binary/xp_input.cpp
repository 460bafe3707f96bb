#include "readers/binary/xp_input.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include "readers/binary/xp_steps.h"
#include "readers/read_in_parts.h"
#include "readers/reader.h"
#include "support/platform.h"
#include "support/text.h"

namespace flowpack {

namespace {

constexpr LimitTexts k_limits{" XP Interface time-series allowed.",
                              " points in an XP Interface time-series.",
                              " XP Interface maximum/minimum records allowed."};

// A node name without the padding after it: blanks, or the zero bytes that
// some writers of these files pad with.
std::string_view node_id(std::string_view name) {
  std::size_t last = name.find_last_not_of(std::string_view(" \0", 2));
  return last == std::string_view::npos ? std::string_view{} : name.substr(0, last + 1);
}

// A file larger than the store holds is told, with a pause, before the
// reading ends; the run then ends at the limit or the reading error below.
void capacity_error(XpCapacity capacity, MessageSink& messages) {
  messages.progress(
      std::string(capacity == XpCapacity::too_many_steps
                      ? "ERROR 0130 - Exceeded number of allowable XP interface "
                        "timesteps - contact "
                      : "ERROR 0131 - Exceeded number of allowable XP interface nodes "
                        "- contact ") +
      std::string(k_support_email) + "\n");
  messages.pause();
}

// Whether the file begins as plain text. Every layout writes a whole number
// (the start date, or a record marker) within its first 164 bytes, and such
// a number has zero bytes, so a file without one there is no interface file.
bool starts_as_text(const std::string& path) {
  std::FILE* file = open_file(path, "rb");
  if (file == nullptr) {
    return false;
  }
  std::array<char, 512> bytes{};
  const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return std::find(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), '\0') ==
         bytes.begin() + static_cast<std::ptrdiff_t>(n);
}

// Midnight of the first step's day, which the step times count from, where
// its JULIANDAY gives a four-digit year; a two-digit year does not say its
// century, so those times stay without a date.
std::optional<DateTime> first_step_midnight(std::int32_t julianday) {
  const std::int32_t year = julianday / 1000;
  const std::int32_t day_of_year = julianday - 1000 * year;
  if (year < 1000 || day_of_year < 1 || day_of_year > days_in_year(year)) {
    return std::nullopt;
  }
  return date_after_days(year, day_of_year - 1);
}

}  // namespace

void read_xp_input(const std::string& path, HydrographStore& store, std::string_view name,
                   MessageSink& messages, int threads) {
  messages.progress("...Reading XP Interface Hydrographs\n");
  XpSeriesRead read = read_xp_series(path, k_max_values, k_max_series, threads);
  if (read.capacity != XpCapacity::fits) {
    capacity_error(read.capacity, messages);
  }
  messages.progress("...Finished Extracting Data\n");
  if (read.series_count > k_max_series) {
    limit_exceeded(k_max_series, k_limits.series);
  }
  if (read.ntime < 1 && read.header.layout == XpFileLayout::none && starts_as_text(path)) {
    nothing_of_kind("XP interface file header", "text, not binary records, at its start");
  }
  if (read.ntime < 1) {
    input_error("\nERROR - Reading XP interface file.\n", name);
  }
  store.time_zero = first_step_midnight(read.first_julianday);
  store.read_times.resize(read.hours.size());
  for (std::size_t t = 0; t < read.hours.size(); ++t) {
    store.read_times[t] = read.hours[t] * 60.0f;
  }
  for (std::int32_t n = 0; n < read.series_count; ++n) {
    Series& series = start_series(store, node_id(read.header.node_name(n)), k_limits);
    // Each node's flows become the series' own or are released as they are
    // copied, so the data is held about once.
    std::vector<float>& flows = read.flows[static_cast<std::size_t>(n)];
    flows.resize(static_cast<std::size_t>(read.ntime));
    append_read_values(series, flows, k_limits);
    std::vector<float>().swap(flows);
    close_series(store, series);
  }
  enter_series_peaks(store, k_limits);
}

void read_xp(ReaderRun& run) {
  SilentSink silent;
  const std::string path(run.path);
  std::error_code unknown;
  const auto size = std::filesystem::file_size(path_of(path), unknown);
  const PartThreads threads(run, unknown ? 0 : static_cast<std::int64_t>(size));
  read_xp_input(path, run.store, run.path, run.messages != nullptr ? *run.messages : silent,
                threads.count());
}

}  // namespace flowpack
