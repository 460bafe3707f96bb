#pragma once
// A calendar date and time of day, as the files that state real dates give
// it; shared by the library's callers and the readers' calendar.

#include <cstdint>

namespace flowpack {

struct DateTime {
  std::int32_t year = 0;
  std::int32_t month = 0;  // 1 .. 12
  std::int32_t day = 0;    // 1 .. 31
  std::int32_t hour = 0;
  std::int32_t minute = 0;
  std::int32_t second = 0;
};

}  // namespace flowpack
