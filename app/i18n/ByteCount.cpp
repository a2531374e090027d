/*
 * Formats a byte count with the largest fitting decimal unit, up to TB. Each limit lies where
 * rounding would reach 1000 of the smaller unit: 999499 bytes give "999 KB" and 999500 give "1.0
 * MB".
 */
#include "app/i18n/ByteCount.h"

#include <cmath>
#include <cstdio>

#include "app/i18n/Localized.h"

namespace quillory {

std::string byteCountText(std::int64_t bytes, bool megabytesAndUp) {
  auto format = [](double value, int digits, const char* unit) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f %s", digits, value, unit);
    return std::string(text);
  };
  if (bytes <= 0) return megabytesAndUp ? localized("0 MB") : localized("0 KB");
  double value = double(bytes);
  if (!megabytesAndUp) {
    if (bytes < 1000) return localizedN("%n byte", "%n bytes", static_cast<int>(bytes)).toStdString();
    // Rounded first so that halves go up: 2500 bytes give "3 KB".
    if (value < 999'500) return format(std::round(value / 1e3), 0, "KB");
  }
  if (value < 999'950'000) return format(value / 1e6, 1, "MB");
  if (value < 999'995'000'000) return format(value / 1e9, 2, "GB");
  return format(value / 1e12, 2, "TB");
}

}  // namespace quillory
