/*
 * Checks how desktopFileIdOf finds the launcher's variable in a NUL-separated environment block
 * and reduces its path to the bare id.
 */
#include "platform/accessibility/atspi/AtspiFrontmost.h"

#include <gtest/gtest.h>

namespace quillory {
namespace {

TEST(AtspiFrontmostTest, TheDesktopFileIdComesFromTheLaunchersVariable) {
  using namespace std::string_literals;
  // The s suffix keeps the embedded NULs; a plain literal turned into a std::string would end at
  // the first.
  const std::pair<std::string, std::string> cases[] = {
      {"HOME=/root\0GIO_LAUNCHED_DESKTOP_FILE=/usr/share/applications/org.gnome.TextEditor.desktop\0"s,
       "org.gnome.TextEditor"},
      {"GIO_LAUNCHED_DESKTOP_FILE=/home/a/.local/share/applications/editor.desktop"s, "editor"},
      {"GIO_LAUNCHED_DESKTOP_FILE_PID=12\0PATH=/usr/bin\0"s, ""},
      {"GIO_LAUNCHED_DESKTOP_FILE=/tmp/notadesktopfile\0"s, ""},
      {""s, ""},
  };
  for (const auto& [environ, id] : cases) EXPECT_EQ(desktopFileIdOf(environ), id) << environ;
}

}  // namespace
}  // namespace quillory
