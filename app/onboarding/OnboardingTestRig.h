#pragma once
// Test support: the first-run window's model over the controller's doubles in virtual time, a
// fake microphone and a fake accessibility bus, and the offscreen views that draw it (grabs under
// "test-output/onboarding").
#include <QCoreApplication>
#include <memory>
#include <vector>

#include "app/dictation/ControllerRig.h"
#include "app/onboarding/OnboardingModel.h"
#include "app/shell/ProgramNotices.h"
#include "app/ui-kit/FakeDictationStatus.h"
#include "platform/accessibility/FakeAccessibility.h"
#include "platform/audio/FakeAudioInput.h"
#include "tests/support/offscreen-views/OffscreenViews.h"

namespace quillory::testing {

struct OnboardingTestRig {
  OnboardingTestRig() {
    input.devices = {{7, "Desk microphone", audio::Transport::Usb}};
    input.defaultDevice = 7;
  }

  OnboardingModel& model() {
    if (!model_) {
      controller.model();
      model_ = std::make_unique<OnboardingModel>(OnboardingModel::Services{
          .permissions = permissions(),
          .settings = settings(),
          .accessibility = accessibility,
          .microphone = microphone,
          .dictation = dictation,
          .history = *controller.history,
          .clock = controller.scheduler,
          .input = &input,
          .openAccessibilitySettings = hasAccessibilitySettings ? std::function<void()>([this] { ++settingsOpened; })
                                                                : std::function<void()>(),
          .openSoundSettings = hasSoundSettings ? std::function<void()>([this] { ++soundSettingsOpened; })
                                                : std::function<void()>(),
          .openAddress = [this](const QString& address) { opened.push_back(address); },
          .notices = &notices,
      });
    }
    return *model_;
  }
  PermissionsModel& permissions() { return controller.model().permissionsModel(); }
  SettingsModel& settings() { return controller.model().settingsModel(); }
  void goTo(OnboardingStep step) { permissions().setOnboardingStepIndex(static_cast<int>(step)); }

  ~OnboardingTestRig() { views.unload(); }

  // First: it makes the GUI application the views need, whichever test of the program runs first.
  OffscreenViews views{"onboarding"};
  ControllerRig controller{"quillory-onboarding-test"};
  FakeAccessibility accessibility;
  audio::FakeAudioInput input;
  FakeDictationStatus dictation;
  ProgramNotices notices{[](const QString&, const QString&) {}};
  // Posted work runs at once: the fake input delivers on the test's own thread.
  MicrophoneCheck microphone{input, controller.scheduler, [](std::function<void()> work) { work(); }};
  bool hasAccessibilitySettings = true;
  int settingsOpened = 0;
  bool hasSoundSettings = false;
  int soundSettingsOpened = 0;
  std::vector<QString> opened;

 private:
  std::unique_ptr<OnboardingModel> model_;
};

}  // namespace quillory::testing
