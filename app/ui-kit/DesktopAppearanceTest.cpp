// The desktop's light or dark preference as the windows follow it: the settings portal first,
// read without waiting for it and followed as it announces changes, else GTK's settings file;
// every window's tokens agree and change together.
#include <gtest/gtest.h>

#include <QDir>
#include <QSaveFile>

#include "app/ui-kit/DesktopAppearance.h"
#include "app/ui-kit/Tokens.h"
#include "tests/support/mock-portal/PortalBusTest.h"
#include "tests/support/offscreen-views/OffscreenViews.h"

namespace quillory {
namespace {

using testing::MockPortal;

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");

class DesktopAppearancePortalTest : public testing::PortalBusTest {
 protected:
  // The kit's view tests run in the same program and need a GUI application.
  static void SetUpTestSuite() { static testing::OffscreenViews::Application application; }
  DesktopAppearancePortalTest() { QDir(configFolder()).mkpath("gtk-3.0"); }
  QString configFolder() const { return QString::fromStdString(config_.path().string()); }
  // Replaces GTK's settings file as GTK's own tools do, by renaming a new one over it.
  void writeGtkSettings(bool dark) {
    QSaveFile file(configFolder() + "/gtk-3.0/settings.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(dark ? "[Settings]\ngtk-application-prefer-dark-theme=1\n" : "[Settings]\ngtk-theme-name=Adwaita\n");
    ASSERT_TRUE(file.commit());
  }

  files::PrivateTempDir config_{"quillory-appearance"};
};

TEST_F(DesktopAppearancePortalTest, EveryWindowFollowsThePortalsColourSchemeLive) {
  writeGtkSettings(false);
  MockPortal portal(busAddress(), {});
  ASSERT_TRUE(portal.registered());
  portal.settingValues[{kAppearance, "color-scheme"}] = 1u;

  DesktopAppearance appearance(*client_, configFolder());
  Tokens settingsWindow(appearance);
  Tokens notesWindow(appearance);
  int changes = 0;
  QObject::connect(&notesWindow, &Tokens::changed, [&] { ++changes; });
  ASSERT_TRUE(spinUntil([&] { return notesWindow.dark(); })) << "the portal's dark preference was not taken up";
  EXPECT_TRUE(settingsWindow.dark());
  EXPECT_EQ(changes, 1) << "the answers are taken together";

  portal.changeSetting(kAppearance, "color-scheme", 2u);
  ASSERT_TRUE(spinUntil([&] { return !notesWindow.dark(); }));
  EXPECT_FALSE(settingsWindow.dark());

  // No preference: GTK's setting decides, also as it changes.
  portal.changeSetting(kAppearance, "color-scheme", 0u);
  writeGtkSettings(true);
  ASSERT_TRUE(spinUntil([&] { return settingsWindow.dark() && notesWindow.dark(); }));
}

TEST_F(DesktopAppearancePortalTest, WithoutThePortalsSettingsGtksFileDecidesLive) {
  writeGtkSettings(true);
  MockPortal::Behaviour noSettings;
  noSettings.settings = false;
  MockPortal portal(busAddress(), noSettings);
  DesktopAppearance appearance(*client_, configFolder());
  EXPECT_TRUE(appearance.preferences().dark) << "the file is read at once";
  writeGtkSettings(false);
  EXPECT_TRUE(spinUntil([&] { return !appearance.preferences().dark; }));
  EXPECT_TRUE(appearance.preferences().appearanceKnown);
}

// A portal started after the program (on demand, or late in the session) is asked when it comes.
TEST_F(DesktopAppearancePortalTest, APortalThatStartsLaterIsAskedThen) {
  writeGtkSettings(false);
  DesktopAppearance appearance(*client_, configFolder());
  EXPECT_FALSE(appearance.preferences().dark);

  MockPortal portal(busAddress(), {});
  portal.settingValues[{kAppearance, "color-scheme"}] = 1u;
  EXPECT_TRUE(spinUntil([&] { return appearance.preferences().dark; }));
}

}  // namespace
}  // namespace quillory
