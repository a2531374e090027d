// What a Wayland desktop lacks for delivery is told from what was found there: nothing promises a
// question the desktop will never ask.
#include "app/main/DesktopBackends.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quillory
