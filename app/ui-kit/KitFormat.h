#pragma once
// The kit's formatted values, as the QML singleton "KitFormat": running times of a take, the
// spoken form of a meter's time, the glyphs of a shortcut and texts that name a count.
#include <QObject>
#include <QString>

namespace quillory {

// "%d:%02d" of the whole seconds (minutes unbounded: 75 minutes read 75:00).
QString elapsedText(double seconds);
// "%02d:%02d" of whole seconds (3725 reads 62:05).
QString meterTimeText(int seconds);
// The time spelt out in minutes and seconds, leading zero units dropped ("1 minute, 5 seconds").
QString spokenTime(int seconds);

class KitFormat final : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  Q_INVOKABLE QString elapsed(double seconds) const { return elapsedText(seconds); }
  Q_INVOKABLE QString meterTime(int seconds) const { return meterTimeText(seconds); }
  Q_INVOKABLE QString spoken(int seconds) const { return spokenTime(seconds); }
  // A text that names a count, in the plural form the count takes (`localizedN`): "%n notes".
  Q_INVOKABLE QString count(const QString& singular, const QString& plural, int n) const;
};

}  // namespace quillory
