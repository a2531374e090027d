#pragma once
// The "Practice round" card of the try-it step: three checks (four with the palette shortcut)
// that tick themselves off while the user practises. The microphone hears the user, speech
// becomes text, the text lands in another application, and a dictated text is rewritten in the
// command bar. Everything is decided from the dictation's published status, the notes and the
// shortcuts, and from what the card records itself while it lives; nothing is stored, so each
// visit of the step starts afresh. Main thread.
#include <QObject>
#include <QVariantList>
#include <optional>
#include <unordered_set>

#include "app/notes-model/Transcript.h"
#include "platform/clock/Clock.h"
#include "platform/json/Uuid.h"

namespace quillory {

namespace audio {
class AudioInput;
}  // namespace audio

class DictationStatus;
class HistoryStore;
class ProgramNotices;
class SettingsModel;

class PracticeChecklist final : public QObject {
  Q_OBJECT
  // One map per check, in order: "title", "state" ("pending", "done", "warning"), "detail".
  Q_PROPERTY(QVariantList checks READ checks NOTIFY changed)

 public:
  enum class CheckState { pending, done, warning };
  struct Check {
    QString title;
    CheckState state = CheckState::pending;
    QString detail;
  };

  // Remembers the notes that exist now: only notes added later count as practice. `input` names
  // the default microphone; null gives the generic text. `notices` say where the shortcuts do not
  // work on this desktop, so that the checks name what does (null: the shortcuts work).
  PracticeChecklist(DictationStatus& dictation, HistoryStore& history, SettingsModel& settings,
                    audio::AudioInput* input, Clock& clock, const ProgramNotices* notices = nullptr,
                    QObject* parent = nullptr);

  std::vector<Check> checkList() const;
  QVariantList checks() const;

  // The newest practice dictation's delivery, and whether the command bar delivered a rewrite.
  std::optional<Transcript::Delivery> practiceDelivery() const;
  bool rewroteInCommandBar() const;
  QString microphoneDetail() const { return microphoneDetail_; }

 signals:
  void changed();

 private:
  void phaseChanged();
  void levelChanged();
  QString latencyDetail() const;
  QString deliveryDetail(const std::optional<Transcript::Delivery>& delivery) const;
  QString readMicrophoneDetail() const;

  DictationStatus& dictation_;
  HistoryStore& history_;
  SettingsModel& settings_;
  audio::AudioInput* input_;
  Clock& clock_;
  const ProgramNotices* notices_;
  QString lastPhase_;
  int lastFailures_ = 0;
  float peak_ = 0;
  bool heardTake_ = false;
  std::optional<SteadyTime> transcribingSince_;
  std::optional<double> latency_;
  std::unordered_set<Uuid> knownNotes_;
  // Why the last take could not start recording, until the next one records.
  std::optional<QString> captureFailure_;
  QString microphoneDetail_;
};

}  // namespace quillory
