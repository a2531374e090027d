/*
 * Derives the Dictation page's texts and switches from the settings, the permissions, the notices
 * and the audio input at each read, keeping no copy of any value. The change signals of the first
 * three are joined into one changed signal, so a single change makes the page read all its
 * notifying properties again. The microphone name and badge ask the audio input at each read; no
 * signal of the input is connected here.
 */
#include "app/settings/DictationRootModel.h"

#include "app/cloud/SpokenLanguages.h"
#include "app/dictation/PermissionsModel.h"
#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"
#include "app/settings/GeneralRootModel.h"
#include "app/shell/ProgramNotices.h"
#include "platform/audio/AudioInput.h"

namespace quillory {

int vocabularyTermCount(const std::string& vocabulary) {
  int count = 0;
  std::size_t start = 0;
  // The comparison includes the end, so the piece after a trailing separator is looked at too; it
  // is blank and adds nothing. For example "a, ,b\n" splits into "a", " ", "b" and "", which
  // counts 2.
  while (start <= vocabulary.size()) {
    const std::size_t end = vocabulary.find_first_of(",\n", start);
    const std::string_view piece =
        std::string_view(vocabulary).substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Spaces and tabs are trimmed; line breaks other than the line feed are not.
    if (piece.find_first_not_of(" \t") != std::string_view::npos) ++count;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return count;
}

QString vocabularySummary(const std::string& vocabulary) {
  // Only a truly empty text reads "None"; one of nothing but commas or blanks shows "0".
  if (vocabulary.empty()) return localizedQ("None");
  return QString::number(vocabularyTermCount(vocabulary));
}

DictationRootModel::DictationRootModel(SettingsModel& settings, PermissionsModel& permissions, audio::AudioInput* input,
                                       std::function<void()> openAccessibility, ProgramNotices* notices,
                                       QObject* parent)
    : QObject(parent),
      settings_(settings),
      permissions_(permissions),
      input_(input),
      openAccessibility_(std::move(openAccessibility)),
      notices_(notices) {
  if (notices_) connect(notices_, &ProgramNotices::changed, this, &DictationRootModel::changed);
  connect(&settings_, &SettingsModel::settingsChanged, this, &DictationRootModel::changed);
  connect(&settings_, &SettingsModel::shortcutChanged, this, &DictationRootModel::changed);
  connect(&permissions_, &PermissionsModel::canPasteIntoOtherAppsChanged, this, &DictationRootModel::changed);
  connect(&permissions_, &PermissionsModel::loginItemChanged, this, &DictationRootModel::changed);
}

QObject* DictationRootModel::settingsObject() const { return &settings_; }

QString DictationRootModel::shortcutValue() const {
  // A notice under this key wins over the stored shortcut, which stays in the settings but is not
  // shown.
  if (notices_ && !notices_->text(QString::fromLatin1(ProgramNotices::kDesktopShortcutsKey)).isEmpty()) {
    return localizedQ("Your desktop's key");
  }
  return QString::fromStdString(settings_.values().shortcut.keyNames());
}

QString DictationRootModel::shortcutSubtitle() const {
  return settings_.stopAfterSilence() > 0 ? localizedQ("Start from any app \u00B7 stops when you pause")
                                          : localizedQ("Start and stop from any app");
}

namespace {

// A missing input, no default device and an exception from the sound server all end as an empty
// result, so the name and the badge each have one case to handle and a property read does not
// throw for a standard exception.
std::optional<audio::InputDevice> defaultInput(audio::AudioInput* input) {
  if (input == nullptr) return std::nullopt;
  try {
    const auto id = input->defaultInputDevice();
    if (!id) return std::nullopt;
    return input->device(*id);
  } catch (const std::exception&) {
    return std::nullopt;  // the sound server cannot be asked: the system default
  }
}

}  // namespace

QString DictationRootModel::microphoneName() const {
  const auto device = defaultInput(input_);
  // A device without a name also reads "System default", yet its badge can still say "Bluetooth",
  // since the badge looks at the transport alone.
  if (!device || device->name.empty()) return localizedQ("System default");
  return QString::fromStdString(device->name);
}

QString DictationRootModel::microphoneBadge() const {
  const auto device = defaultInput(input_);
  return device && device->transport == audio::Transport::Bluetooth ? localizedQ("Bluetooth") : QString();
}

QString DictationRootModel::languageValue() const {
  return QString::fromStdString(languageDisplayName(settings_.values().language));
}

QString DictationRootModel::vocabularySummaryText() const { return vocabularySummary(settings_.values().vocabulary); }

bool DictationRootModel::showAccessibilityRows() const {
  // With automatic pasting off the rows stay hidden even when pasting is not possible.
  return settings_.autoPaste() && !permissions_.canPasteIntoOtherApps();
}

QString DictationRootModel::restoreClipboardSubtitle() const {
  return settings_.autoPaste() ? localizedQ("Put back what you had copied after pasting")
                               : localizedQ("Only applies while pasting automatically");
}

QString DictationRootModel::loginItemFooter() const { return quillory::loginItemFooter(permissions_); }

// Nothing is emitted here: the rows follow when the permissions model signals that the ability to
// paste has changed.
void DictationRootModel::allowAccessibility() { permissions_.refreshAccessibilityTrust(); }

void DictationRootModel::openAccessibilitySettings() {
  // Calling an empty std::function throws, so the test is needed when no opener was given.
  if (openAccessibility_) openAccessibility_();
}

}  // namespace quillory
