// The first-run window as the program shows it: one window, its way out through the close
// button (not completed) and through finishing (completed, no close path), and its buttons
// driving the flow, up to a take started from the try-it step.
#include "app/onboarding/OnboardingWindowController.h"

#include <QQuickItem>
#include <gtest/gtest.h>

#include "app/dictation/PermissionsModel.h"
#include "app/dictation/SettingsModel.h"
#include "app/onboarding/OnboardingTestRig.h"

namespace quillory {
namespace {

using testing::OffscreenViews;

class OnboardingWindowControllerTest : public ::testing::Test {
 protected:
  OnboardingWindowControllerTest() {
    rig.controller.onboarding = &windows;
    rig.controller.model();  // the controller, with this window as its first-run window
    windows.setServices({.permissions = rig.permissions(),
                         .settings = rig.settings(),
                         .accessibility = rig.accessibility,
                         .microphone = rig.microphone,
                         .dictation = rig.dictation,
                         .history = *rig.controller.history,
                         .clock = rig.controller.scheduler,
                         .input = &rig.input,
                         .openAccessibilitySettings = nullptr,
                         .openSoundSettings = nullptr,
                         .openAddress = nullptr});
  }
  ~OnboardingWindowControllerTest() override { windows.shutdown(); }

  QQuickItem* item(const char* name) {
    return OffscreenViews::findItem(windows.window()->rootObject(), QString::fromUtf8(name));
  }
  void press(const char* name) {
    QQuickItem* button = item(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
    QMetaObject::invokeMethod(button, "clicked");
    OffscreenViews::settle(50);
  }

  testing::OnboardingTestRig rig;
  OnboardingWindowController windows{{}};
};

TEST_F(OnboardingWindowControllerTest, OneFixedWindowThatTheCloseButtonLeavesNotCompleted) {
  windows.show();
  QQuickView* window = windows.window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->title(), "Welcome to Quillory");
  EXPECT_EQ(window->minimumSize(), QSize(420, 640));
  EXPECT_EQ(window->maximumSize(), QSize(420, 640));
  EXPECT_EQ(window->status(), QQuickView::Ready);
  windows.show();
  EXPECT_EQ(windows.window(), window);

  window->close();
  OffscreenViews::settle(50);
  EXPECT_EQ(windows.window(), nullptr);
  EXPECT_FALSE(rig.permissions().isOnboardingPresented());
  EXPECT_FALSE(rig.settings().values().hasCompletedOnboarding);

  // Shown again from the settings: a new window at the first step.
  rig.permissions().showOnboarding();
  ASSERT_NE(windows.window(), nullptr);
  EXPECT_TRUE(rig.permissions().isOnboardingPresented());
  EXPECT_EQ(rig.permissions().onboardingStepIndex(), 0);
}

TEST_F(OnboardingWindowControllerTest, ThroughEveryStepToATakeAndDone) {
  rig.settings().setTranscriptionRoute(TranscriptionRoute::local);
  rig.permissions().showOnboarding();
  ASSERT_NE(windows.window(), nullptr);
  press("primaryButton");  // Get started
  EXPECT_EQ(rig.permissions().onboardingStepIndex(), 1);
  press("skipThisStep");  // no microphone test here
  EXPECT_EQ(rig.permissions().onboardingStepIndex(), 2);
  press("primaryButton");  // on device: Continue
  EXPECT_EQ(rig.permissions().onboardingStepIndex(), 3);
  press("primaryButton");  // accessibility is on: Continue
  EXPECT_EQ(rig.permissions().onboardingStepIndex(), 4);

  press("recordButton");
  EXPECT_EQ(rig.dictation.calls["toggleDictation"], 1);

  press("primaryButton");  // Done
  EXPECT_TRUE(rig.settings().values().hasCompletedOnboarding);
  EXPECT_FALSE(rig.permissions().isOnboardingPresented());
  EXPECT_EQ(windows.window(), nullptr);
}

}  // namespace
}  // namespace quillory
