#include "platform/desktop/wayland/WaylandFrontmost.h"

#include <gtest/gtest.h>

namespace quillory {
namespace {

RunningApplication accessible(std::string identifier, std::string name, std::string title) {
  return RunningApplication{.pid = 42, .identifier = std::move(identifier), .name = std::move(name),
                            .title = std::move(title)};
}

TEST(WaylandFrontmostTest, TheCompositorsActivatedWindowDecidesAndAtspiLendsItsProcessOnlyToTheSameWindow) {
  struct Case {
    const char* what;
    std::optional<Toplevel> activated;
    std::optional<RunningApplication> atspi;
    std::optional<RunningApplication> expected;
  };
  const Case cases[] = {
      {"nothing activated: nobody is in front, whatever AT-SPI last saw", std::nullopt,
       accessible("org.gnome.TextEditor", "gnome-text-editor", "Untitled"), std::nullopt},
      {"a terminal AT-SPI does not know: the last AT-SPI application is not it", Toplevel{"foot", "~"},
       accessible("org.gnome.TextEditor", "gnome-text-editor", "Untitled"),
       RunningApplication{.identifier = "foot", .name = "foot", .title = "~"}},
      {"the same window by its title", Toplevel{"org.gnome.TextEditor", "Untitled"},
       accessible("gnome-text-editor", "gnome-text-editor", "Untitled"),
       RunningApplication{.pid = 42, .identifier = "org.gnome.TextEditor", .name = "gnome-text-editor",
                          .title = "Untitled"}},
      {"the same application by its name, the title told by neither",
       Toplevel{"kwrite", ""}, accessible("kwrite", "KWrite", ""),
       RunningApplication{.pid = 42, .identifier = "kwrite", .name = "KWrite"}},
      {"a window without an application id goes by its title", Toplevel{"", "Notes"}, std::nullopt,
       RunningApplication{.name = "Notes", .title = "Notes"}},
      {"KWin names the process: the AT-SPI application of that process is the window's",
       Toplevel{"org.kde.kwrite", "Untitled — KWrite", 42}, accessible("kwrite", "kwrite", "Document 1"),
       RunningApplication{.pid = 42, .identifier = "org.kde.kwrite", .name = "kwrite", .title = "Untitled — KWrite"}},
      {"KWin's process of a terminal AT-SPI does not know", Toplevel{"foot", "~", 7},
       accessible("org.gnome.TextEditor", "gnome-text-editor", "Untitled"),
       RunningApplication{.pid = 7, .identifier = "foot", .name = "foot", .title = "~"}},
      {"a reverse-DNS id names the program AT-SPI names (Qt's KWrite on sway: the titles differ)",
       Toplevel{"org.kde.kwrite", "Untitled — KWrite"}, accessible("kwrite", "kwrite", "Document 1"),
       RunningApplication{.pid = 42, .identifier = "org.kde.kwrite", .name = "kwrite", .title = "Untitled — KWrite"}},
      {"a reverse-DNS id of another program", Toplevel{"org.kde.kate", "Untitled — Kate"},
       accessible("kwrite", "kwrite", "Document 1"),
       RunningApplication{.identifier = "org.kde.kate", .name = "org.kde.kate", .title = "Untitled — Kate"}},
      {"an id ending in a dot", Toplevel{"org.", ""}, accessible("", "", ""),
       RunningApplication{.identifier = "org.", .name = "org."}},
      {"an empty title matches nothing", Toplevel{"foot", ""}, accessible("gedit", "gedit", ""),
       RunningApplication{.identifier = "foot", .name = "foot"}},
      {"the same application by its identifier alone", Toplevel{"gedit", ""}, accessible("gedit", "Text Editor", ""),
       RunningApplication{.pid = 42, .identifier = "gedit", .name = "Text Editor"}},
      {"two unknown processes are not one", Toplevel{"foot", "~"},
       RunningApplication{.pid = 0, .identifier = "gedit", .name = "gedit", .title = "Untitled"},
       RunningApplication{.identifier = "foot", .name = "foot", .title = "~"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(joinFrontmost(c.activated, c.atspi), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace quillory
