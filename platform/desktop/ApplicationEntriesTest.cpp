#include "platform/desktop/ApplicationEntries.h"

#include <gtest/gtest.h>

#include "platform/desktop/NamedFrontmost.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

class ApplicationEntriesTest : public ::testing::Test {
 protected:
  void entry(const std::filesystem::path& folder, const std::string& file, const std::string& text) {
    files::writeAtomically(folder / "applications" / file, text);
  }
  files::PrivateTempDir dir{"quillory-app-entries"};
  std::filesystem::path user = dir.path() / "user";
  std::filesystem::path system = dir.path() / "system";
  ApplicationEntries entries{{user, system}, {"de_DE", "de"}};
};

TEST_F(ApplicationEntriesTest, FindsTheEntryByIdNameWindowClassOrProgram) {
  entry(system, "org.gnome.TextEditor.desktop",
        "[Desktop Entry]\nName=Text Editor\nName[de]=Texteditor\nExec=gnome-text-editor %U\n"
        "Icon=org.gnome.TextEditor\n[Desktop Action new]\nIcon=other\nName=New Window\n");
  entry(system, "xterm.desktop", "[Desktop Entry]\nName=XTerm\nIcon = /usr/share/pixmaps/xterm-color_48x48.xpm \n");
  entry(system, "firefox-esr.desktop",
        "[Desktop Entry]\nName=Firefox ESR\nName[de_DE]=Firefox (ESR)\nIcon=firefox-esr\nStartupWMClass=Firefox-esr\n");
  entry(system, "assistant-qt6.desktop",
        "[Desktop Entry]\nName=Qt 6 Assistant\nExec=env QT_SCALE=1 /usr/lib/qt6/bin/assistant\nIcon=assistant-qt6\n");
  entry(system, "tool.desktop", "[Desktop Entry]\nName=Tool without an icon\n");
  // As Debian installs them.
  entry(system, "libreoffice-writer.desktop",
        "[Desktop Entry]\nName=LibreOffice Writer\nIcon=libreoffice-writer\nExec=libreoffice --writer %U\n"
        "StartupWMClass=libreoffice-writer\n");
  entry(system, "libreoffice-calc.desktop",
        "[Desktop Entry]\nName=LibreOffice Calc\nIcon=libreoffice-calc\nExec=libreoffice --calc %U\n"
        "StartupWMClass=libreoffice-calc\n");
  entry(system, "org.xfce.mousepad.desktop", "[Desktop Entry]\nName=Mousepad\nIcon=org.xfce.mousepad\nExec=mousepad %U\n");
  entry(system, "org.example.Viewer.desktop", "[Desktop Entry]\nName=Viewer\nIcon=viewer\nStartupWMClass=viewer-main\n");

  using Found = std::optional<ApplicationEntry>;
  const std::pair<std::string, Found> cases[] = {
      {"org.gnome.TextEditor", ApplicationEntry{"Texteditor", "org.gnome.TextEditor", "org.gnome.TextEditor"}},  // the language, without region
      {"gnome-text-editor", ApplicationEntry{"Texteditor", "org.gnome.TextEditor", "org.gnome.TextEditor"}},     // the program it starts
      {"XTerm", ApplicationEntry{"XTerm", "/usr/share/pixmaps/xterm-color_48x48.xpm", "xterm"}},  // the file, case aside
      {"Firefox-esr", ApplicationEntry{"Firefox (ESR)", "firefox-esr", "firefox-esr"}},
      {"viewer-main", ApplicationEntry{"Viewer", "viewer", "org.example.Viewer"}},  // its window class
      {"assistant", ApplicationEntry{"Qt 6 Assistant", "assistant-qt6", "assistant-qt6"}},  // after env and its settings
      {"tool", ApplicationEntry{"Tool without an icon", "", "tool"}},
      {"libreoffice-writer", ApplicationEntry{"LibreOffice Writer", "libreoffice-writer", "libreoffice-writer"}},
      {"libreoffice-calc", ApplicationEntry{"LibreOffice Calc", "libreoffice-calc", "libreoffice-calc"}},
      {"Mousepad", ApplicationEntry{"Mousepad", "org.xfce.mousepad", "org.xfce.mousepad"}},  // the program, case aside
      {"org.libreoffice", std::nullopt},  // what LibreOffice's windows give as their application id
      {"Unknown", std::nullopt},
      {"", std::nullopt},
      {"../system/applications/xterm", std::nullopt},  // never a path
  };
  for (const auto& [identifier, expected] : cases) EXPECT_EQ(entries.find(identifier), expected) << identifier;
  EXPECT_EQ(entries.iconName("tool"), std::nullopt);
  EXPECT_EQ(entries.iconName("xterm"), "/usr/share/pixmaps/xterm-color_48x48.xpm");
}

TEST_F(ApplicationEntriesTest, TheUsersEntryWinsAndAHiddenOneHidesTheApplication) {
  entry(system, "editor.desktop", "[Desktop Entry]\nIcon=system-icon\n");
  entry(user, "editor.desktop", "[Desktop Entry]\nIcon=user-icon\n");
  EXPECT_EQ(entries.iconName("editor"), "user-icon");

  entry(system, "gone.desktop", "[Desktop Entry]\nIcon=gone\n");
  entry(user, "gone.desktop", "[Desktop Entry]\nIcon=gone\nHidden=true\n");
  EXPECT_EQ(entries.find("gone"), std::nullopt);
}

// The application in front is named as the desktop names it, on each look and each change; its
// identifier stays what the window said, and one without an entry keeps the name it came with.
TEST_F(ApplicationEntriesTest, TheFrontmostApplicationTakesItsEntrysName) {
  entry(system, "libreoffice-writer.desktop", "[Desktop Entry]\nName=LibreOffice Writer\nIcon=libreoffice-writer\n");
  FakeFrontmost windows;
  NamedFrontmost named(windows, entries);
  std::vector<RunningApplication> seen;
  named.setOnChange([&](const RunningApplication& app) { seen.push_back(app); });

  windows.activate({.pid = 7, .identifier = "libreoffice-writer", .name = "libreoffice-writer"});
  windows.activate({.pid = 8, .identifier = "quux", .name = "Quux"});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].name, "LibreOffice Writer");
  EXPECT_EQ(seen[0].identifier, "libreoffice-writer");
  EXPECT_EQ(seen[1].name, "Quux");
  windows.current = RunningApplication{.identifier = "libreoffice-writer", .name = "libreoffice-writer"};
  EXPECT_EQ(named.frontmost()->name, "LibreOffice Writer");

  // A prompt holding the keys while another window is active, and the windows shown, are the
  // session's own answers, not the active window again.
  windows.focused = RunningApplication{.pid = 9, .identifier = "gcr-prompter", .name = "gcr-prompter"};
  windows.shown = {*windows.focused, *windows.current};
  EXPECT_EQ(named.keyboardFocus()->identifier, "gcr-prompter");
  ASSERT_EQ(named.shownWindows().size(), 2u);
  EXPECT_EQ(named.shownWindows()[0].identifier, "gcr-prompter");
  EXPECT_EQ(named.shownWindows()[1].name, "LibreOffice Writer");
}

// LibreOffice's windows give "org.libreoffice", which no entry names, beside the class of each
// program: the class names the application, and the window is still brought back by what it gave.
TEST_F(ApplicationEntriesTest, AnIdentifierWithoutAnEntryGivesWayToTheWindowsClass) {
  entry(system, "libreoffice-writer.desktop",
        "[Desktop Entry]\nName=LibreOffice Writer\nExec=libreoffice --writer %U\nStartupWMClass=libreoffice-writer\n");
  entry(system, "libreoffice-calc.desktop",
        "[Desktop Entry]\nName=LibreOffice Calc\nExec=libreoffice --calc %U\nStartupWMClass=libreoffice-calc\n");
  entry(system, "org.xfce.mousepad.desktop", "[Desktop Entry]\nName=Mousepad\nExec=mousepad %U\n");
  FakeFrontmost windows;
  NamedFrontmost named(windows, entries);
  // One process shows both programs' windows, under one identifier.
  const RunningApplication writer{.pid = 7, .identifier = "org.libreoffice", .name = "libreoffice-writer"};
  const RunningApplication calc{.pid = 7, .identifier = "org.libreoffice", .name = "libreoffice-calc"};
  const struct {
    RunningApplication window;
    std::string identifier, name;
  } cases[] = {
      {writer, "libreoffice-writer", "LibreOffice Writer"},
      {calc, "libreoffice-calc", "LibreOffice Calc"},
      {{.identifier = "Mousepad", .name = "Mousepad"}, "Mousepad", "Mousepad"},  // found as it is: kept
      {{.identifier = "org.libreoffice", .name = "Soffice"}, "org.libreoffice", "Soffice"},  // neither names one
  };
  for (const auto& c : cases) {
    windows.current = c.window;
    EXPECT_EQ(named.frontmost()->identifier, c.identifier) << c.window.name;
    EXPECT_EQ(named.frontmost()->name, c.name) << c.window.name;
  }
  // Each program's own window comes forward, whichever was listed or in front first.
  windows.running = {calc, writer};
  EXPECT_TRUE(named.bringToFront("libreoffice-writer"));
  EXPECT_EQ(windows.current, writer);
  EXPECT_TRUE(named.bringToFront("libreoffice-calc"));
  EXPECT_EQ(windows.current, calc);
  EXPECT_TRUE(named.bringToFront("libreoffice-writer"));
  EXPECT_EQ(windows.current, writer);
  windows.current.reset();
  windows.running = {writer};
  EXPECT_FALSE(named.bringToFront("libreoffice-calc"));
  EXPECT_EQ(windows.current, std::nullopt);
}

TEST(ApplicationEntriesLanguages, FromTheLocale) {
  const char* saved[] = {std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
  const std::string keep[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : "",
                              saved[3] ? saved[3] : ""};
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  ::setenv("LANG", "pt_BR.UTF-8", 1);
  ::setenv("LANGUAGE", "fr_CA:en", 1);
  EXPECT_EQ(ApplicationEntries::localeLanguages(), (std::vector<std::string>{"fr_CA", "fr", "en", "pt_BR", "pt"}));
  ::setenv("LANG", "C", 1);
  EXPECT_EQ(ApplicationEntries::localeLanguages(), std::vector<std::string>{});
  const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  for (int i = 0; i < 4; ++i) {
    if (saved[i] != nullptr) ::setenv(names[i], keep[i].c_str(), 1); else ::unsetenv(names[i]);
  }
}

}  // namespace
}  // namespace quillory
