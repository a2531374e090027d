/*
 * Turns seconds, headings and counts into display or spoken text, clamping negative times to zero
 * and leaving plural forms to localizedN.
 */
#include "app/ui-kit/KitFormat.h"

#include <algorithm>
#include <cmath>

#include "app/i18n/Localized.h"

namespace quillory {

QString elapsedText(double seconds) {
  // NaN fails the comparison too and reads 0:00; 75.9 floors to 75, giving 1:15.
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
  const QString secondsText = localizedN("%n second", "%n seconds", rest);
  // Only zero minutes are dropped: 120 still reads "2 minutes, 0 seconds".
  if (minutes == 0) return secondsText;
  const QString minutesText = localizedN("%n minute", "%n minutes", minutes);
  return localizedQ("%1, %2").arg(minutesText, secondsText);
}

QString spokenSentences(const QString& heading, const QString& text) {
  // Besides adding no stray stop, this return keeps back() below from an empty string.
  if (heading.isEmpty() || text.isEmpty()) return heading + text;
  // The stops that end a sentence, in the scripts the interface is written in.
  static const QString enders = QStringLiteral(".!?\u2026:;\u3002\uff01\uff1f\u061f");
  const bool ended = enders.contains(heading.back());
  return heading + (ended ? QStringLiteral(" ") : QStringLiteral(". ")) + text;
}

QString KitFormat::count(const QString& singular, const QString& plural, int n) const {
  // The temporary UTF-8 arrays live until the call has returned, so both pointers stay valid
  // during it.
  return localizedN(singular.toUtf8().constData(), plural.toUtf8().constData(), n);
}

}  // namespace quillory
