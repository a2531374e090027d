/*
 * Turns the dictation's phases, its recorder level and the stored notes into the rows of a
 * practice card. Phase and level signals update what only the card knows: the loudest level, the
 * time transcription took, and why a take could not record. Notes, settings and notices are not
 * copied; their signals just emit changed, and checkList() works the rows out again from the
 * current values on each call. The ids of the notes present at construction are set aside first,
 * so old notes tick nothing off.
 */
#include "app/onboarding/PracticeChecklist.h"

#include <QVariantMap>
#include <utility>

#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"
#include "app/notes-model/HistoryStore.h"
#include "app/onboarding/ShortcutHint.h"
#include "app/shell/ApplicationKeys.h"
#include "app/shell/ProgramNotices.h"
#include "app/ui-kit/DictationStatus.h"
#include "platform/audio/AudioInput.h"

namespace quillory {

namespace {

// Strictly above: a peak of exactly this much still reads as too quiet.
constexpr float kHeardLevel = 0.15f;

// Without a default case a compiler that checks switches can point out a state added later;
// pending shares the final return.
QString stateName(PracticeChecklist::CheckState state) {
  switch (state) {
    case PracticeChecklist::CheckState::done: return QStringLiteral("done");
    case PracticeChecklist::CheckState::warning: return QStringLiteral("warning");
    case PracticeChecklist::CheckState::pending: break;
  }
  return QStringLiteral("pending");
}

}  // namespace

// The last phase and failure count start from the dictation's current values, so only what happens
// from now on counts. A card made while a take is transcribing never saw that start, so the
// success that follows sets no latency. The objects passed in are borrowed and must outlive the
// card's use of them.
PracticeChecklist::PracticeChecklist(DictationStatus& dictation, HistoryStore& history, SettingsModel& settings,
                                     audio::AudioInput* input, Clock& clock, const ProgramNotices* notices,
                                     QObject* parent)
    : QObject(parent),
      dictation_(dictation),
      history_(history),
      settings_(settings),
      input_(input),
      clock_(clock),
      notices_(notices),
      lastPhase_(dictation.phase()),
      lastFailures_(dictation.failureCount()) {
  for (const Transcript& note : history_.items()) knownNotes_.insert(note.id);
  // Kept as text because reading it asks the audio input; later reads happen on phase changes, not
  // each time the rows are built.
  microphoneDetail_ = readMicrophoneDetail();
  connect(&dictation_, &DictationStatus::phaseChanged, this, &PracticeChecklist::phaseChanged);
  connect(&dictation_, &DictationStatus::recorderChanged, this, &PracticeChecklist::levelChanged);
  connect(&history_, &HistoryStore::itemsChanged, this, &PracticeChecklist::changed);
  connect(&settings_, &SettingsModel::shortcutChanged, this, &PracticeChecklist::changed);
  connect(&settings_, &SettingsModel::paletteShortcutChanged, this, &PracticeChecklist::changed);
  connect(&settings_, &SettingsModel::paletteShortcutEnabledChanged, this, &PracticeChecklist::changed);
  connect(&settings_, &SettingsModel::uiLanguageChanged, this, &PracticeChecklist::changed);
  if (notices_) connect(notices_, &ProgramNotices::changed, this, &PracticeChecklist::changed);
}

void PracticeChecklist::phaseChanged() {
  const QString phase = dictation_.phase();
  // A failure straight after another (a take that could not start) is a new failure all the same.
  const int failures = dictation_.failureCount();
  // Both must be unchanged to skip: "failure" with count 2 followed by "failure" with count 3 goes
  // on, though the phase name is the same.
  if (phase == lastPhase_ && failures == lastFailures_) return;
  lastFailures_ = failures;
  // The phase being left decides below whether a failure came before or after recording, so it is
  // saved as the new one is stored.
  const QString before = std::exchange(lastPhase_, phase);
  if (phase == QLatin1String("failure") && before != QLatin1String("recording") &&
      before != QLatin1String("transcribing")) {
    // The take failed before it recorded anything (no microphone, a sound server that refused):
    // whatever an earlier take showed, the microphone does not hear the user now, and the device
    // named before may be gone.
    captureFailure_ = dictation_.failureMessage();
    microphoneDetail_ = readMicrophoneDetail();
  } else if (phase == QLatin1String("recording")) {
    // Each recording is judged by itself: an earlier loud take must not tick a silent one. The
    // measured latency stays until a later success replaces it.
    captureFailure_.reset();
    peak_ = 0;
    // The default microphone may have changed since the card came on screen.
    microphoneDetail_ = readMicrophoneDetail();
  } else if (phase == QLatin1String("transcribing")) {
    // Set here rather than on success, so the microphone is judged even when turning the speech
    // into text fails.
    heardTake_ = true;
    transcribingSince_ = clock_.now();
  } else if (phase == QLatin1String("success")) {
    // A success with no transcribing phase seen before it leaves the latency as it was. After a
    // failed take the old start stays, and the next transcribing phase overwrites it.
    if (transcribingSince_) latency_ = clock_.secondsSince(*transcribingSince_);
    transcribingSince_.reset();
  }
  emit changed();
}

void PracticeChecklist::levelChanged() {
  // Only a running take counts; a paused one reports silence anyway.
  if (dictation_.phase() != QLatin1String("recording")) return;
  // Narrowed to the type of kHeardLevel, so a level of 0.15 equals the limit exactly instead of
  // landing a rounding step beside it. No signal goes out for a new peak; it shows when the rows
  // are next read.
  const auto level = static_cast<float>(dictation_.level());
  if (level <= peak_) return;
  peak_ = level;
}

// Takes the first match, so it relies on items() listing the newest note first. Notes without a
// delivery are passed over, and a duration of 0 marks a command bar rewrite, which is not a
// dictation that landed.
std::optional<Transcript::Delivery> PracticeChecklist::practiceDelivery() const {
  for (const Transcript& note : history_.items()) {
    if (knownNotes_.contains(note.id) || note.duration <= 0 || !note.delivery) continue;
    return note.delivery;
  }
  return std::nullopt;
}

bool PracticeChecklist::rewroteInCommandBar() const {
  for (const Transcript& note : history_.items()) {
    if (knownNotes_.contains(note.id)) continue;
    // Any delivery result counts, a merely copied one too: the check is about the rewrite, not
    // about where it went.
    if (note.duration == 0 && note.delivery) return true;
  }
  return false;
}

// No input, no default device, a device that cannot be looked up, an empty name and an audio error
// all end in the same generic text.
QString PracticeChecklist::readMicrophoneDetail() const {
  if (input_ != nullptr) {
    try {
      if (const auto id = input_->defaultInputDevice()) {
        if (const auto device = input_->device(*id); device && !device->name.empty()) {
          const QString name = QString::fromStdString(device->name);
          if (device->transport == audio::Transport::Bluetooth) {
            return localizedQ("%1 — Bluetooth adds delay; the built-in mic is usually more accurate").arg(name);
          }
          return name;
        }
      }
    } catch (const audio::AudioDeviceError&) {
      // The sound server did not answer: the generic text below.
    }
  }
  return localizedQ("Using the default microphone");
}

// One decimal, rounded, with the interface language's decimal sign: 1.26 gives "1.3" in English.
// checkList() calls this only once a latency is known.
QString PracticeChecklist::latencyDetail() const {
  const QString seconds = settings_.interfaceLocale().toString(latency_.value_or(0), 'f', 1);
  return localizedQ("Text %1 s after you stopped").arg(seconds);
}

QString PracticeChecklist::deliveryDetail(const std::optional<Transcript::Delivery>& delivery) const {
  if (!delivery) {
    // Asked anew on each call, so the text moves between key and command as the notices change.
    const ShortcutHint record = recordShortcutHint(settings_, notices_);
    if (record.isCommand()) {
      return localizedQ("Click into a text field in another app — a text editor, your chat, your mail — and run "
                        "“%1” to dictate there.")
          .arg(record.keys);
    }
    return localizedQ("Click into a text field in another app — a text editor, your chat, your mail — and press "
                      "%1 to dictate there.")
        .arg(record.keys);
  }
  const QString app = QString::fromStdString(delivery->appName);
  switch (delivery->result) {
    case Transcript::Delivery::Result::checked: return localizedQ("Arrived in %1, checked").arg(app);
    case Transcript::Delivery::Result::pasted:
      return localizedQ("Pasted into %1 (it can't be read back to check)").arg(app);
    case Transcript::Delivery::Result::copied: {
      // Left on the clipboard, never sent: pasting is off, the palette holds it until a pick, or
      // the paste could not be made (no accessibility bus, the application not brought back, a
      // field text must not go into).
      if (settings_.values().paletteTiming == PaletteTiming::askFirst && settings_.values().autoPaste) {
        return localizedQ("Held for the action palette: Quillory pastes it into %1 once you pick a rewrite or "
                          "close the palette")
            .arg(app);
      }
      // The paste key depends on the application: a terminal may need Ctrl+Shift+V where others
      // take Ctrl+V.
      const QString key = QString::fromStdString(ApplicationKeys::of(delivery->bundleID).paste.name());
      // Also reached with askFirst on, since the palette text above needs automatic pasting as
      // well.
      if (!settings_.values().autoPaste) {
        return localizedQ("Paste automatically is off: Quillory left the text on the clipboard, so you paste it "
                          "yourself with %1")
            .arg(key);
      }
      // Both values go in with one arg call, so a "%2" inside an application's name is not taken
      // for the key's place.
      return localizedQ("Not pasted into %1: Quillory left the text on the clipboard, so you paste it yourself "
                        "with %2")
          .arg(app, key);
    }
    case Transcript::Delivery::Result::dropped:
      return localizedQ("%1 ignored the paste; the text is on the clipboard").arg(app);
  }
  return {};
}

// The order is fixed, as callers pick rows by index; the optional palette row comes last so that
// the others never shift.
std::vector<PracticeChecklist::Check> PracticeChecklist::checkList() const {
  std::vector<Check> list;
  Check heard{localizedQ("The microphone hears you"), CheckState::pending, microphoneDetail_};
  if (heardTake_) heard.state = peak_ > kHeardLevel ? CheckState::done : CheckState::warning;
  // Overrides a tick from an earlier take: a peak of 0.5 still in peak_ says nothing about a
  // microphone that has just failed.
  if (captureFailure_) {
    heard.state = CheckState::warning;
    heard.detail = localizedQ("Nothing was recorded: %1").arg(*captureFailure_);
  } else if (heard.state == CheckState::warning) {
    heard.detail = localizedQ("That was very quiet — move closer, or pick another microphone in Settings.");
  }
  list.push_back(heard);

  if (latency_) {
    list.push_back({localizedQ("Speech becomes text"), CheckState::done, latencyDetail()});
  } else {
    list.push_back({localizedQ("Speech becomes text"), CheckState::pending, localizedQ("Record a few words above")});
  }

  // Fetched once, so the state and the text of the row speak of the same note.
  const auto delivery = practiceDelivery();
  CheckState landed = CheckState::pending;
  if (delivery) {
    const auto result = delivery->result;
    landed = result == Transcript::Delivery::Result::checked || result == Transcript::Delivery::Result::pasted
                 ? CheckState::done
                 : CheckState::warning;
  }
  list.push_back({localizedQ("It lands in another app"), landed, deliveryDetail(delivery)});

  if (settings_.values().paletteShortcutEnabled) {
    const ShortcutHint palette = paletteShortcutHint(settings_, notices_);
    const bool rewrote = rewroteInCommandBar();
    // The %1 stays open here and is filled only where the invitation is used; a finished rewrite
    // shows its own text instead.
    QString invitation = palette.isCommand()
                             ? localizedQ("Select what you dictated, run “%1”, and type “make it friendlier”.")
                             : localizedQ("Select what you dictated, press %1, and type “make it friendlier”.");
    list.push_back({palette.isCommand() ? localizedQ("Change it in the Command bar")
                                        : localizedQ("Change it with %1").arg(palette.keys),
                    rewrote ? CheckState::done : CheckState::pending,
                    rewrote ? localizedQ("Rewritten in the Command bar") : invitation.arg(palette.keys)});
  }
  return list;
}

QVariantList PracticeChecklist::checks() const {
  QVariantList rows;
  for (const Check& check : checkList()) {
    rows.append(QVariantMap{{"title", check.title}, {"state", stateName(check.state)}, {"detail", check.detail}});
  }
  return rows;
}

}  // namespace quillory
