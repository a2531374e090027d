#include "platform/desktop/ApplicationIcons.h"

#include <gtest/gtest.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

class ApplicationIconsTest : public ::testing::Test {
 protected:
  void entry(const std::filesystem::path& folder, const std::string& file, const std::string& text) {
    files::writeAtomically(folder / "applications" / file, text);
  }
  files::PrivateTempDir dir{"quillory-app-icons"};
  std::filesystem::path user = dir.path() / "user";
  std::filesystem::path system = dir.path() / "system";
  ApplicationIcons icons{{user, system}};
};

TEST_F(ApplicationIconsTest, FindsTheEntryByIdNameOrWindowClass) {
  entry(system, "org.gnome.TextEditor.desktop",
        "[Desktop Entry]\nName=Text Editor\nIcon=org.gnome.TextEditor\n[Desktop Action new]\nIcon=other\n");
  entry(system, "xterm.desktop", "[Desktop Entry]\nName=XTerm\nIcon = /usr/share/pixmaps/xterm-color_48x48.xpm \n");
  entry(system, "firefox-esr.desktop", "[Desktop Entry]\nIcon=firefox-esr\nStartupWMClass=Firefox-esr\n");
  entry(system, "tool.desktop", "[Desktop Entry]\nName=No icon\n");

  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"org.gnome.TextEditor", "org.gnome.TextEditor"},
      {"XTerm", "/usr/share/pixmaps/xterm-color_48x48.xpm"},  // the class, case aside
      {"Firefox-esr", "firefox-esr"},
      {"tool", std::nullopt},
      {"Unknown", std::nullopt},
      {"", std::nullopt},
      {"../system/applications/xterm", std::nullopt},  // never a path
  };
  for (const auto& [identifier, icon] : cases) EXPECT_EQ(icons.iconName(identifier), icon) << identifier;
}

TEST_F(ApplicationIconsTest, TheUsersEntryWinsAndAHiddenOneHidesTheApplication) {
  entry(system, "editor.desktop", "[Desktop Entry]\nIcon=system-icon\n");
  entry(user, "editor.desktop", "[Desktop Entry]\nIcon=user-icon\n");
  EXPECT_EQ(icons.iconName("editor"), "user-icon");

  entry(system, "gone.desktop", "[Desktop Entry]\nIcon=gone\n");
  entry(user, "gone.desktop", "[Desktop Entry]\nIcon=gone\nHidden=true\n");
  EXPECT_EQ(icons.iconName("gone"), std::nullopt);
}

}  // namespace
}  // namespace quillory
