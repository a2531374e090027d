// The first-run window as the program shows it: one window, its way out through the close
// button (not completed) and through finishing (completed, no close path), and its buttons
// driving the flow, up to a take started from the try-it step.
#include "app/onboarding/OnboardingWindowController.h"

#include <cstdio>
#include <cstdlib>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>

#include "app/dictation/PermissionsModel.h"
#include "app/dictation/SettingsModel.h"
#include "app/onboarding/OnboardingTestRig.h"

namespace quillory {
namespace {

using testing::OffscreenViews;

// Compiles the first-run window's view in a process with an application of its own and only
// what registering the view registers; true when it compiles. Everything it made is gone when it
// returns, so the process ends with nothing of Qt's left behind.
bool viewCompilesAlone() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "onboarding";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  registerOnboardingViews();
  QQmlEngine engine;
  QQmlComponent view(&engine, QUrl(QStringLiteral("qrc:/onboarding/OnboardingView.qml")));
  if (!view.isReady()) {
    std::fprintf(stderr, "%s\n", view.errorString().toUtf8().constData());
    return false;
  }
  return true;
}

[[noreturn]] void compileTheViewAlone() { std::exit(viewCompilesAlone() ? 0 : 1); }

// At a first start the first-run window is the first window of the process: its views must
// compile with what registering them registers, nothing that another window registered before.
// The check runs in a fresh process of this test program, where no other test has been.
TEST(OnboardingViews, CompileInAProcessWhereNoOtherWindowCame) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(compileTheViewAlone(), ::testing::ExitedWithCode(0), "");
}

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

  // Once shut down with the program, nothing opens it again.
  windows.shutdown();
  EXPECT_EQ(windows.window(), nullptr);
  windows.show();
  EXPECT_EQ(windows.window(), nullptr);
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
