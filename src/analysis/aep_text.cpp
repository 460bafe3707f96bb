#include "analysis/aep_text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace flowpack {

std::string aep_text(double percent) {
  if (!std::isfinite(percent) || percent == 0.0) {
    return percent == 0.0 ? std::string("0") : std::string("?");
  }
  // Decimals for 4 significant figures; an AEP is at most 100, so there is
  // never a figure to drop before the point.
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(percent))));
  const int decimals = magnitude >= 3 ? 0 : 3 - magnitude;
  std::array<char, 400> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), percent,
                                    std::chars_format::fixed, decimals);
  if (error != std::errc{}) {
    return "?";
  }
  std::string text(buffer.data(), end);
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
      text.pop_back();
    }
  }
  return text;
}

}  // namespace flowpack
