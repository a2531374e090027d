/*
 * Writes three desktop entries into a temporary home folder and checks which name and identifier
 * shownApplication gives for notes kept in different ways. The table covers identifiers, window
 * classes, names of their own and values that no entry matches.
 */
#include "app/notes-model/ShownApplication.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TestEnvironment.h"

namespace quillory {
namespace {

TEST(ShownApplication, ANoteKeptUnderItsIdentifierIsShownByItsEntrysNameAndIcon) {
  testing::ScopedHome home;
  const auto folder = home.path() / ".local/share/applications";
  std::filesystem::create_directories(folder);
  // The entries must be on disk before the first lookup, because shownApplication remembers each
  // answer, a miss included, for the life of the process.
  std::ofstream(folder / "test-writer.desktop") << "[Desktop Entry]\nType=Application\nName=Test Writer\n"
                                                   "Icon=test-writer\nExec=test-writer %U\n";
  std::ofstream(folder / "libreoffice-writer.desktop") << "[Desktop Entry]\nName=LibreOffice Writer\nExec=libreoffice --writer %U\n"
                                                          "StartupWMClass=libreoffice-writer\n";
  // This entry declares no StartupWMClass, so the class "Mousepad" must lead to it through
  // something else the entry holds.
  std::ofstream(folder / "org.xfce.mousepad.desktop") << "[Desktop Entry]\nName=Mousepad\nExec=mousepad %U\n";
  struct Case {
    const char* what;
    std::string appName;
    std::optional<std::string> bundleID;
    ShownApplication shown;
  };
  // The kept identifier is tried first and the name second. "org.libreoffice" finds nothing, so
  // "libreoffice-writer" is looked up and both shown values come from its entry. "My Writer"
  // differs from its identifier, which did find an entry, so the name stays and only the
  // identifier is taken from the entry.
  const Case cases[] = {
      {"the identifier as name and identifier", "test-writer", "test-writer", {"Test Writer", "test-writer"}},
      {"the identifier as name, none kept", "test-writer", std::nullopt, {"Test Writer", "test-writer"}},
      {"a name of its own stays", "My Writer", "test-writer", {"My Writer", "test-writer"}},
      {"an identifier no entry names", "no-such-app", "no-such-app", {"no-such-app", "no-such-app"}},
      {"a name without identifier and entry", "Terminal", std::nullopt, {"Terminal", std::nullopt}},
      {"a class beside an identifier no entry names", "libreoffice-writer", "org.libreoffice",
       {"LibreOffice Writer", "libreoffice-writer"}},
      {"a class as name and identifier", "Mousepad", "Mousepad", {"Mousepad", "org.xfce.mousepad"}},
      {"the entry's name and file name", "Mousepad", "org.xfce.mousepad", {"Mousepad", "org.xfce.mousepad"}},
      {"no name kept", "", "org.xfce.mousepad", {"Mousepad", "org.xfce.mousepad"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(shownApplication(Transcript::Delivery{c.appName, c.bundleID}), c.shown);
  }
}

}  // namespace
}  // namespace quillory
