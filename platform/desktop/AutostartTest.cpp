#include "platform/desktop/Autostart.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/AtomicFile.h"
#include "tests/support/TestEnvironment.h"

namespace quillory {
namespace {

TEST(AutostartTest, EnableWritesAnEntryAndDisableRemovesIt) {
  testing::ScopedHome home;
  Autostart autostart("quillory", "Quillory", "/opt/My Apps/quillory");
  EXPECT_EQ(autostart.status(), Autostart::Status::NotRegistered);
  EXPECT_NO_THROW(autostart.disable());  // nothing to remove is not an error

  autostart.enable();
  EXPECT_EQ(autostart.status(), Autostart::Status::Enabled);
  std::error_code error;
  const auto entry = files::readFile(autostart.entryPath(), error);
  ASSERT_TRUE(entry.has_value());
  EXPECT_NE(entry->find("Exec=\"/opt/My Apps/quillory\"\n"), std::string::npos);
  EXPECT_NE(entry->find("\nIcon=quillory\n"), std::string::npos);
  EXPECT_EQ(autostart.entryPath().parent_path(), home.path() / ".config" / "autostart");

  autostart.disable();
  EXPECT_EQ(autostart.status(), Autostart::Status::NotRegistered);
}

TEST(AutostartTest, UnwritableFolderThrowsAReadableError) {
  testing::ScopedHome home;
  Autostart autostart("quillory", "Quillory", "/usr/bin/quillory");
  // A file where the folder should be.
  files::writeAtomically(autostart.entryPath().parent_path(), "x");
  EXPECT_THROW(autostart.enable(), std::runtime_error);
  EXPECT_EQ(autostart.status(), Autostart::Status::NotRegistered);
}

}  // namespace
}  // namespace quillory
