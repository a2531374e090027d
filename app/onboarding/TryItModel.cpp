/*
 * Turns the dictation's status signals into what the try-it step shows. Both signals end in
 * changed(), but a phase change goes through phaseChanged() first, so the transcript is up to date
 * before the properties are read again. Button title and symbol are worked out from the current
 * phase at every read, so they hold no state that could go stale.
 */
#include "app/onboarding/TryItModel.h"

#include "app/i18n/Localized.h"
#include "app/notes-model/HistoryStore.h"
#include "app/ui-kit/DictationStatus.h"

namespace quillory {

// Starting from the current phase keeps a success that was already standing from being taken for a
// new one.
TryItModel::TryItModel(DictationStatus& dictation, HistoryStore& history, SettingsModel& settings,
                       audio::AudioInput* input, Clock& clock, const ProgramNotices* notices, QObject* parent)
    : QObject(parent),
      dictation_(dictation),
      history_(history),
      lastPhase_(dictation.phase()),
      checklist_(dictation, history, settings, input, clock, notices) {
  connect(&dictation_, &DictationStatus::phaseChanged, this, &TryItModel::phaseChanged);
  connect(&dictation_, &DictationStatus::changed, this, &TryItModel::changed);
}

QObject* TryItModel::dictationObject() const { return &dictation_; }

QString TryItModel::phase() const { return dictation_.phase(); }

void TryItModel::phaseChanged() {
  const QString phase = dictation_.phase();
  if (phase == lastPhase_) return;
  lastPhase_ = phase;
  // Success carries no text: the take's text is the newest note's.
  if (phase == QLatin1String("success")) {
    // Relies on the history listing the newest note first and holding it before success is
    // announced. An empty history clears the previous take's text.
    const auto items = history_.items();
    if (items.begin() == items.end()) {
      lastTranscript_.reset();
    } else {
      lastTranscript_ = QString::fromStdString(items.begin()->text);
    }
  }
  emit changed();
}

QString TryItModel::buttonTitle() const {
  const QString now = phase();
  if (now == QLatin1String("recording")) return localizedQ("Stop & transcribe");
  if (now == QLatin1String("transcribing")) return localizedQ("Working…");
  return localizedQ("Try dictating");
}

QString TryItModel::buttonSymbol() const {
  const QString now = phase();
  if (now == QLatin1String("recording")) return QStringLiteral("stop.fill");
  if (now == QLatin1String("transcribing")) return QStringLiteral("waveform");
  return QStringLiteral("mic.fill");
}

QString TryItModel::transcribingText() const {
  const QString live = dictation_.liveText();
  return live.isEmpty() ? localizedQ("Turning your words into text…") : live;
}

void TryItModel::toggle() {
  // Checked here too, since an invokable method can be called whatever state the button is in.
  if (!buttonEnabled()) return;
  dictation_.toggleDictation();
}

}  // namespace quillory
