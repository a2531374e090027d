// The one line and the icon that describe the dictation in the tray, the panel and the pill.
#include <cstdio>

#include "app/cloud/CloudAccount.h"
#include "app/dictation/AppModel.h"
#include "app/i18n/Localized.h"
#include "app/shell/ApplicationKeys.h"

namespace quillory {

// Acts only while a failure is showing, so a late call cannot cut off a recording or a
// transcription that has begun since. It drops `continuing_` together with the message and then
// returns to idle, where `statusText` shows the setup notice or "Ready".
void AppModel::dismissFailure() {
  if (!phase_.is(Phase::Kind::failure)) return;
  continuing_.reset();
  setPhase(Phase::idle());
}

// Picks the line by phase. A failure brings its own text in the phase, while a success is worded
// by `statusDetail` from what the delivery recorded.
std::string AppModel::statusText() const {
  switch (phase_.kind) {
    case Phase::Kind::idle: {
      const std::string notice = setupNotice();
      return notice.empty() ? localized("Ready") : notice;
    }
    case Phase::Kind::recording: return localized("Listening…");
    case Phase::Kind::transcribing: return localized("Transcribing…");
    case Phase::Kind::success: return statusDetail();
    case Phase::Kind::failure: return phase_.message;
  }
  return {};
}

// An empty result means nothing stands in the way, and `statusText` then falls back to "Ready".
std::string AppModel::setupNotice() const {
  // Until the keys are loaded, an empty key says nothing about whether one is stored, so no notice
  // is given.
  if (s_.transcriptionRoute != TranscriptionRoute::cloud || !settings_.keysLoaded()) return {};
  // With the own cloud service on, a take waits for its session instead.
  if (s_.useCloud && x_.cloudAccount != nullptr && x_.cloudAccount->client()) return {};
  // The key is looked up for the target in force, so the notice names the provider that lacks it.
  const APITarget target = transcriptionTarget();
  if (!target.apiKey.empty()) return {};
  return localizedQ("No %1 API key: add one in Settings")
      .arg(QString::fromStdString(title(target.provider)))
      .toStdString();
}

// The first match wins, so the order matters: notes and plans come first, then pastes that were
// refused or dropped, then what the paste check and the settings say. The plain "Pasted" lines are
// reached only when nothing above applied.
std::string AppModel::statusDetail() const {
  const QString app = QString::fromStdString(destination_.appName);
  if (didCorrectPlan_) return localized("Updating your to-dos");
  if (didExtendNote_) return localized("Added to your note");
  if (keptOnlyAsNote_) return localized("Kept in your notes");
  // Where the clipboard took no write, the text was neither copied nor pasted (no paste key is
  // sent then): only the note holds it.
  const bool clipboard = delivery_.clipboardWritten();
  // Wraps each message that tells of a copy or a paste by way of the clipboard, and replaces it
  // when the clipboard was not written.
  const auto throughClipboard = [clipboard](std::string said) {
    return clipboard ? said : localized("Couldn't use the clipboard — it's in your notes");
  };
  if (const auto& refusal = delivery_.pasteRefusal()) {
    switch (*refusal) {
      case DeliveryTarget::Refusal::PasswordField:
        return throughClipboard(localized("Not pasted into a password field — copied"));
      case DeliveryTarget::Refusal::SystemPrompt:
        return throughClipboard(localized("Not pasted: a password prompt is open — copied"));
      case DeliveryTarget::Refusal::OwnWindow:
        return throughClipboard(localized("Not pasted into Quillory itself — copied"));
      case DeliveryTarget::Refusal::NothingInFront:
        return throughClipboard(localized("No app was in front — copied, press Ctrl+V"));
    }
  }
  if (delivery_.pasteDropped()) {
    // The key that pastes the clipboard in that application (Ctrl+Shift+V in a terminal).
    const std::string key = ApplicationKeys::of(destination_.bundleIdentifier).paste.name();
    // Both values go into one `arg` call, which fills the places in a single pass. With chained
    // calls, an application name containing "%2" would take the key's text.
    return throughClipboard(
        localizedQ("%1 didn't take the paste — copied, press %2").arg(app, QString::fromStdString(key)).toStdString());
  }
  if (delivery_.paletteCopyFallback()) {
    if (const std::string& missed = delivery_.missedApplication(); !missed.empty()) {
      return throughClipboard(localizedQ("%1 was not in front — copied, press Ctrl+V")
                                  .arg(QString::fromStdString(missed))
                                  .toStdString());
    }
    return throughClipboard(localized("Copied — press Ctrl+V"));
  }
  // A confirmed arrival is stated without the clipboard wrapper, since it makes no claim about the
  // clipboard. With automatic pasting off or not possible, even a landed check falls through to
  // the two "Copied" lines below.
  if (delivery_.lastPasteCheck() == FieldChange::Landed && s_.autoPaste && canPasteIntoOtherApps()) {
    return localizedQ("Inserted into %1").arg(app).toStdString();
  }
  if (!s_.autoPaste) return throughClipboard(localized("Copied to the clipboard"));
  if (!canPasteIntoOtherApps()) return throughClipboard(localized("Copied — turn on accessibility to paste"));
  // Sent, but neither the field nor the application told whether the text arrived.
  if (delivery_.lastPasteCheck() == FieldChange::Changed || delivery_.lastPasteCheck() == FieldChange::Unreadable) {
    return throughClipboard(localizedQ("Pasted into %1 — couldn't check it arrived").arg(app).toStdString());
  }
  // Nothing has been inserted while the choice is open, so this must come before the lines that
  // say "Pasted".
  if (delivery_.asksFirst() && !delivery_.lastInsertion()) return localized("Choose a rewrite");
  if (s_.restoreClipboard) return throughClipboard(localized("Pasted — clipboard kept"));
  return throughClipboard(localized("Pasted into the active app"));
}

std::string AppModel::menuBarIconName() const {
  switch (phase_.kind) {
    case Phase::Kind::recording: return "MenuBarIconRecording";
    case Phase::Kind::transcribing: return "MenuBarIconBusy";
    case Phase::Kind::failure: return "MenuBarIconAlert";
    case Phase::Kind::idle:
    case Phase::Kind::success: return "MenuBarIcon";
  }
  return "MenuBarIcon";
}

// Below a minute either way the result is plain seconds, from there minutes and two-digit seconds:
// 59 gives "59s", 60 gives "1:00", 75 gives "1:15". There is no hour part, so 3600 gives "60:00".
std::string AppModel::durationText(int seconds) {
  char text[32];
  if (seconds >= -59 && seconds <= 59) {
    std::snprintf(text, sizeof text, "%ds", seconds);
  } else {
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  }
  return text;
}

}  // namespace quillory
