#pragma once
// Permissions and the first run as a view model: whether this program may paste into other
// applications (accessibility trust), starting at login through the login item, and the
// onboarding window's state. The onboarding window and the permission rows of the settings bind
// here. Lives on the main thread.
#include <QObject>
#include <optional>
#include <string>

namespace quillory {

class DeliveryDesktop;
class LoginItem;
class OnboardingWindow;
class SettingsModel;

class PermissionsModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool canPasteIntoOtherApps READ canPasteIntoOtherApps WRITE setCanPasteIntoOtherApps NOTIFY
                 canPasteIntoOtherAppsChanged)
  Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY loginItemChanged)
  Q_PROPERTY(bool isOnboardingPresented READ isOnboardingPresented NOTIFY onboardingChanged)
  Q_PROPERTY(int onboardingStepIndex READ onboardingStepIndex WRITE setOnboardingStepIndex NOTIFY onboardingChanged)

 public:
  // Without a login item, start at login stays off; without a window, onboarding shows nothing.
  PermissionsModel(DeliveryDesktop& desktop, SettingsModel& settings, LoginItem* loginItem,
                   OnboardingWindow* onboarding, QObject* parent = nullptr);

  // --- accessibility
  // Asked of the desktop at the first read (asking may join the accessibility bus, which the
  // program does only once it is ready), then kept until refreshed or set.
  bool canPasteIntoOtherApps() const;
  void setCanPasteIntoOtherApps(bool value);
  // Push-to-talk needs it to watch the keys.
  bool needsAccessibility() const;
  void refreshAccessibilityTrust();

  // --- login item
  bool launchAtLogin() const { return launchAtLogin_; }
  void setLaunchAtLogin(bool value);
  std::optional<std::string> launchAtLoginError() const { return launchAtLoginError_; }
  bool launchAtLoginNeedsApproval() const { return launchAtLoginNeedsApproval_; }
  void refreshLaunchAtLogin();

  // --- first run
  bool isOnboardingPresented() const { return isOnboardingPresented_; }
  // The first-run window is presented and there is one to show: a take now is its practice.
  bool isOnboardingShown() const { return isOnboardingPresented_ && onboarding_ != nullptr; }
  int onboardingStepIndex() const { return onboardingStepIndex_; }
  void setOnboardingStepIndex(int index);
  bool onboardingDidPromptAccessibility() const { return onboardingDidPromptAccessibility_; }
  void setOnboardingDidPromptAccessibility(bool value);
  void showOnboarding();
  void finishOnboarding();
  // The user closed the window without finishing: it comes back at the next start.
  void onboardingWindowClosed();

 signals:
  void canPasteIntoOtherAppsChanged();
  void loginItemChanged();
  void onboardingChanged();

 private:
  DeliveryDesktop& desktop_;
  SettingsModel& settings_;
  LoginItem* loginItem_;
  OnboardingWindow* onboarding_;
  mutable std::optional<bool> canPasteIntoOtherApps_;
  bool launchAtLogin_ = false;
  bool isApplyingLoginItem_ = false;
  bool launchAtLoginNeedsApproval_ = false;
  std::optional<std::string> launchAtLoginError_;
  bool isOnboardingPresented_ = true;
  int onboardingStepIndex_ = 0;
  bool onboardingDidPromptAccessibility_ = false;
};

}  // namespace quillory
