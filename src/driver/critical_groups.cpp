#include "driver/critical_groups.h"

#include "analysis/critical_duration.h"
#include "analysis/storm_duration.h"
#include "support/console.h"

namespace flowpack {

bool write_group_critical(const HydrographStore& store, std::vector<StormColumn> columns,
                          bool plain_number_is_minutes, const std::string& table_name,
                          std::string_view group) {
  std::vector<Storm> storms;
  bool usable = true;
  for (StormColumn& column : columns) {
    StormDuration duration = duration_in_name(column.name, plain_number_is_minutes);
    switch (duration.found) {
      case StormDuration::Found::none:
        console_write(
            "\nWARNING - No storm duration (such as 60m, 2h or 4p5h) in the name of "
            "storm: " +
            column.name + "\n");
        usable = false;
        break;
      case StormDuration::Found::several:
        console_write("\nWARNING - Two different storm durations (" +
                      minutes_text(duration.minutes) + " and " + minutes_text(duration.other) +
                      " min) in the name of storm: " + column.name + "\n");
        usable = false;
        break;
      case StormDuration::Found::one:
        storms.push_back(Storm{std::move(column.name), duration.minutes, std::move(column.peaks)});
        break;
    }
  }
  if (!usable) {
    console_write("\nWARNING - Critical duration table not written: " + table_name + "\n");
    return false;
  }
  write_critical_outputs(store, storms, table_name, group);
  return true;
}

}  // namespace flowpack
