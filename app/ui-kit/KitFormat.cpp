#include "app/ui-kit/KitFormat.h"

#include <algorithm>
#include <cmath>

#include "app/i18n/Localized.h"

namespace quillory {

QString elapsedText(double seconds) {
  const long long t = seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
  return QString::asprintf("%lld:%02lld", t / 60, t % 60);
}

QString meterTimeText(int seconds) {
  seconds = std::max(seconds, 0);
  return QString::asprintf("%02d:%02d", seconds / 60, seconds % 60);
}

QString spokenTime(int seconds) {
  seconds = std::max(seconds, 0);
  const int minutes = seconds / 60;
  const int rest = seconds % 60;
  const QString secondsText =
      rest == 1 ? localizedQ("1 second") : localizedQ("%1 seconds").arg(rest);
  if (minutes == 0) return secondsText;
  const QString minutesText = minutes == 1 ? localizedQ("1 minute") : localizedQ("%1 minutes").arg(minutes);
  return localizedQ("%1, %2").arg(minutesText, secondsText);
}

}  // namespace quillory
