// What a Wayland desktop lacks for delivery and shortcuts is told from what was found there:
// nothing promises a question the desktop will never ask, nor warns of a binding the user made.
#include "app/main/DesktopBackends.h"

#include <gtest/gtest.h>

#include "platform/clock/VirtualScheduler.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

using State = portal::PortalKeyboard::State;

TEST(DesktopBackendsTest, TheDeliveryNoticesSayWhatIsMissingAndWhatHappensInstead) {
  struct Case {
    const char* desktop;
    State keyboard;
    bool canType;
    bool clipboard;
    const char* clipboardSays;  // a part of the notice; null: no notice
    const char* typingSays;
  };
  const Case cases[] = {
      {"sway: virtual keyboard and data control", State::Unavailable, true, true, nullptr, nullptr},
      {"KDE: the portal's keyboard and data control", State::Ready, true, true, nullptr, nullptr},
      {"weston: neither typing nor a clipboard, and no portal to ask",  State::Unavailable, false, false,
       "neither type into other applications nor use the clipboard", nullptr},
      {"a clipboard but no way to type", State::Unavailable, false, true, nullptr, "no way to type"},
      {"remote desktop refused", State::Refused, false, false, "asks again at its next start", nullptr},
      {"the keyboard refused, the clipboard through data control", State::Refused, false, true, nullptr,
       "was not allowed"},
      {"the portal failed", State::Failed, false, false, "could not give Quillory the clipboard", nullptr},
      {"typing without a clipboard to paste from", State::Ready, true, false, "does not let Quillory use the clipboard",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.desktop);
    const WaylandDeliveryNotices told = waylandDeliveryNotices(c.keyboard, c.canType, c.clipboard);
    for (const auto& [said, expected] : {std::pair{told.clipboard, c.clipboardSays}, std::pair{told.typing, c.typingSays}}) {
      if (expected == nullptr) {
        EXPECT_EQ(said, "");
      } else {
        EXPECT_TRUE(said.contains(QString::fromUtf8(expected))) << said.toStdString();
        // Nothing tells the user to wait for a question.
        EXPECT_FALSE(said.contains("when the desktop asks")) << said.toStdString();
      }
    }
  }
}

// "quillory start-dictation" seen lately proves a key of the desktop's runs it: up to 30 days after
// its last use the tooltip names that key instead of sending the warning.
TEST(DesktopBackendsTest, ACommandSeenWithinThirtyDaysNamesTheDesktopsKeyInsteadOfWarning) {
  using Shortcuts = portal::PortalShortcuts::State;
  using namespace std::chrono_literals;
  const files::PrivateTempDir folder;
  const std::filesystem::path seen = folder.createFile();
  const WallTime used = std::chrono::file_clock::to_sys(std::filesystem::last_write_time(seen));
  const std::filesystem::path never = folder.path() / "never-written";
  struct Case {
    const char* when;
    const std::filesystem::path& file;
    WallTime now;
    bool lately;
  };
  const Case cases[] = {
      {"a day ago", seen, used + 24h, true},
      {"a minute short of 30 days", seen, used + 24h * 30 - 1min, true},
      {"a minute past 30 days", seen, used + 24h * 30 + 1min, false},
      {"never", never, used, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    const VirtualScheduler clock(c.now);
    const bool lately = commandSeenLately(c.file, clock);
    EXPECT_EQ(lately, c.lately);
    for (const Shortcuts shortcuts : {Shortcuts::Unavailable, Shortcuts::Refused}) {
      const ShortcutsNotice notice = shortcutsNotice(shortcuts, lately);
      EXPECT_EQ(notice.post, !c.lately) << notice.text.toStdString();
      EXPECT_EQ(notice.text.startsWith("Dictate with the key your desktop runs"), c.lately) << notice.text.toStdString();
    }
  }
  // A desktop without shortcut settings (weston) is not sent to them.
  for (const Shortcuts shortcuts : {Shortcuts::Unavailable, Shortcuts::Refused}) {
    const QString told = shortcutsNotice(shortcuts, false, false).text;
    EXPECT_FALSE(told.contains("shortcut settings")) << told.toStdString();
    EXPECT_TRUE(told.contains("weston.ini")) << told.toStdString();
    EXPECT_TRUE(shortcutsNotice(shortcuts, false, false).post);
    const ShortcutsNotice seen = shortcutsNotice(shortcuts, true, false);
    EXPECT_FALSE(seen.post);
    EXPECT_TRUE(seen.text.startsWith("Dictate by running")) << seen.text.toStdString();
    EXPECT_TRUE(shortcutsNotice(shortcuts, false, true).text.contains("shortcut settings"));
  }
  // Shortcuts of the portal's own in force: nothing to say, whatever was seen.
  EXPECT_EQ(shortcutsNotice(Shortcuts::Bound, true), ShortcutsNotice{});
  EXPECT_EQ(shortcutsNotice(Shortcuts::Bound, false), ShortcutsNotice{});
}

}  // namespace
}  // namespace quillory
