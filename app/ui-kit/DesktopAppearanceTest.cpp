// The desktop's appearance preferences: how the settings are resolved, and the light or dark
// preference as the windows follow it (the settings portal first, read without waiting for it and
// followed as it announces changes, else GTK's settings file; every window's tokens agree and
// change together).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <map>

#include "app/ui-kit/DesktopAppearance.h"
#include "app/ui-kit/Tokens.h"
#include "platform/files/PrivateTempDir.h"
#include "tests/support/mock-portal/PortalBusTest.h"
#include "tests/support/offscreen-views/OffscreenViews.h"

namespace quillory {
namespace {

using testing::MockPortal;

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");

TEST(DesktopAppearanceTest, PreferencesFromTheDesktopsSettings) {
  using Settings = std::map<std::pair<QString, QString>, QVariant>;
  struct Case {
    const char* what;
    Settings settings;
    DesktopPreferences expected;
  };
  const QString a = "org.freedesktop.appearance";
  const QString g = "org.gnome.desktop.interface";
  const Case cases[] = {
      {"nothing said", {}, {}},
      {"portal dark", {{{a, "color-scheme"}, 1u}}, {true, false, false, 1.0, true}},
      {"portal light over a dark theme", {{{a, "color-scheme"}, 2u}, {{g, "gtk-theme"}, "Adwaita-dark"}},
       {false, false, false, 1.0, true}},
      {"no preference: GNOME's theme", {{{a, "color-scheme"}, 0u}, {{g, "gtk-theme"}, "Adwaita-dark"}},
       {true, false, false, 1.0, true}},
      {"KDE's scheme", {{{"org.kde.kdeglobals.General", "ColorScheme"}, "BreezeDark"}},
       {true, false, false, 1.0, true}},
      {"GNOME animations off, high contrast, large text",
       {{{g, "enable-animations"}, false},
        {{"org.gnome.desktop.a11y.interface", "high-contrast"}, true},
        {{g, "text-scaling-factor"}, 1.25}},
       {false, true, true, 1.25, false}},
      {"KDE animations at zero", {{{"org.kde.kdeglobals.KDE", "AnimationDurationFactor"}, "0"}},
       {false, true, false, 1.0, false}},
      {"portal contrast", {{{a, "contrast"}, 1u}}, {false, false, true, 1.0, false}},
      {"absurd text scale ignored", {{{g, "text-scaling-factor"}, 40.0}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DesktopPreferences p =
        resolveDesktopPreferences([&](const QString& ns, const QString& key) -> std::optional<QVariant> {
          const auto it = c.settings.find({ns, key});
          if (it == c.settings.end()) return std::nullopt;
          return it->second;
        });
    EXPECT_EQ(p.dark, c.expected.dark);
    EXPECT_EQ(p.reduceMotion, c.expected.reduceMotion);
    EXPECT_EQ(p.increaseContrast, c.expected.increaseContrast);
    EXPECT_DOUBLE_EQ(p.textScale, c.expected.textScale);
    EXPECT_EQ(p.appearanceKnown, c.expected.appearanceKnown);
  }
}

// Writes a desktop's settings file.
void writeFile(const QString& path, const char* text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(text);
}

TEST(DesktopAppearanceTest, SettingsFilesOfGtkAndKde) {
  files::PrivateTempDir dir;
  const QString folder = QString::fromStdString(dir.path().string());
  QDir(folder).mkpath("gtk-3.0");
  writeFile(folder + "/gtk-3.0/settings.ini", "[Settings]\ngtk-theme-name=Adwaita-dark\ngtk-enable-animations=0\n");
  writeFile(folder + "/kdeglobals", "[KDE]\nAnimationDurationFactor=0.5\n");
  const DesktopPreferences p = resolveDesktopPreferences(settingsFileLookup(folder));
  EXPECT_TRUE(p.dark);
  EXPECT_TRUE(p.reduceMotion);  // GTK's switch comes before KDE's speed
  EXPECT_FALSE(p.increaseContrast);

  // KDE's own scheme sits in kdeglobals' [General] section, which an INI reader takes as its top level.
  files::PrivateTempDir kdeOnly;
  const QString kdeFolder = QString::fromStdString(kdeOnly.path().string());
  writeFile(kdeFolder + "/kdeglobals", "[General]\nColorScheme=BreezeDark\n\n[KDE]\nAnimationDurationFactor=0\n");
  const DesktopPreferences kdeScheme = resolveDesktopPreferences(settingsFileLookup(kdeFolder));
  EXPECT_TRUE(kdeScheme.appearanceKnown);
  EXPECT_TRUE(kdeScheme.dark);
  EXPECT_TRUE(kdeScheme.reduceMotion);
}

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
