// The Software Update window drawn offscreen in each of its screens, in every look and at a large
// text size (grabs under test-output/update-window for a person to look at), and the window
// itself: sized to its content, centred when it opens, refitted about its top edge, and closing
// through the controller.
#include <QAccessible>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

#include "app/ui-kit/Tokens.h"
#include "app/update-window/UpdateRig.h"
#include "app/update-window/UpdateWindowController.h"
#include "tests/support/offscreen-views/OffscreenViews.h"

namespace quillory {
namespace {

using testing::OffscreenViews;
using testing::releaseWith;
using testing::UpdateRig;
using Kind = UpdateController::Phase::Kind;
using Screen = UpdateController::Screen;

const char* kNotes =
    "- **Faster start.** Quillory opens in half the time on older computers.\n"
    "- **Cleaner text.** Filler words are dropped before the text is pasted, and *emphasis* "
    "and `code` in notes read as they should.\n"
    "# Fixes\n"
    "- The settings window remembers its size.\n"
    "A paragraph about what else changed, long enough to wrap onto a second line in the pane.";

Release offered() {
  Release release = releaseWith(
      120, kNotes,
      {ReleaseNote{.version = "1.110", .build = 110, .notes = "- **Sync.** Notes follow you.\n- Smaller fixes.",
                   .publishedAt = Date(std::chrono::seconds(1'767'225'600))},
       ReleaseNote{.version = "1.105", .build = 105, .notes = "- A first fix.", .publishedAt = std::nullopt}});
  release.publishedAt = Date(std::chrono::seconds(1'768'000'000));
  return release;
}

class UpdateWindowViewTest : public ::testing::Test {
 protected:
  explicit UpdateWindowViewTest(bool withEngine = true) : rig(withEngine), model(*rig.updates) {
    registerUpdateWindowViews();
  }
  ~UpdateWindowViewTest() override { views.unload(); }

  QQuickItem* show() {
    QQuickItem* root = views.load(QUrl(QStringLiteral("qrc:/update-window/UpdateWindowView.qml")),
                                  {{"model", QVariant::fromValue<QObject*>(&model)}}, QSizeF(760, 500));
    fitToContent();
    return root;
  }
  // The window takes the content's size, as the update window does, until wrapped text settles.
  void fitToContent() {
    QQuickItem* root = views.item();
    for (int round = 0; root != nullptr && round < 5; ++round) {
      OffscreenViews::settle(60);
      const QSize size(int(std::ceil(root->implicitWidth())), int(std::ceil(root->implicitHeight())));
      if (views.window().size() == size && root->size() == QSizeF(size)) break;
      root->setSize(size);
      views.window().resize(size);
    }
  }
  bool shown(const char* name) {
    QQuickItem* item = OffscreenViews::findItem(views.item(), QString::fromUtf8(name));
    return item != nullptr && item->isVisible();
  }
  // The status card has no hairlines, so increased contrast need not change it.
  void grabAll(const QString& name, bool contrastShows = true) {
    EXPECT_EQ(OffscreenViews::controlFaults(views.item()).join(", ").toStdString(), "") << name.toStdString();
    views.grabLooks(name, contrastShows);
    views.tokens().setTextScale(2);
    fitToContent();
    EXPECT_TRUE(OffscreenViews::drawn(views.grab(name + "-large-text")));
    views.tokens().setTextScale(1);
    fitToContent();
  }

  OffscreenViews views{QStringLiteral("update-window")};
  UpdateRig rig;
  UpdateWindowModel model;
};

TEST_F(UpdateWindowViewTest, StatusScreens) {
  ASSERT_NE(show(), nullptr);
  EXPECT_EQ(views.item()->implicitWidth(), 420);
  EXPECT_TRUE(shown("okButton"));
  EXPECT_FALSE(shown("cancelCheck"));
  grabAll("up-to-date", false);

  rig.updates->check(true);
  show();
  EXPECT_TRUE(shown("checkingProgress"));
  EXPECT_TRUE(shown("cancelCheck"));
  EXPECT_FALSE(shown("statusDetail"));
  grabAll("checking", false);

  rig.engine->answer(UpdateEngine::Failure{
      .message = "The update's signature does not match. The download may be damaged or tampered with.",
      .cancelled = false});
  show();
  EXPECT_TRUE(shown("tryAgain"));
  EXPECT_TRUE(shown("closeFailure"));
  EXPECT_FALSE(shown("okButton"));
  grabAll("failed", false);
}

// A copy run from its build folder has no engine.
class UnavailableUpdateWindowViewTest : public UpdateWindowViewTest {
 protected:
  UnavailableUpdateWindowViewTest() : UpdateWindowViewTest(false) {}
};

TEST_F(UnavailableUpdateWindowViewTest, ACopyThatCannotUpdateItselfSaysWhyAndOffersOnlyOK) {
  rig.updates->check(true);
  ASSERT_NE(show(), nullptr);
  EXPECT_TRUE(shown("statusDetail"));
  EXPECT_TRUE(shown("okButton"));
  EXPECT_FALSE(shown("tryAgain"));
  EXPECT_FALSE(shown("closeFailure"));
  grabAll("unavailable", false);
}

TEST_F(UpdateWindowViewTest, ReleaseSplitInEachStage) {
  rig.offer(offered());
  ASSERT_NE(show(), nullptr);
  EXPECT_EQ(views.item()->implicitWidth(), 760);
  EXPECT_EQ(views.item()->implicitHeight(), 500);
  EXPECT_TRUE(shown("updateNow"));
  EXPECT_TRUE(shown("notNow"));
  EXPECT_TRUE(shown("skipVersion"));
  EXPECT_TRUE(shown("stepList"));
  EXPECT_FALSE(shown("readyBanner"));
  grabAll("available");

  rig.updates->download();
  rig.engine->progress(6'000'000, 12'000'000);
  show();
  EXPECT_TRUE(shown("downloadingButton"));
  EXPECT_TRUE(shown("stepProgress"));
  EXPECT_TRUE(shown("cancelDownload"));
  grabAll("downloading");

  rig.engine->prepared(InstalledCopy{.folder = "/nonexistent", .identifier = "", .version = "", .build = 120});
  show();
  EXPECT_TRUE(shown("readyBanner"));
  EXPECT_TRUE(shown("restartButton"));
  EXPECT_FALSE(shown("stepList"));
  // The ring pulses around the restart button, and is gone with reduced motion (as grabs have it).
  views.tokens().setReduceMotion(false);
  OffscreenViews::settle(50);
  EXPECT_TRUE(shown("halo"));
  views.tokens().setReduceMotion(true);
  EXPECT_FALSE(shown("halo"));
  grabAll("ready");

  rig.updates->showWindow(Screen{.kind = Screen::Kind::whatsNew, .version = "1.120", .notes = offered().notesSince(100)});
  show();
  EXPECT_TRUE(shown("continueButton"));
  EXPECT_FALSE(shown("restartButton"));
  EXPECT_FALSE(shown("stepList"));
  grabAll("whats-new");

  // The notes scrolled: the header of the version at the top stays pinned.
  auto* scroll = OffscreenViews::findItem(views.item(), "notesScroll");
  ASSERT_NE(scroll, nullptr);
  scroll->setProperty("contentY", 200);
  OffscreenViews::settle(50);
  EXPECT_TRUE(shown("pinnedHeader"));
  views.grab("whats-new-scrolled");
}

// Each button of an offer, pressed as a screen reader presses it, does its own thing: the
// download starts, the reminder waits a day, or this build is skipped for good.
TEST_F(UpdateWindowViewTest, EachButtonOfAnOfferPressedDoesItsOwnThing) {
  const struct {
    const char* button;
    const char* name;
    Kind phase;
    const char* keySet;
  } cases[] = {{"updateNow", "Update Now", Kind::downloading, nullptr},
               {"notNow", "Not Now", Kind::available, updatekeys::kRemindAfter},
               {"skipVersion", "Skip This Version", Kind::idle, updatekeys::kSkippedBuild}};
  for (const auto& c : cases) {
    UpdateRig own;
    UpdateWindowModel offer(*own.updates);
    own.offer(offered());
    views.load(QUrl(QStringLiteral("qrc:/update-window/UpdateWindowView.qml")),
               {{"model", QVariant::fromValue<QObject*>(&offer)}}, QSizeF(760, 500));
    fitToContent();
    QQuickItem* button = OffscreenViews::findItem(views.item(), c.button);
    ASSERT_NE(button, nullptr) << c.button;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(face != nullptr && face->actionInterface() != nullptr) << c.button;
    EXPECT_EQ(face->text(QAccessible::Name), c.name);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(own.updates->phase().kind, c.phase) << c.button;
    for (const char* key : {updatekeys::kRemindAfter, updatekeys::kSkippedBuild}) {
      EXPECT_EQ(own.defaults.contains(key), c.keySet != nullptr && std::string(key) == c.keySet) << c.button << " " << key;
    }
    if (c.keySet == updatekeys::kSkippedBuild) EXPECT_EQ(own.defaults.integerValue(updatekeys::kSkippedBuild), 120);
    views.unload();
  }
}

TEST_F(UpdateWindowViewTest, ButtonStylesRoundAndFillByTheirValues) {
  struct Case {
    double height, progress, radius, fill;
  } cases[] = {{30, 0, 6, 0}, {30.5, 0.5, 10, 100}, {38, 1, 10, 200}};
  for (const Case& c : cases) {
    QQuickItem* button = views.load(QUrl(QStringLiteral("qrc:/update-window/CTAButton.qml")),
                                    {{"text", "Update Now"}, {"buttonHeight", c.height}, {"progress", c.progress}},
                                    QSizeF(200, c.height));
    ASSERT_NE(button, nullptr);
    button->setWidth(200);
    OffscreenViews::settle(20);
    EXPECT_EQ(OffscreenViews::findItem(button, "shape")->property("radius").toDouble(), c.radius) << c.height;
    EXPECT_EQ(OffscreenViews::findItem(button, "progressBar")->width(), c.fill) << c.progress;
  }
  // A quiet button without a key cap is as wide as its label, with no gap after it.
  QQuickItem* quiet = views.load(QUrl(QStringLiteral("qrc:/update-window/QuietButton.qml")), {{"text", "Not Now"}},
                                 QSizeF(200, 30));
  ASSERT_NE(quiet, nullptr);
  const double bare = quiet->implicitWidth();
  quiet->setProperty("hint", "esc");
  OffscreenViews::settle(20);
  EXPECT_GT(quiet->implicitWidth(), bare + 6);
}

TEST_F(UpdateWindowViewTest, AnOfferWithoutNotes) {
  rig.offer(releaseWith(120, std::nullopt));
  ASSERT_NE(show(), nullptr);
  EXPECT_TRUE(shown("noNotes"));
  views.grabLightDark("no-notes");
}

TEST_F(UpdateWindowViewTest, AScreenOfTheSameWidthIsRefittedToItsHeight) {
  UpdateWindowController window(*rig.updates, {});
  rig.updates->check(true);
  QQuickView* view = window.window();
  ASSERT_NE(view, nullptr);
  OffscreenViews::settle(50);
  const QRect checking = view->geometry();
  // A failure whose message wraps over several lines: as wide, taller.
  rig.engine->answer(UpdateEngine::Failure{
      .message = QString("The update server could not be reached. ").repeated(6), .cancelled = false});
  for (int turn = 0; turn < 60 && view->geometry().height() == checking.height(); ++turn) OffscreenViews::settle(50);
  OffscreenViews::settle(50);
  EXPECT_EQ(view->geometry().width(), checking.width());
  EXPECT_GT(view->geometry().height(), checking.height());
  EXPECT_EQ(view->geometry().top(), checking.top());
}

TEST_F(UpdateWindowViewTest, TheWindowFitsItsContentAndClosesThroughTheController) {
  UpdateWindowController window(*rig.updates, {});
  rig.updates->check(true);
  QQuickView* view = window.window();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(window.isVisible());
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect checking = view->geometry();
  EXPECT_EQ(checking.width(), 420);
  EXPECT_NEAR(checking.center().x(), area.center().x(), 2);

  // A new state: the window moves to the split's size a turn later, its top edge and centre kept.
  rig.engine->answer(offered());
  for (int turn = 0; turn < 100 && view->geometry().size() != QSize(760, 500); ++turn) OffscreenViews::settle(50);
  OffscreenViews::settle(50);
  const QRect split = view->geometry();
  EXPECT_EQ(split.size(), QSize(760, 500));
  EXPECT_EQ(split.top(), checking.top());
  EXPECT_NEAR(split.center().x(), checking.center().x(), 1);

  // Shown again while open: not centred again.
  view->setPosition(split.topLeft() + QPoint(30, 20));
  rig.updates->check(true);
  OffscreenViews::settle(20);
  EXPECT_EQ(view->position(), split.topLeft() + QPoint(30, 20));

  // Closed by its own button ("Not Now") or by the window's close: the controller hears it, and
  // the window is let go (a new one shows next time).
  QPointer<QQuickView> closing = view;
  window.model()->notNow();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.window(), nullptr);
  EXPECT_FALSE(rig.updates->screen().has_value());
  OffscreenViews::settle(20);
  EXPECT_TRUE(closing.isNull()) << "the closed window is kept";
  rig.updates->check(true);  // the offer, shown again and centred
  EXPECT_TRUE(window.isVisible());
  view = window.window();
  ASSERT_NE(view, nullptr);
  EXPECT_NEAR(view->geometry().center().x(), area.center().x(), 2);
  rig.updates->skipThisVersion();
  rig.updates->check(true);
  rig.engine->answer(UpdateEngine::Failure{.message = "offline", .cancelled = false});
  view = window.window();
  ASSERT_NE(view, nullptr);
  view->close();
  EXPECT_EQ(rig.updates->phase().kind, Kind::idle);
  EXPECT_FALSE(rig.updates->screen().has_value());

  // While checking, Return does nothing and Escape cancels the check and closes the window.
  rig.updates->check(true);
  OffscreenViews::settle(50);
  view = window.window();
  ASSERT_NE(view, nullptr);
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(rig.updates->phase().kind, Kind::checking);
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_EQ(rig.updates->phase().kind, Kind::idle);
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace quillory
