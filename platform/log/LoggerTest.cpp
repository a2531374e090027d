/*
 * Logs two lines through a capture sink and checks that the fields of each record arrive
 * unchanged.
 */
#include "platform/log/Logger.h"

#include <gtest/gtest.h>

namespace quillory {
namespace {

TEST(Logger, CaptureSinkSeesSubsystemCategoryAndLevel) {
  ScopedLogCapture capture;
  Logger logger("com.brindle", "hotkey");
  logger.info("press held: a transcription is still running");
  // `process` passes its message twice, as the message and as the standard error line, which the
  // second record must show.
  logger.process("Brindle failed to register hot key 1");
  const auto records = capture.sink().records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].subsystem, "com.brindle");
  EXPECT_EQ(records[0].category, "hotkey");
  EXPECT_EQ(records[0].level, LogLevel::Info);
  EXPECT_TRUE(records[0].stderrLine.empty());
  EXPECT_EQ(records[1].stderrLine, "Brindle failed to register hot key 1");
  EXPECT_EQ(logLevelName(LogLevel::Warning), "WARN");
}

}  // namespace
}  // namespace quillory
