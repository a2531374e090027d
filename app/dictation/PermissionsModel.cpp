/*
 * Keeps the permission, login and first-run state that views show, taking it from the desktop, the
 * login item and the settings, and signals when it changes. The paste permission is asked for
 * lazily and cached; the login state is read at construction and on refresh. One setter serves
 * both the user's changes and states read back from the login item, and isApplyingLoginItem_ tells
 * the two apart.
 */
#include "app/dictation/PermissionsModel.h"

#include <stdexcept>

#include "app/dictation/DictationPorts.h"
#include "app/dictation/SettingsModel.h"

namespace quillory {

PermissionsModel::PermissionsModel(DeliveryDesktop& desktop, SettingsModel& settings, LoginItem* loginItem,
                                   OnboardingWindow* onboarding, QObject* parent)
    : QObject(parent), desktop_(desktop), settings_(settings), loginItem_(loginItem), onboarding_(onboarding) {
  isOnboardingPresented_ = !settings_.values().hasCompletedOnboarding;
  if (loginItem_ != nullptr) {
    launchAtLogin_ = loginItem_->isEnabled();
    launchAtLoginNeedsApproval_ = loginItem_->requiresApproval();
  }
}

bool PermissionsModel::canPasteIntoOtherApps() const {
  if (!canPasteIntoOtherApps_) canPasteIntoOtherApps_ = desktop_.isTrusted();
  return *canPasteIntoOtherApps_;
}

// A value not yet known counts as a change: the first refresh signals even when the answer is no,
// a second equal one does not.
void PermissionsModel::setCanPasteIntoOtherApps(bool value) {
  if (canPasteIntoOtherApps_ && *canPasteIntoOtherApps_ == value) return;
  canPasteIntoOtherApps_ = value;
  emit canPasteIntoOtherAppsChanged();
}

bool PermissionsModel::needsAccessibility() const {
  // The mode is tested first, so with tapToToggle the desktop is not asked at all.
  return settings_.values().pushToTalkMode != PushToTalkMode::tapToToggle && !canPasteIntoOtherApps();
}

void PermissionsModel::refreshAccessibilityTrust() { setCanPasteIntoOtherApps(desktop_.isTrusted()); }

void PermissionsModel::setLaunchAtLogin(bool value) {
  launchAtLogin_ = value;
  if (isApplyingLoginItem_ || loginItem_ == nullptr) {
    emit loginItemChanged();
    return;
  }
  try {
    loginItem_->setEnabled(value);
    launchAtLoginError_.reset();
  } catch (const std::exception& error) {
    launchAtLoginError_ = error.what();
    // The setter calls itself to show the state the login item reports; the flag makes that call
    // store and signal without another setEnabled. If switching on fails and the item stays off,
    // launchAtLogin_ ends false and the error is kept.
    isApplyingLoginItem_ = true;
    setLaunchAtLogin(loginItem_->isEnabled());
    isApplyingLoginItem_ = false;
  }
  launchAtLoginNeedsApproval_ = loginItem_->requiresApproval();
  emit loginItemChanged();
}

void PermissionsModel::refreshLaunchAtLogin() {
  if (loginItem_ == nullptr) return;
  isApplyingLoginItem_ = true;
  if (const bool enabled = loginItem_->isEnabled(); enabled != launchAtLogin_) setLaunchAtLogin(enabled);
  launchAtLoginNeedsApproval_ = loginItem_->requiresApproval();
  isApplyingLoginItem_ = false;
  emit loginItemChanged();
}

void PermissionsModel::showOnboarding() {
  onboardingStepIndex_ = 0;
  onboardingDidPromptAccessibility_ = false;
  isOnboardingPresented_ = true;
  emit onboardingChanged();
  if (onboarding_ != nullptr) onboarding_->show();
}

void PermissionsModel::finishOnboarding() {
  settings_.setHasCompletedOnboarding(true);
  // Cleared before close(), so a close report reaching onboardingWindowClosed returns at once
  // instead of signalling again.
  isOnboardingPresented_ = false;
  onboardingStepIndex_ = 0;
  onboardingDidPromptAccessibility_ = false;
  emit onboardingChanged();
  if (onboarding_ != nullptr) onboarding_->close();
}

void PermissionsModel::onboardingWindowClosed() {
  if (!isOnboardingPresented_) return;
  isOnboardingPresented_ = false;
  emit onboardingChanged();
}

void PermissionsModel::setOnboardingStepIndex(int index) {
  onboardingStepIndex_ = index;
  emit onboardingChanged();
}

void PermissionsModel::setOnboardingDidPromptAccessibility(bool value) {
  onboardingDidPromptAccessibility_ = value;
  emit onboardingChanged();
}

}  // namespace quillory
