#include "platform/x11/x11_display_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/platform.h"

namespace prank {

namespace {

// The density a desktop's font settings are written for when they say nothing else.
constexpr double kUsualDpi = 96.0;

// Resource values may carry blanks around them.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

int ScaleFromCount(std::string_view count) {
  count = Trimmed(count);
  int scale = 0;
  const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), scale);
  if (error != std::errc{} || end != count.data() + count.size()) return 1;
  return std::max(scale, 1);
}

int ScaleFromFontDpi(std::string_view dpi) {
  dpi = Trimmed(dpi);
  double value = 0;
  const auto [end, error] = std::from_chars(dpi.data(), dpi.data() + dpi.size(), value);
  if (error != std::errc{} || end != dpi.data() + dpi.size() || !std::isfinite(value)) return 1;
  // Bounded before rounding: a long cannot hold every double.
  constexpr double kFarBeyondAnyMonitor = 1000.0;
  return std::max(
      1, static_cast<int>(std::lround(std::clamp(value / kUsualDpi, 0.0, kFarBeyondAnyMonitor))));
}

int FitScaleToMonitor(int wanted, int monitorWidth, int monitorHeight) {
  const int fits =
      std::min(monitorWidth / kSmallestScreenWidth, monitorHeight / kSmallestScreenHeight);
  return std::clamp(wanted, 1, std::max(fits, 1));
}

}  // namespace prank
