/*
 * Switches the start at login on and then off within a scoped home, making each request twice.
 */
#include "app/shell/LaunchAtLogin.h"

#include <gtest/gtest.h>

#include "platform/desktop/Autostart.h"
#include "tests/support/TestEnvironment.h"

namespace quillory {
namespace {

TEST(LaunchAtLoginTest, ChangesOnlyWhatDiffers) {
  testing::ScopedHome home;
  Autostart autostart("quillory", "Quillory", "/usr/bin/quillory");
  setLaunchAtLogin(autostart, true);
  EXPECT_EQ(autostart.status(), Autostart::Status::Enabled);
  setLaunchAtLogin(autostart, true);
  setLaunchAtLogin(autostart, false);
  EXPECT_EQ(autostart.status(), Autostart::Status::NotRegistered);
  // Already removed, so this returns before reaching disable().
  EXPECT_NO_THROW(setLaunchAtLogin(autostart, false));
}

}  // namespace
}  // namespace quillory
