/*
 * Drives the import card's QML view offscreen over an ImportJob and its ImportCardModel, with a
 * host whose answers the tests give by hand. start builds the job, the model and the card in that
 * order and shows the card in a window. A test then runs the job, waits until the host has a
 * pending request, answers it and reads the card's items by object name. settle comes before
 * checks that depend on a new layout.
 */
#include "app/audio/qml/ImportCard.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <fstream>
#include <memory>

#include "app/audio/AudioStore.h"
#include "app/audio/AudioTestSupport.h"
#include "app/audio/ImportTestSupport.h"
#include "app/audio/ImportCardModel.h"
#include "app/ui-kit/Tokens.h"
#include "platform/files/PrivateTempDir.h"
#include "tests/support/offscreen-views/OffscreenViews.h"

namespace quillory {
namespace {

namespace fs = std::filesystem;

// Owns everything one card needs; the helpers read the live QML items, so they are usable only
// after start has succeeded.
class ImportCardTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A process can have only one application object, so an existing one is reused. The platform
    // variable must be set before the object is constructed, since it is read there.
    if (QCoreApplication::instance() == nullptr) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
      // Static because QGuiApplication keeps references to argc and argv for as long as it lives.
      static int argc = 1;
      static char name[] = "import-card-test";
      static char* argv[] = {name, nullptr};
      new QGuiApplication(argc, argv);
    }
  }

  // An import of a file of `seconds` (pieces of 8 minutes) and its card, shown in a window.
  void start(double seconds) {
    const MediaSlicer slicer = testing::placeholderSlicer(seconds);
    job = std::make_unique<ImportJob>(dir.path() / "Interview.m4a", host, work.poster(), nullptr, dir.path(), slicer);
    model = std::make_unique<ImportCardModel>(job.get(), [this] { ++dismissed; });
    QQmlComponent component(&engine, importCardUrl());
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // The model is passed at creation because a required property must have its value by then;
    // setting it afterwards would make the creation fail.
    card.reset(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{"model", QVariant::fromValue<QObject*>(model.get())}})));
    ASSERT_TRUE(card);
    // Sets the visual parent only; the card stays owned by the unique_ptr.
    card->setParentItem(window.contentItem());
    window.resize(340, 200);
    window.show();
    settle();
  }

  // Lays the card out (grabbing renders, which polishes every layout first).
  void settle() { (void)window.grabWindow(); }

  QQuickItem* child(const char* name) { return card->findChild<QQuickItem*>(name); }
  // A missing item counts as not shown, and isVisible is also false when a parent item is hidden.
  bool shown(const char* name) {
    QQuickItem* item = child(name);
    return item != nullptr && item->isVisible();
  }
  QString status() {
    return child(shown("shimmerStatus") ? "shimmerStatus" : "plainStatus")->property("text").toString();
  }
  QString help() { return child("dismissButton")->property("help").toString(); }
  double fill() { return child("progressFill")->property("targetWidth").toDouble(); }
  double bar() { return child("progressBar")->width(); }

  void answer(ImportHost::Transcribed result) {
    // Runs the posted work until the job has asked the host for a transcription.
    ASSERT_TRUE(work.runUntil([&] { return bool(host->pending); }));
    // pending is emptied before the callback runs, so a request for the next piece made during the
    // call is not overwritten.
    std::exchange(host->pending, nullptr)(std::move(result));
  }

  // Members are destroyed in reverse order: the card goes before the model it shows, the model
  // before its job, and all three before the window, the engine and the folder.
  files::PrivateTempDir dir;
  std::shared_ptr<testing::SteppedHost> host = std::make_shared<testing::SteppedHost>(dir.path() / "Brindle");
  testing::PostedWork work;
  int dismissed = 0;
  QQmlEngine engine;
  QQuickWindow window;
  std::unique_ptr<ImportJob> job;
  std::unique_ptr<ImportCardModel> model;
  std::unique_ptr<QQuickItem> card;
};

TEST_F(ImportCardTest, ThreePiecesFromReadingToFailure) {
  // 1020 seconds are 17 minutes, which makes pieces of 8, 8 and 1 minutes: three parts.
  start(1020);
  EXPECT_EQ(child("name")->property("text").toString(), "Interview");
  EXPECT_TRUE(shown("shimmerStatus"));
  EXPECT_EQ(status(), "Reading the sound…");
  EXPECT_EQ(help(), "Cancel import");
  // The card's one button, named by what it does and pressed as a screen reader presses it,
  // hands the card back to its owner, running or finished.
  ASSERT_EQ(testing::OffscreenViews::findNamed(card.get(), "Cancel import"), child("dismissButton"));
  ASSERT_TRUE(testing::OffscreenViews::press(child("dismissButton")));
  // Pressing only calls the owner's callback, which counts here and removes nothing, so the same
  // card can go on to be run and to fail.
  EXPECT_EQ(dismissed, 1);
  ASSERT_TRUE(shown("progressBar"));
  EXPECT_DOUBLE_EQ(bar(), 320 - 24);
  // With no part finished the fill still has a width of 6, not 0.
  EXPECT_DOUBLE_EQ(fill(), 6);

  job->run();
  answer(std::make_pair(std::string("one"), std::string("m")));
  ASSERT_TRUE(work.runUntil([&] { return bool(host->pending); }));
  settle();
  EXPECT_EQ(status(), "Transcribing part 2 of 3…");
  // One part of three is done, so the fill is a third of the 296 wide bar, about 98.7.
  EXPECT_NEAR(fill(), bar() / 3, 0.01);

  // Long text, so that the limit of two lines checked below has something to cut.
  const std::string message = "The service is down. It did not answer in time, and the import was stopped after the "
                              "first part; try again later or choose another service in the settings.";
  std::exchange(host->pending, nullptr)(AudioError::server(message));
  work.drain();
  settle();
  EXPECT_FALSE(shown("shimmerStatus"));
  EXPECT_FALSE(shown("progressBar"));
  EXPECT_EQ(status(), QString::fromStdString(message));
  QQuickItem* line = child("plainStatus");
  EXPECT_EQ(line->property("color").value<QColor>().rgb(), QColor::fromRgbF(0.95f, 0.333f, 0.353f).rgb());
  EXPECT_EQ(line->property("maximumLineCount").toInt(), 2);
  EXPECT_LE(line->property("lineCount").toInt(), 2);
  EXPECT_EQ(help(), "Dismiss");
  ASSERT_EQ(testing::OffscreenViews::findNamed(card.get(), "Dismiss"), child("dismissButton"));
  ASSERT_TRUE(testing::OffscreenViews::press(child("dismissButton")));
  EXPECT_EQ(dismissed, 2);
}

TEST_F(ImportCardTest, OnePieceEndsDoneAndContrastStrengthensLines) {
  // Thirty seconds fit in one piece, which is why the status below carries no part numbers.
  start(30);
  // Fetched from the card's own engine, since a QML singleton exists once per engine and another
  // one's would not affect this card.
  auto* tokens = engine.singletonInstance<Tokens*>(qmlTypeId("Quillory.UiKit", 1, 0, "Tokens"));
  ASSERT_NE(tokens, nullptr);
  auto alpha = [&](const char* name, const char* property) {
    return child(name)->property(property).value<QColor>().alphaF();
  };
  const double primary = 0.85;
  // Expected alphas are a token's strength times the primary colour's 0.85: about 0.064 here and
  // 0.119 with more contrast, further apart than the tolerance of 0.01.
  EXPECT_NEAR(alpha("progressTrack", "color"), 0.075 * primary, 0.01);
  tokens->setIncreaseContrast(true);
  EXPECT_NEAR(alpha("progressTrack", "color"), 0.14 * primary, 0.01);
  EXPECT_NEAR(card->property("stroke").value<QColor>().alphaF(), 0.32 * primary, 0.01);
  EXPECT_NEAR(child("iconTile")->property("border").value<QObject*>()->property("color").value<QColor>().alphaF(), 0.32 * primary, 0.01);
  tokens->setIncreaseContrast(false);

  job->run();
  ASSERT_TRUE(work.runUntil([&] { return bool(host->pending); }));
  EXPECT_EQ(status(), "Transcribing…");
  answer(std::make_pair(std::string("hello"), std::string("m")));
  work.drain();
  settle();
  EXPECT_EQ(status(), "Done");
  EXPECT_EQ(child("plainStatus")->property("color").value<QColor>().rgb(),
            QColor::fromRgbF(0.243f, 0.812f, 0.557f).rgb());
  EXPECT_FALSE(shown("progressBar"));
  EXPECT_EQ(help(), "Dismiss");
}

}  // namespace
}  // namespace quillory
