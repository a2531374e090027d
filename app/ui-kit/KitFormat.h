#pragma once
// The kit's formatted values, as the QML singleton "KitFormat": running times of a take, the
// spoken form of a meter's time, a heading read with its text, the glyphs of a shortcut and texts
// that name a count.
#include <QObject>
#include <QString>

namespace quillory {

// "%d:%02d" of the whole seconds (minutes unbounded: 75 minutes read 75:00).
QString elapsedText(double seconds);
// "%02d:%02d" of whole seconds (3725 reads 62:05).
QString meterTimeText(int seconds);
// The time spelt out in minutes and seconds, leading zero units dropped ("1 minute, 5 seconds").
QString spokenTime(int seconds);
// A heading and the text under it read as sentences: "Microphone access. Dictation needs…", but
// "How should it transcribe? Cloud…" where the heading ends a sentence itself.
QString spokenSentences(const QString& heading, const QString& text);

class KitFormat final : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  Q_INVOKABLE QString elapsed(double seconds) const { return elapsedText(seconds); }
  Q_INVOKABLE QString meterTime(int seconds) const { return meterTimeText(seconds); }
  Q_INVOKABLE QString spoken(int seconds) const { return spokenTime(seconds); }
  Q_INVOKABLE QString sentences(const QString& heading, const QString& text) const {
    return spokenSentences(heading, text);
  }
  // A text that names a count, in the plural form the count takes (`localizedN`): "%n notes".
  Q_INVOKABLE QString count(const QString& singular, const QString& plural, int n) const;
};

}  // namespace quillory
