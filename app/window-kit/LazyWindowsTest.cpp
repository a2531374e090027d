// The windows' module when it cannot be opened, and the stand-ins in front of it: the program
// tells the user once, shows nothing and goes on; a call that needs no window opens nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "app/shell/ProgramNotices.h"
#include "app/window-kit/LazyWindows.h"
#include "app/window-kit/WindowModule.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"

namespace quillory {
namespace {

struct ModuleRig {
  files::PrivateTempDir folder{"quillory-windows-module"};
  int notified = 0;
  ProgramNotices notices{[this](const QString&, const QString&) { ++notified; }};
  WindowModule module{folder.path(), notices};

  bool told() const { return !notices.text(QStringLiteral("windows-unavailable")).isEmpty(); }
};

TEST(WindowModule, OneThatCannotBeOpenedIsToldOnceAndGivesNoKit) {
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present ? "a file that is no library" : "no file");
    ScopedLogCapture log;
    ModuleRig rig;
    if (present) std::ofstream(rig.folder.path() / WindowModule::kFileName) << "not a shared library";
    EXPECT_EQ(rig.module.kit(), nullptr);
    EXPECT_TRUE(rig.told());
    EXPECT_EQ(rig.module.kit(), nullptr);
    EXPECT_EQ(rig.notified, 1);
    // The loader's own words, naming the file it tried first.
    const auto messages = log.sink().messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find((rig.folder.path() / WindowModule::kFileName).string()), std::string::npos)
        << messages[0];
  }
}

TEST(LazyWindows, CallsThatNeedNoWindowLeaveTheModuleUnopened) {
  ModuleRig rig;
  VirtualScheduler scheduler;
  LazyActionPalette palette(rig.module, ActionPaletteWindowParts{.scheduler = scheduler});
  LazyOnboardingWindow onboarding(rig.module, {});
  palette.dismiss(true);
  palette.resignKey();
  onboarding.close();
  // Without its services the first-run window shows nothing, so it needs no module either.
  onboarding.show();
  EXPECT_FALSE(rig.told());

  // The first call that needs a window finds none: nothing shows, and the user hears why.
  palette.show(PaletteSession{});
  EXPECT_TRUE(rig.told());
  palette.dismiss(true);
  onboarding.shutdown();
  EXPECT_EQ(rig.notified, 1);
}

}  // namespace
}  // namespace quillory
