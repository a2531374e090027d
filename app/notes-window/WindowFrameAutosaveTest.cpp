#include "app/notes-window/WindowFrameAutosave.h"

#include <gtest/gtest.h>

#include "platform/defaults/MemorySettingsStore.h"

namespace quillory {
namespace {

// A frame read from the settings file sizes a window only within what a window can be (32767
// pixels a side on X11); a wrong-typed or unreadable one gives none.
TEST(WindowFrameAutosave, ASavedFrameIsReadWithinAWindowsRange) {
  struct Case {
    SettingsValue stored;
    std::optional<QRect> frame;
  };
  const std::vector<Case> cases{
      {std::string("10 20 800 600"), QRect(10, 20, 800, 600)},
      {std::string("-32767 -32767 32767 32767"), QRect(-32767, -32767, 32767, 32767)},
      {std::string("0 0 32768 600"), std::nullopt},
      {std::string("0 0 800 32768"), std::nullopt},
      {std::string("0 0 2147483647 600"), std::nullopt},
      {std::string("-32768 0 800 600"), std::nullopt},
      {std::string("0 32768 800 600"), std::nullopt},
      {std::string("0 0 0 600"), std::nullopt},
      {std::string("0 0 800"), std::nullopt},
      {std::string("0 0 800 six hundred"), std::nullopt},
      {std::int64_t{800}, std::nullopt},
      {1.8e308, std::nullopt},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    MemorySettingsStore store;
    store.set("NSWindow Frame Notes", cases[i].stored);
    EXPECT_EQ(WindowFrameAutosave(store, QStringLiteral("Notes")).savedFrame(), cases[i].frame);
  }
}

}  // namespace
}  // namespace quillory
