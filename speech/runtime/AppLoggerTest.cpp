/*
 * Checks filtering, mirroring and subsystem handling by reading back the records that a scoped
 * capture collects. The logger settings belong to the whole process, so the fixture puts them back
 * after each test; without that, one test's level or subsystem would leak into the next.
 */
#include "speech/runtime/AppLogger.h"

#include <gtest/gtest.h>

#include <regex>

namespace sonwick {
namespace {

using quillory::LogRecord;

class AppLoggerTest : public ::testing::Test {
 protected:
  // These values repeat the initial ones in AppLogger and must change together with them.
  void TearDown() override {
    AppLogger::setMinimumLevel(AppLogger::Level::debug);
    AppLogger::setMirrorsToConsole(true);
    AppLogger::setDefaultSubsystem("com.tarnvale");
  }
  quillory::ScopedLogCapture capture;
};

// Each message is the first letter of its level, so a list of captured messages shows which levels
// got through.
void logEveryLevel(const AppLogger& logger) {
  logger.debug("d");
  logger.info("i");
  logger.notice("n");
  logger.warning("w");
  logger.error("e");
  logger.fault("f");
}

TEST_F(AppLoggerTest, InitialConfigurationLogsAllAndMirrorsWarningsAndAbove) {
  EXPECT_EQ(AppLogger::configuration(), (AppLogger::Configuration{AppLogger::Level::debug, true}));
  AppLogger logger("ASR");
  logEveryLevel(logger);
  const auto records = capture.sink().records();
  ASSERT_EQ(records.size(), 6u);
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].subsystem, "com.tarnvale");
    EXPECT_EQ(records[i].category, "ASR");
    // Indices 0 to 2 are debug, info and notice, which carry no console line; 3 to 5 are warning,
    // error and fault.
    EXPECT_EQ(records[i].stderrLine.empty(), i < 3) << records[i].message;
  }
  // The time is matched by its digits alone, so the result does not depend on the clock or the
  // time zone.
  EXPECT_TRUE(std::regex_match(records[3].stderrLine,
                               std::regex(R"(\[\d\d:\d\d:\d\d\.\d\d\d\] \[WARN\] \[Sonwick\.ASR\] w)")))
      << records[3].stderrLine;
  EXPECT_NE(records[4].stderrLine.find("] [ERROR] [Sonwick.ASR] e"), std::string::npos);
  EXPECT_NE(records[5].stderrLine.find("] [FAULT] [Sonwick.ASR] f"), std::string::npos);
}

TEST_F(AppLoggerTest, MinimumLevelAndMirrorSwitch) {
  AppLogger logger("X");
  AppLogger::setMinimumLevel(AppLogger::Level::error);
  logEveryLevel(logger);
  EXPECT_EQ(capture.sink().messages(), (std::vector<std::string>{"e", "f"}));

  // Drops the two records from above, so that the count of six covers the second round only.
  capture.sink().clear();
  AppLogger::setMinimumLevel(AppLogger::Level::debug);
  AppLogger::setMirrorsToConsole(false);
  logEveryLevel(logger);
  const auto records = capture.sink().records();
  ASSERT_EQ(records.size(), 6u);
  for (const auto& r : records) EXPECT_TRUE(r.stderrLine.empty());
}

TEST_F(AppLoggerTest, ConsoleLineKeepsMessageAndCategoryAsGiven) {
  const auto line = AppLogger::consoleLine(AppLogger::Level::warning, "", "a\nb");
  // The time prefix, "[HH:mm:ss.SSS] " with its trailing space, is 15 characters long; cutting it
  // off leaves text that can be compared exactly.
  EXPECT_EQ(line.substr(15), "[WARN] [Sonwick.] a\nb");
}

TEST_F(AppLoggerTest, LevelsFromRawValues) {
  EXPECT_EQ(AppLogger::levelFromRaw(3), AppLogger::Level::warning);
  EXPECT_FALSE(AppLogger::levelFromRaw(6));
  EXPECT_FALSE(AppLogger::levelFromRaw(-1));
  EXPECT_LT(AppLogger::Level::notice, AppLogger::Level::warning);
  EXPECT_NE((AppLogger::Configuration{AppLogger::Level::debug, false}), AppLogger::Configuration{});
}

TEST_F(AppLoggerTest, LoggerKeepsTheSubsystemItWasMadeWith) {
  // Built before the default changes, so it must keep the old subsystem, while the two-argument
  // constructor ignores the default altogether.
  AppLogger before("A");
  AppLogger::setDefaultSubsystem("com.example.other");
  AppLogger after("A");
  AppLogger tts("com.sonwick.tts", "G2PModel");
  EXPECT_EQ(before.subsystem(), "com.tarnvale");
  EXPECT_EQ(after.subsystem(), "com.example.other");
  EXPECT_EQ(tts.subsystem(), "com.sonwick.tts");
}

}  // namespace
}  // namespace sonwick
