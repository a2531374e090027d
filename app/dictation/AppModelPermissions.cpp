// Accessibility trust, the login item and the first-run window.
#include "app/dictation/AppModel.h"

namespace quillory {

// Tap-to-toggle is the one mode that never needs the trust. Every other mode needs it until
// pasting into other apps is possible.
bool AppModel::needsAccessibility() const {
  return s_.pushToTalkMode != PushToTalkMode::tapToToggle && !canPasteIntoOtherApps_;
}

void AppModel::refreshAccessibilityTrust() { setCanPasteIntoOtherApps(x_.desktop.isTrusted()); }

// The flag stays raised around the setter, so a value read back from the system can be told apart
// from one the user chose. Signals are emitted only after it is lowered again.
void AppModel::refreshLaunchAtLogin() {
  if (x_.loginItem == nullptr) return;
  isApplyingLoginItem_ = true;
  if (const bool enabled = x_.loginItem->isEnabled(); enabled != launchAtLogin_) setLaunchAtLogin(enabled);
  launchAtLoginNeedsApproval_ = x_.loginItem->requiresApproval();
  isApplyingLoginItem_ = false;
  emit settingsChanged();
}

void AppModel::showOnboarding() {
  onboardingStepIndex_ = 0;
  onboardingDidPromptAccessibility_ = false;
  isOnboardingPresented_ = true;
  emit onboardingChanged();
  if (x_.onboarding != nullptr) x_.onboarding->show();
}

// The step and prompt flags are reset before the signal, so listeners see a closed window already
// back at step 0.
void AppModel::finishOnboarding() {
  setHasCompletedOnboarding(true);
  isOnboardingPresented_ = false;
  onboardingStepIndex_ = 0;
  onboardingDidPromptAccessibility_ = false;
  emit onboardingChanged();
  if (x_.onboarding != nullptr) x_.onboarding->close();
}

void AppModel::setOnboardingStepIndex(int index) {
  onboardingStepIndex_ = index;
  emit onboardingChanged();
}

void AppModel::setOnboardingDidPromptAccessibility(bool value) {
  onboardingDidPromptAccessibility_ = value;
  emit onboardingChanged();
}

}  // namespace quillory
