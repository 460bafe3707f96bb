#include "readers/binary/xp_steps.h"

#include <algorithm>
#include <cmath>

#include "support/ordered_work.h"
#include "support/text.h"

namespace flowpack {

namespace {

struct XpStep {
  std::int32_t julianday = 0;
  double timesec = 0.0;
  double deltasec = 0.0;
};

bool turns_to_per_value(std::int32_t julianday) {
  return julianday >= 100000000 || julianday <= -100000000;
}

// One step in the given form. `flows` receives the node flows, or is null to
// pass them over. Pollutant values are only passed over: nothing hands them
// out, and with many pollutants they would take most of the memory.
bool read_step(XpFile& file, const XpHeader& header, StepLayout form, XpStep& step, double* flows) {
  const auto nnode = static_cast<std::size_t>(header.nnode > 0 ? header.nnode : 0);
  const std::size_t width = file.doubles() ? 8 : 4;
  file.begin_record(2);
  file.read_int(step.julianday);
  file.read_real(step.timesec);
  if (form == StepLayout::whole_step) {
    if (file.layout() == XpFileLayout::stream_marked) {
      file.read_real4(step.deltasec);
    } else {
      file.read_real8(step.deltasec);
    }
    if (flows != nullptr) {
      file.read_reals(flows, nnode);
    } else {
      file.skip_fields(nnode, width);
    }
    return file.end_record();
  }
  file.read_real(step.deltasec);
  if (!file.end_record()) {
    return false;
  }
  const auto npollut = static_cast<std::size_t>(header.npollut > 0 ? header.npollut : 0);
  return file.read_value_records(flows, nnode, npollut);
}

// Room for the flows of the steps still to come, judged from the bytes left
// in the file and the size of the steps read so far, so that a file of
// steps of one size is stored without any slack; never beyond `most`.
std::size_t steps_expected(const XpFile& file, std::uint64_t first_step, std::size_t read,
                           std::size_t most) {
  const std::uint64_t step_bytes = (file.position() - first_step) / read;
  const std::uint64_t more = step_bytes > 0 ? (file.size() - file.position()) / step_bytes : 0;
  const std::uint64_t at_least = read + read / 2 + 1;
  return static_cast<std::size_t>(std::min<std::uint64_t>(most, std::max(at_least, read + more)));
}

// The flows of the last few steps are gathered a step to a row and handed
// to the series a few steps at once, so that each series is written a run
// of values at a time rather than one value per step.
constexpr std::size_t k_tile_steps = 16;

void to_series(const std::vector<float>& tile, std::size_t& in_tile, std::size_t room,
               std::vector<std::vector<float>>& flows) {
  const std::size_t nnode = flows.size();
  for (std::size_t i = 0; i < nnode; ++i) {
    std::vector<float>& series = flows[i];
    if (series.capacity() < room) {
      series.reserve(room);
    }
    float column[k_tile_steps];
    for (std::size_t k = 0; k < in_tile; ++k) {
      column[k] = tile[k * nnode + i];
    }
    series.insert(series.end(), column, column + in_tile);
  }
  in_tile = 0;
}

// Time of a step in hours from midnight of the first step's day.
float step_hours(const XpStep& step, std::int64_t first_day) {
  // Whole days as an integer, the sum in double precision, kept as a 4-byte real.
  std::int64_t day_seconds = 86400 * (xp_day_number(step.julianday) - first_day);
  return narrow(step.timesec + static_cast<double>(day_seconds)) / 3600.0f;
}

// The steps handed out: each one's time in hours from midnight of the first
// step's day, and its flows by way of the tile. Room for the steps still to
// come is judged again whenever it runs out.
struct KeptSteps {
  XpSeriesRead& result;
  const XpFile& file;
  std::uint64_t first_step;
  std::size_t most;
  std::size_t nnode;
  std::vector<float> tile;
  std::size_t in_tile = 0;
  std::size_t room = 0;

  void keep(std::size_t t, const XpStep& step, std::int64_t first_day, const double* flows) {
    if (t == room) {
      room = steps_expected(file, first_step, t + 1, most);
      result.hours.reserve(room);
    }
    result.hours.push_back(step_hours(step, first_day));
    float* row = tile.data() + in_tile * nnode;
    for (std::size_t i = 0; i < nnode; ++i) {
      row[i] = narrow(flows[i]);
    }
    if (++in_tile == k_tile_steps) {
      to_series(tile, in_tile, room, result.flows);
    }
  }
  void finish() { to_series(tile, in_tile, room, result.flows); }
};

// A file is read in ranges of steps on several threads from this size on.
constexpr std::uint64_t k_smallest_file_in_ranges = 8 << 20;

// A step read ahead of its turn by a worker, and whether it was read whole
// in exactly the bytes of the first step.
struct StepAhead {
  XpStep step;
  bool read = false;
};

// Where the steps after the first lie in a file whose steps all take the
// bytes of its first, and what is known of the first.
struct StepGrid {
  const std::string& path;
  XpFileLayout layout;
  const XpHeader& header;
  StepLayout form;
  std::uint64_t first_step;  // where the first step begins
  std::uint64_t step_bytes;
  std::int64_t first_day;
};

// A worker's range of steps [first, end): each read from its own place in
// the file, its time and flows put straight into their slots, a tile of
// steps at a time. A step that is not read whole ends the range.
void read_step_range(const StepGrid& grid, std::size_t first, std::size_t end,
                     std::vector<StepAhead>& steps, XpSeriesRead& result) {
  XpFile file;
  if (!file.open(grid.path)) {
    return;
  }
  file.start(grid.layout);
  file.seek(grid.first_step + first * grid.step_bytes);
  const std::size_t nnode = result.flows.size();
  std::vector<double> flows(nnode);
  std::vector<float> tile(nnode * k_tile_steps);
  std::size_t tile_first = first;
  // The tile's steps up to `end_of_tile` into their slots.
  auto hand_on = [&](std::size_t end_of_tile) {
    for (std::size_t i = 0; i < nnode; ++i) {
      float* slots = result.flows[i].data() + tile_first;
      for (std::size_t k = 0; k < end_of_tile - tile_first; ++k) {
        slots[k] = tile[k * nnode + i];
      }
    }
    tile_first = end_of_tile;
  };
  std::size_t t = first;
  for (; t < end; ++t) {
    const std::uint64_t before = file.position();
    StepAhead& ahead = steps[t];
    ahead.read = read_step(file, grid.header, grid.form, ahead.step, flows.data()) &&
                 file.position() - before == grid.step_bytes;
    if (!ahead.read) {
      break;
    }
    result.hours[t] = step_hours(ahead.step, grid.first_day);
    float* row = tile.data() + (t - tile_first) * nnode;
    for (std::size_t i = 0; i < nnode; ++i) {
      row[i] = narrow(flows[i]);
    }
    if (t + 1 - tile_first == k_tile_steps) {
      hand_on(t + 1);
    }
  }
  hand_on(t);
}

// Reads steps 1 .. count - 1 of the grid on `threads` threads, the first
// step (`first`) being read and kept already, and keeps them in order up to
// the first that is not read whole or lies as far from the step before as
// ends a reading in one pass. Returns the steps kept, the first included;
// `last` is then the last of them.
std::size_t read_steps_in_ranges(const StepGrid& grid, std::size_t count, const XpStep& first,
                                 int threads, XpSeriesRead& result, XpStep& last) {
  for (std::vector<float>& series : result.flows) {
    series.resize(count);
  }
  result.hours.resize(count);
  std::vector<StepAhead> steps(count);
  const std::size_t per_range =
      std::max<std::size_t>(k_tile_steps, count / (8 * static_cast<std::size_t>(threads)) + 1);
  const std::size_t ranges = (count - 1 + per_range - 1) / per_range;
  {
    OrderedWork pool(threads, [&](std::size_t r) {
      read_step_range(grid, 1 + r * per_range, std::min(count, 1 + (r + 1) * per_range), steps,
                      result);
    });
    for (std::size_t r = 0; r < ranges; ++r) {
      pool.start(r);
    }
    for (std::size_t r = 0; r < ranges; ++r) {
      pool.wait_for(r);
    }
  }
  last = first;
  std::size_t kept = 1;
  for (; kept < count && steps[kept].read; ++kept) {
    const XpStep& step = steps[kept].step;
    const float gap = xp_seconds_between(last.julianday, last.timesec, step.julianday, step.timesec);
    if (!(std::fabs(gap) < 1.0e7f)) {
      break;
    }
    last = step;
  }
  for (std::vector<float>& series : result.flows) {
    series.resize(kept);
  }
  result.hours.resize(kept);
  return kept;
}

// Once the first step is read and kept: where the file is large, not a
// "rafts" file (whose form of step changes), and every step would take the
// bytes of the first, the steps after it read in ranges on `threads`
// threads. Returns the steps kept, the first included, with `file` after
// the last of them and `previous` that step; 1 where the file is read on in
// one pass.
std::int64_t read_on_in_ranges(XpFile& file, KeptSteps& kept, const std::string& path,
                               StepLayout form, std::int64_t first_day, std::int32_t maxtimes,
                               int threads, XpStep& previous) {
  const XpHeader& header = kept.result.header;
  if (threads < 2 || file.size() < k_smallest_file_in_ranges || xp_source_is_rafts(header)) {
    return 1;
  }
  const std::uint64_t step_bytes = file.position() - kept.first_step;
  const std::uint64_t count = (file.size() - kept.first_step) / step_bytes;
  if (count < 3 || count > static_cast<std::uint64_t>(maxtimes)) {
    return 1;
  }
  kept.finish();
  const StepGrid grid{path, file.layout(), header, form, kept.first_step, step_bytes, first_day};
  const XpStep first = previous;
  const std::size_t taken = read_steps_in_ranges(grid, static_cast<std::size_t>(count), first,
                                                 threads, kept.result, previous);
  file.seek(kept.first_step + taken * step_bytes);
  return static_cast<std::int64_t>(taken);
}

}  // namespace

StepLayout xp_step_layout(const XpHeader& header, bool raftsswitch) {
  if (header.layoutvalue > 0.0 || (xp_source_is_rafts(header) && !raftsswitch)) {
    return StepLayout::whole_step;
  }
  return StepLayout::per_value;
}

bool xp_is_leap_year(std::int32_t year) {
  return is_leap_year(year);
}

std::int64_t xp_day_number(std::int32_t julianday) {
  std::int32_t year = julianday / 1000;
  std::int64_t day = julianday - 1000 * static_cast<std::int64_t>(year);
  return day + (year > 1 ? days_between_years(1, year) : 0);
}

float xp_seconds_between(std::int32_t julianday1, double seconds1, std::int32_t julianday2,
                         double seconds2) {
  std::int32_t y1 = julianday1 / 1000;
  std::int32_t y2 = julianday2 / 1000;
  std::int64_t d1 = julianday1 - 1000 * static_cast<std::int64_t>(y1);
  std::int64_t d2 = julianday2 - 1000 * static_cast<std::int64_t>(y2);
  std::int64_t days = days_between_years(y1, y2) + d2 - d1;
  return (narrow(seconds2) - narrow(seconds1)) + 86400.0f * static_cast<float>(days);
}

XpSeriesRead read_xp_series(const std::string& path, std::int32_t maxtimes, std::int32_t maxnames,
                            int threads) {
  XpSeriesRead result;
  XpFile file;
  if (!file.open(path) || detect_xp_layout(file, result.header) == XpFileLayout::none) {
    return result;
  }
  XpHeader& header = result.header;
  read_xp_header(file, header);
  result.series_count = header.nnode;
  const auto nnode = static_cast<std::size_t>(header.nnode > 0 ? header.nnode : 0);
  // Flows are kept only while they can be handed out; otherwise the steps
  // are just counted.
  const bool keep = nnode > 0 && header.nnode <= maxnames;
  std::vector<double> flowsd(keep ? nnode : 0, 0.0);
  if (keep) {
    result.flows.assign(nnode, {});
  }
  KeptSteps kept{result,          file,
                 file.position(), static_cast<std::size_t>(std::max(maxtimes, 0)),
                 nnode,           std::vector<float>(keep ? nnode * k_tile_steps : 0)};
  bool raftsswitch = false;
  XpStep step;
  XpStep previous;
  std::int64_t first_day = 0;
  std::int64_t nsteps = 0;
  // Reading ends at the first step that cannot be read completely, at the
  // first one far away from the step before it, and once it passes the
  // limit.
  while (nsteps <= maxtimes) {
    const bool store = keep && nsteps < maxtimes;
    StepLayout form = xp_step_layout(header, raftsswitch);
    bool read = read_step(file, header, form, step, store ? flowsd.data() : nullptr);
    if (form == StepLayout::whole_step && turns_to_per_value(step.julianday)) {
      raftsswitch = true;
    }
    if (!read) {
      break;
    }
    if (nsteps > 0) {
      float gap =
          xp_seconds_between(previous.julianday, previous.timesec, step.julianday, step.timesec);
      // The steps end at the first one this far away (or not a number).
      if (!(std::fabs(gap) < 1.0e7f)) {
        break;
      }
    } else {
      first_day = xp_day_number(step.julianday);
      result.first_julianday = step.julianday;
    }
    previous = step;
    if (store) {
      kept.keep(static_cast<std::size_t>(nsteps), step, first_day, flowsd.data());
    }
    ++nsteps;
    if (nsteps == 1 && store) {
      nsteps = read_on_in_ranges(file, kept, path, form, first_day, maxtimes, threads, previous);
    }
  }
  kept.finish();
  result.ntime = static_cast<std::int32_t>(nsteps);
  if (nnode > 0 && (nsteps > maxtimes || header.nnode > maxnames)) {
    result.capacity = nsteps > maxtimes ? XpCapacity::too_many_steps : XpCapacity::too_many_nodes;
    result.ntime = 0;
    std::vector<float>().swap(result.hours);
    std::vector<std::vector<float>>().swap(result.flows);
  }
  return result;
}

}  // namespace flowpack
