/*
 * Turns the stored step index, the settings, the microphone's state and the accessibility flag
 * into what the first-run window shows, and turns its presses into changes to them. The getters
 * compute their answer when read, and the changed signal tells the window to read them again.
 * Moving to a step only writes the index; the work of leaving one step and entering another hangs
 * on onboardingChanged and is done in stepMaybeChanged(). That function compares the current step
 * with shownStep_, so the work is done once for each move.
 */
#include "app/onboarding/OnboardingModel.h"

#include <QVariantMap>
#include <algorithm>

#include "app/dictation/PermissionsModel.h"
#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"
#include "app/notes-model/RawValueEnum.h"
#include "app/notes-model/SettingsEnums.h"
#include "app/onboarding/ShortcutHint.h"
#include "app/settings/ProviderPicker.h"
#include "app/shell/ProgramNotices.h"
#include "platform/accessibility/Accessibility.h"

namespace quillory {

namespace {

// Builds the map that both permission rows return. Title, subtitle and footer arrive already
// localized; icon and tint are plain Latin-1 names.
QVariantMap row(const QString& title, const QString& subtitle, const char* icon, const char* tint,
                const QString& footer) {
  return {{"title", title},
          {"subtitle", subtitle},
          {"icon", QString::fromLatin1(icon)},
          {"tint", QString::fromLatin1(tint)},
          {"footer", footer}};
}

}  // namespace

OnboardingModel::OnboardingModel(Services services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      endpoint_(std::make_unique<APISettingsModel>(services_.settings)) {
  // Taken before the signals are connected, so that stepMaybeChanged() compares with the step the
  // window starts on. The entry work for that step is therefore done by hand below, and has to
  // match what stepMaybeChanged() does on entering.
  shownStep_ = currentStep();
  connect(&services_.permissions, &PermissionsModel::onboardingChanged, this, &OnboardingModel::stepMaybeChanged);
  connect(&services_.permissions, &PermissionsModel::canPasteIntoOtherAppsChanged, this, &OnboardingModel::changed);
  connect(&services_.settings, &SettingsModel::settingsChanged, this, &OnboardingModel::changed);
  connect(&services_.settings, &SettingsModel::shortcutChanged, this, &OnboardingModel::changed);
  connect(&services_.settings, &SettingsModel::uiLanguageChanged, this, &OnboardingModel::changed);
  connect(&services_.microphone, &MicrophoneCheck::statusChanged, this, &OnboardingModel::changed);
  // The level has its own signal because it moves with every meter tick, about twenty times a
  // second at 0.05 s; sent through changed, it would make the window read all the other properties
  // again each time.
  connect(&services_.microphone, &MicrophoneCheck::levelChanged, this, &OnboardingModel::micLevelChanged);
  if (services_.notices) connect(services_.notices, &ProgramNotices::changed, this, &OnboardingModel::changed);
  if (shownStep_ == OnboardingStep::microphone) services_.microphone.listen();
  if (shownStep_ == OnboardingStep::tryIt) {
    tryIt_ = std::make_unique<TryItModel>(services_.dictation, services_.history, services_.settings,
                                          services_.input, services_.clock, services_.notices);
  }
  // Sets accessibilityOn_ for the first time; until here it is false whatever the desktop says.
  refreshPermissions();
}

// The microphone check is only referenced here, so its stream would go on capturing after the
// model is gone.
OnboardingModel::~OnboardingModel() { services_.microphone.stopListening(); }

OnboardingStep OnboardingModel::currentStep() const {
  // The stored index may lie outside the steps: 7 is shown as tryIt (4) and -2 as welcome (0). The
  // cast relies on the enumerators running from 0 to kStepCount - 1 without a gap.
  return static_cast<OnboardingStep>(std::clamp(services_.permissions.onboardingStepIndex(), 0, kStepCount - 1));
}

QString OnboardingModel::stepName() const {
  switch (currentStep()) {
    case OnboardingStep::welcome: return QStringLiteral("welcome");
    case OnboardingStep::microphone: return QStringLiteral("microphone");
    case OnboardingStep::transcription: return QStringLiteral("transcription");
    case OnboardingStep::accessibility: return QStringLiteral("accessibility");
    case OnboardingStep::tryIt: break;
  }
  return QStringLiteral("tryIt");
}

QString OnboardingModel::headerTitle() const {
  // The index counts from 0 and the header from 1, so the microphone step reads "Step 2 of 5".
  return localizedQ("Step %1 of %2").arg(stepIndex() + 1).arg(kStepCount);
}

bool OnboardingModel::showsBack() const { return services_.permissions.onboardingStepIndex() >= 1; }

bool OnboardingModel::showsSkip() const {
  return currentStep() == OnboardingStep::welcome || currentStep() == OnboardingStep::transcription;
}

bool OnboardingModel::isPermissionStep() const {
  return currentStep() == OnboardingStep::microphone || currentStep() == OnboardingStep::accessibility;
}

// Decides whether the permission button moves on or asks, and whether "Skip this step" is shown.
// For accessibility it uses the value of the last refreshPermissions(), not a fresh look at the
// desktop.
bool OnboardingModel::isStepSatisfied() const {
  switch (currentStep()) {
    case OnboardingStep::microphone: return services_.microphone.status() == MicrophoneCheck::Status::granted;
    case OnboardingStep::accessibility: return accessibilityOn_;
    default: return true;
  }
}

// The local route needs no key. The cloud route needs the key of the chosen provider only: with
// OpenRouter chosen, an OpenAI key does not help. A key of nothing but white space counts as
// missing.
bool OnboardingModel::canContinueTranscription() const {
  const AppSettings& values = services_.settings.values();
  if (values.transcriptionRoute == TranscriptionRoute::local) return true;
  const QString key = values.transcriptionProvider == AIProvider::openRouter ? openRouterKey() : apiKey();
  return !key.trimmed().isEmpty();
}

QString OnboardingModel::transcriptionHint() const {
  if (currentStep() != OnboardingStep::transcription || canContinueTranscription()) return {};
  return services_.settings.values().transcriptionProvider == AIProvider::openRouter
             ? localizedQ("Paste your OpenRouter API key into its field to continue — or pick On device.")
             : localizedQ("Paste your OpenAI API key into its field to continue — or pick On device.");
}

// The label of the one footer button. Its cases for the permission steps rest on the same
// conditions as permissionAction(), so a change to one has to be made in the other, or the button
// says something it does not do.
OnboardingModel::PrimaryAction OnboardingModel::primaryAction() const {
  const QString forward = QStringLiteral("arrow.right");
  switch (currentStep()) {
    case OnboardingStep::welcome: return {localizedQ("Get started"), forward};
    case OnboardingStep::transcription: return {localizedQ("Continue"), forward};
    case OnboardingStep::tryIt: return {localizedQ("Done"), QStringLiteral("checkmark")};
    case OnboardingStep::microphone:
      // Asked before the status, because during a new try the status still holds the last answer,
      // be it granted or denied.
      if (services_.microphone.isRequesting()) return {localizedQ("Listening…"), QStringLiteral("mic.fill")};
      switch (services_.microphone.status()) {
        case MicrophoneCheck::Status::granted: return {localizedQ("Continue"), forward};
        case MicrophoneCheck::Status::denied:
          if (services_.openSoundSettings) return {localizedQ("Open Sound Settings"), QStringLiteral("gearshape.fill")};
          return {localizedQ("Test Again"), QStringLiteral("mic.fill")};
        case MicrophoneCheck::Status::undetermined: break;
      }
      return {localizedQ("Test Microphone"), QStringLiteral("mic.fill")};
    case OnboardingStep::accessibility:
      if (accessibilityOn_) return {localizedQ("Continue"), forward};
      // The first press turns accessibility on for the session. Once that has been tried and it is
      // still off, the button leads to the desktop's settings, or offers the same attempt again
      // where there are none.
      if (services_.permissions.onboardingDidPromptAccessibility() && services_.openAccessibilitySettings) {
        return {localizedQ("Open Accessibility Settings"), QStringLiteral("gearshape.fill")};
      }
      return {localizedQ("Turn On Accessibility"), QStringLiteral("hand.raised.fill")};
  }
  return {};
}

// While a microphone try is under way a press could start nothing new, so the button rests until
// samples arrive or the try fails. Without a usable key the route step cannot be left forward;
// advance() checks that again for itself.
bool OnboardingModel::primaryEnabled() const {
  if (currentStep() == OnboardingStep::microphone) return !services_.microphone.isRequesting();
  if (currentStep() == OnboardingStep::transcription) return canContinueTranscription();
  return true;
}

QString OnboardingModel::micStatus() const {
  switch (services_.microphone.status()) {
    case MicrophoneCheck::Status::granted: return QStringLiteral("granted");
    case MicrophoneCheck::Status::denied: return QStringLiteral("denied");
    case MicrophoneCheck::Status::undetermined: break;
  }
  return QStringLiteral("undetermined");
}

QVariantMap OnboardingModel::micRow() const {
  switch (services_.microphone.status()) {
    case MicrophoneCheck::Status::granted:
      return row(localizedQ("Microphone works"), localizedQ("Ready to record when you dictate"), "checkmark", "green",
                 {});
    case MicrophoneCheck::Status::denied: {
      // Without sound settings to open there is no button leading to them, so the advice speaks of
      // the device and a new test instead.
      const QString advice = services_.openSoundSettings
                                 ? localizedQ("Check the input device in the sound settings, then come back here.")
                                 : localizedQ("Check that a microphone is connected, then test again.");
      // With a failure text the footer has two lines, what the sound system said and then the
      // advice; with an empty one the advice stands alone.
      const QString& failure = services_.microphone.failure();
      return row(localizedQ("Microphone unavailable"), localizedQ("Required to record your voice"),
                 "exclamationmark.triangle.fill", "amber",
                 failure.isEmpty() ? advice : localizedQ("The sound system said: %1").arg(failure) + "\n" + advice);
    }
    case MicrophoneCheck::Status::undetermined: break;
  }
  return row(localizedQ("Not tested yet"), localizedQ("Required to record your voice"), "mic.fill", "blue",
             localizedQ("Quillory listens to the default microphone when you press Test Microphone."));
}

QString OnboardingModel::route() const {
  // The length is passed along with the pointer, so the conversion does not depend on a
  // terminating null.
  const auto raw = rawValue(services_.settings.values().transcriptionRoute);
  return QString::fromUtf8(raw.data(), static_cast<int>(raw.size()));
}

QString OnboardingModel::provider() const {
  const auto raw = rawValue(services_.settings.values().transcriptionProvider);
  return QString::fromUtf8(raw.data(), static_cast<int>(raw.size()));
}

QVariantList OnboardingModel::providerRows() const {
  return providerPickerRows(services_.settings.values().transcriptionProvider, true);
}

QString OnboardingModel::apiKey() const { return QString::fromStdString(services_.settings.apiKey()); }
QString OnboardingModel::openRouterKey() const { return QString::fromStdString(services_.settings.openRouterKey()); }

// Tells three states apart: on, off because the bus does not answer, and off although it does. The
// first comes from the flag kept by refreshPermissions(), while the bus is asked anew at each
// read.
QVariantMap OnboardingModel::accessibilityRow() const {
  if (accessibilityOn_) {
    return row(localizedQ("Accessibility is on"), localizedQ("Quillory can paste into other apps and check it"),
               "checkmark", "green", localizedQ("You're set — Quillory can paste for you and check that it arrived."));
  }
  // Without the bus nothing can be pasted: the text is left on the clipboard. With the bus and the
  // toolkits told to keep to themselves, the paste still goes out, but many applications (Qt's
  // among them) cannot be read to check it or to space it against the words around the caret.
  if (!services_.accessibility.isTrusted()) {
    return row(localizedQ("Accessibility is off"), localizedQ("Needed to paste into other apps and check it"),
               "hand.raised.fill", "amber",
               localizedQ("Without it, Quillory leaves each transcript on the clipboard, so you paste it yourself "
                          "with Ctrl+V."));
  }
  return row(localizedQ("Accessibility is off"), localizedQ("Needed to check what arrives in other apps"),
             "hand.raised.fill", "amber",
             localizedQ("Without it, Quillory still pastes your transcript, but many apps (KDE's and other Qt apps "
                        "among them) can't be read: there it can't check that the text arrived, nor space it "
                        "against the words around the caret."));
}

// The keys, the heading and the subtitle each work out the hint again from the same settings and
// notices, so they agree on whether a shortcut or a command is shown.
QString OnboardingModel::shortcutText() const { return recordShortcutHint(services_.settings, services_.notices).keys; }

QString OnboardingModel::shortcutTitle() const {
  return recordShortcutHint(services_.settings, services_.notices).isCommand() ? localizedQ("Learn the command")
                                                                               : localizedQ("Learn the shortcut");
}

QString OnboardingModel::shortcutSubtitle() const {
  const ShortcutHint hint = recordShortcutHint(services_.settings, services_.notices);
  // With a command to run instead of keys, the notice takes the place of the usual explanation.
  if (hint.isCommand()) return hint.notice;
  return localizedQ("Press this from any app to start or stop dictating — no need to open Quillory first.");
}

// Only stores the index. Microphone, try-it model and keys are dealt with in stepMaybeChanged(),
// so code that moves between steps should go through the index and not touch shownStep_.
void OnboardingModel::goTo(int index) { services_.permissions.setOnboardingStepIndex(index); }

void OnboardingModel::back() {
  if (services_.permissions.onboardingStepIndex() > 0) goTo(stepIndex() - 1);
}

void OnboardingModel::skip() { services_.permissions.finishOnboarding(); }

// Also serves "Skip this step", so it does not ask whether a permission was given; only a missing
// key holds it back. On the last step, index 4 of 5, or beyond it, it finishes the onboarding
// instead of moving.
void OnboardingModel::advance() {
  if (currentStep() == OnboardingStep::transcription && !canContinueTranscription()) return;
  if (services_.permissions.onboardingStepIndex() >= kStepCount - 1) {
    services_.permissions.finishOnboarding();
    return;
  }
  goTo(stepIndex() + 1);
}

// One button with two meanings: it moves on once the step's permission is there, and otherwise
// tries to get it.
void OnboardingModel::permissionAction() {
  if (isStepSatisfied()) {
    advance();
    return;
  }
  if (currentStep() == OnboardingStep::accessibility) {
    if (services_.permissions.onboardingDidPromptAccessibility() && services_.openAccessibilitySettings) {
      services_.openAccessibilitySettings();
      return;
    }
    services_.accessibility.enableToolkits();
    // Noted before the refresh, because the refresh emits changed and the window then reads a
    // button label that depends on this flag.
    services_.permissions.setOnboardingDidPromptAccessibility(true);
    refreshPermissions();
    return;
  }
  if (currentStep() == OnboardingStep::microphone) {
    if (services_.microphone.status() == MicrophoneCheck::Status::denied && services_.openSoundSettings) {
      services_.openSoundSettings();
      // Back from the settings, the next press tests again.
      services_.microphone.request();
      return;
    }
    // Reached when the microphone was not tested yet, or was refused on a desktop without sound
    // settings. While a try is under way request() returns at once.
    services_.microphone.request();
  }
}

void OnboardingModel::refreshPermissions() {
  services_.permissions.refreshAccessibilityTrust();
  // Both are needed: the bus has to answer and the toolkits have to be switched on.
  const bool on = services_.accessibility.isTrusted() && services_.accessibility.toolkitsEnabled();
  if (on != accessibilityOn_) accessibilityOn_ = on;
  // Sent even when the flag stays the same: the row for "off" also depends on whether the bus
  // answers, and stepMaybeChanged() relies on this signal to announce the new step.
  emit changed();
}

// Leaves the try-it step, so its model is let go when the change reaches stepMaybeChanged().
void OnboardingModel::fixSetup() { goTo(static_cast<int>(OnboardingStep::transcription)); }

void OnboardingModel::chooseCloud() { services_.settings.setTranscriptionRoute(TranscriptionRoute::cloud); }

void OnboardingModel::chooseOnDevice() {
  services_.settings.setTranscriptionRoute(TranscriptionRoute::local);
  services_.settings.setLocalModelID("apple");
}

void OnboardingModel::chooseProvider(const QString& provider) {
  // A name that matches no provider is ignored and the earlier choice stays.
  if (auto value = fromRawValue<AIProvider>(provider.toStdString())) services_.settings.setTranscriptionProvider(*value);
}

// The key is handed on as typed, spaces included. They are trimmed on leaving the route step, and
// until then canContinueTranscription() looks past them.
void OnboardingModel::editApiKey(const QString& key) { services_.settings.setApiKey(key.toStdString()); }
void OnboardingModel::editOpenRouterKey(const QString& key) { services_.settings.setOpenRouterKey(key.toStdString()); }

void OnboardingModel::openOpenAIKeys() {
  if (services_.openAddress) services_.openAddress(QString::fromLatin1(kOpenAIKeysPage));
}

void OnboardingModel::openOpenRouterKeys() {
  if (services_.openAddress) services_.openAddress(QString::fromLatin1(kOpenRouterKeysPage));
}

// The one place where a step is left and entered after construction. The work for the old step
// comes first, then that for the new one, and last the refresh that tells the window.
void OnboardingModel::stepMaybeChanged() {
  // A window that is not presented counts as being on welcome, which holds no resources. Finishing
  // on the try-it step therefore lets its model go, and closing on the microphone step stops the
  // stream; presenting the same step again enters it anew.
  const OnboardingStep step = services_.permissions.isOnboardingPresented() ? currentStep() : OnboardingStep::welcome;
  if (step != shownStep_) {
    const OnboardingStep left = shownStep_;
    // Set before the work below, so that a signal raised by that work and leading back here finds
    // the step already taken and does not repeat it.
    shownStep_ = step;
    if (left == OnboardingStep::transcription) services_.settings.trimAPIKeys();
    if (left == OnboardingStep::microphone) services_.microphone.stopListening();
    // The step may change during a call that came from the try-it model or its view, so the object
    // is deleted from the event loop later. Releasing the pointer makes tryIt() null at once.
    if (left == OnboardingStep::tryIt && tryIt_) tryIt_.release()->deleteLater();
    // Opens the stream only when the microphone was granted before; otherwise the user has to
    // press the button first.
    if (step == OnboardingStep::microphone) services_.microphone.listen();
    if (step == OnboardingStep::tryIt) {
      tryIt_ = std::make_unique<TryItModel>(services_.dictation, services_.history, services_.settings,
                                            services_.input, services_.clock, services_.notices);
    }
    refreshPermissions();
    return;
  }
  // The step is the same, but something else kept with it may differ, such as the flag that
  // accessibility was prompted for, and the button label depends on that.
  emit changed();
}

}  // namespace quillory
