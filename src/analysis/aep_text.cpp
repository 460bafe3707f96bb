#include "analysis/aep_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace flowpack {

std::string aep_text(double percent) {
  if (!std::isfinite(percent)) {
    return "?";
  }
  if (percent == 0.0) {
    return "0";
  }
  // Four significant figures: as many decimals as leave four digits from
  // the first one that is not zero. The probabilities a study names lie
  // between 100% and a few in a million, so the field stays short.
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(percent))));
  const int decimals = std::clamp(3 - magnitude, 0, 20);
  std::array<char, 400> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), percent,
                                    std::chars_format::fixed, decimals);
  if (error != std::errc{}) {
    return "?";
  }
  std::string text(buffer.data(), end);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') {
      text.pop_back();
    }
    if (text.back() == '.') {
      text.pop_back();
    }
  }
  return text;
}

}  // namespace flowpack
