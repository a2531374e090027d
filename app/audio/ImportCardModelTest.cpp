/*
 * Follows the card through the stages of a real ImportJob. The stepped host holds each
 * transcription callback in `pending` until the test calls it, and the placeholder slicer supplies
 * the duration, so the test can stop between steps and compare texts, style and fill. Posted work
 * runs when the test calls runUntil() or drain().
 */
#include "app/audio/ImportCardModel.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/audio/AudioStore.h"
#include "app/audio/AudioTestSupport.h"
#include "app/audio/ImportTestSupport.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

namespace fs = std::filesystem;

TEST(ImportCardModel, FollowsTheJob) {
  files::PrivateTempDir dir;
  auto host = std::make_shared<testing::SteppedHost>(dir.path() / "Brindle");
  testing::PostedWork work;
  // 1020 s in pieces of 480 s gives 480, 480 and 60, hence the "of 3" below.
  const MediaSlicer slicer = testing::placeholderSlicer(1020.0);
  ImportJob job(dir.path() / "Talk.m4a", host, work.poster(), nullptr, dir.path(), slicer);
  int dismissed = 0;
  ImportCardModel card(&job, [&] { ++dismissed; });

  EXPECT_EQ(card.name(), "Talk");
  EXPECT_EQ(card.statusText(), "Reading the sound…");
  EXPECT_EQ(card.buttonHelp(), "Cancel import");
  EXPECT_TRUE(card.showsProgress());
  // Progress is still 0, so the minimum fill applies.
  EXPECT_EQ(card.fillWidth(296), 6);

  job.run();
  ASSERT_TRUE(work.runUntil([&] { return bool(host->pending); }));
  EXPECT_EQ(card.statusText(), "Transcribing part 1 of 3…");
  // `pending` is emptied before the callback runs, so the next wait can be satisfied only by the
  // request for the second piece.
  std::exchange(host->pending, nullptr)(std::make_pair(std::string("one"), std::string("m")));
  ASSERT_TRUE(work.runUntil([&] { return bool(host->pending); }));
  EXPECT_EQ(card.statusText(), "Transcribing part 2 of 3…");
  // One of three pieces is done: 300 × 1/3 = 100.
  EXPECT_DOUBLE_EQ(card.fillWidth(300), 100);
  EXPECT_EQ(card.statusStyle(), ImportCardModel::StatusStyle::Shimmer);

  // The error's own message is expected on the card unchanged.
  std::exchange(host->pending, nullptr)(AudioError::server("The service is down."));
  work.drain();
  EXPECT_EQ(card.statusText(), "The service is down.");
  EXPECT_EQ(card.statusStyle(), ImportCardModel::StatusStyle::Danger);
  EXPECT_FALSE(card.showsProgress());
  EXPECT_EQ(card.buttonHelp(), "Dismiss");
  card.buttonClicked();
  EXPECT_EQ(dismissed, 1);
}

TEST(ImportCardModel, OnePieceAndAppearanceSettings) {
  files::PrivateTempDir dir;
  auto host = std::make_shared<testing::SteppedHost>(dir.path() / "Brindle");
  testing::PostedWork work;
  // 30 s fits in one piece, so the status line carries no count.
  const MediaSlicer slicer = testing::placeholderSlicer(30.0);
  ImportJob job(dir.path() / "Memo.wav", host, work.poster(), nullptr, dir.path(), slicer);
  ImportCardModel card(&job, nullptr);
  job.run();
  ASSERT_TRUE(work.runUntil([&] { return bool(host->pending); }));
  EXPECT_EQ(card.statusText(), "Transcribing…");
  std::exchange(host->pending, nullptr)(std::make_pair(std::string("hello"), std::string("m")));
  work.drain();
  EXPECT_EQ(card.statusText(), "Done");
  EXPECT_EQ(card.statusStyle(), ImportCardModel::StatusStyle::Success);

  EXPECT_EQ(ImportCardModel::strokeOpacity(false), 0.14);
  EXPECT_EQ(ImportCardModel::strokeOpacity(true), 0.32);
  EXPECT_EQ(ImportCardModel::trackOpacity(true), 0.14);
  EXPECT_EQ(ImportCardModel::trackOpacity(false), 0.075);
  EXPECT_EQ(ImportCardModel::fillAnimationSeconds(true), 0.15);
}

}  // namespace
}  // namespace quillory
