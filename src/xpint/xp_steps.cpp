#include "xpint/xp_steps.h"

#include <cmath>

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
  for (std::size_t i = 0; i < nnode; ++i) {
    file.begin_record(2);
    if (flows != nullptr) {
      file.read_real(flows[i]);
    } else {
      file.skip_fields(1, width);
    }
    if (!file.end_record()) {
      return false;
    }
    for (std::size_t j = 0; j < npollut; ++j) {
      file.begin_record(2);
      file.skip_fields(1, width);
      if (!file.end_record()) {
        return false;
      }
    }
  }
  return true;
}

// The data pass: up to `nsteps` steps into the result. Only steps read
// completely are handed out; there are fewer than counted only when the
// file changed after the count.
// was readxpsteps
void read_xp_steps(XpFile& file, std::int32_t nsteps, XpSeriesRead& result) {
  XpHeader& header = result.header;
  read_xp_header(file, header);
  result.ntime = 0;
  if (header.nnode != result.series_count) {
    return;  // the file changed since it was counted
  }
  const auto nnode = static_cast<std::size_t>(header.nnode > 0 ? header.nnode : 0);
  std::vector<double> flowsd(nnode, 0.0);
  result.hours.reserve(static_cast<std::size_t>(nsteps));
  result.flows.assign(nnode, {});
  for (auto& flows : result.flows) {
    flows.reserve(static_cast<std::size_t>(nsteps));
  }
  bool raftsswitch = false;
  XpStep step;
  std::int64_t first_day = 0;
  for (std::int32_t t = 0; t < nsteps; ++t) {
    StepLayout form = xp_step_layout(header, raftsswitch);
    bool read = read_step(file, header, form, step, flowsd.data());
    if (form == StepLayout::whole_step && turns_to_per_value(step.julianday)) {
      raftsswitch = true;
    }
    if (!read) {
      break;
    }
    if (t == 0) {
      first_day = xp_day_number(step.julianday);
    }
    // Seconds from midnight of the first step's day: whole days as an
    // integer, the sum in double precision, kept as a 4-byte real.
    std::int64_t day_seconds = 86400 * (xp_day_number(step.julianday) - first_day);
    float seconds = narrow(step.timesec + static_cast<double>(day_seconds));
    result.hours.push_back(seconds / 3600.0f);
    for (std::size_t i = 0; i < nnode; ++i) {
      result.flows[i].push_back(narrow(flowsd[i]));
    }
  }
  result.ntime = static_cast<std::int32_t>(result.hours.size());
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

std::int32_t count_xp_steps(XpFile& file, XpHeader& header, std::int32_t limit) {
  read_xp_header(file, header);
  bool raftsswitch = false;
  XpStep step;
  XpStep previous;
  std::int64_t nsteps = 0;
  while (nsteps <= limit) {
    StepLayout form = xp_step_layout(header, raftsswitch);
    bool read = read_step(file, header, form, step, nullptr);
    if (form == StepLayout::whole_step && turns_to_per_value(step.julianday)) {
      raftsswitch = true;
    }
    if (!read) {
      break;
    }
    if (nsteps > 0) {
      float gap =
          xp_seconds_between(previous.julianday, previous.timesec, step.julianday, step.timesec);
      // Counting ends at the first step this far away (or not a number).
      if (!(std::fabs(gap) < 1.0e7f)) {
        break;
      }
    }
    previous = step;
    ++nsteps;
  }
  return static_cast<std::int32_t>(nsteps);
}

XpSeriesRead read_xp_series(const std::string& path, std::int32_t maxtimes, std::int32_t maxnames) {
  XpSeriesRead result;
  XpFile file;
  if (!file.open(path) || detect_xp_layout(file, result.header) == XpFileLayout::none) {
    return result;
  }
  std::int32_t nsteps = count_xp_steps(file, result.header, maxtimes);
  result.ntime = nsteps;
  result.series_count = result.header.nnode;
  if (result.header.nnode == 0) {
    return result;
  }
  if (nsteps > maxtimes || result.header.nnode > maxnames) {
    result.capacity = nsteps > maxtimes ? XpCapacity::too_many_steps : XpCapacity::too_many_nodes;
    result.ntime = 0;
    return result;
  }
  read_xp_steps(file, nsteps, result);
  return result;
}

}  // namespace flowpack
