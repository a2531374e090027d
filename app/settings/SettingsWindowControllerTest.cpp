// The settings window as the program opens it (offscreen): its frame, the view with its sidebar
// and page stack, what showing and closing it re-read and store, the rebuild after a close, and the
// other sections' pages made ahead with the window.
#include "app/settings/SettingsWindowController.h"

#include <gtest/gtest.h>

#include <QTest>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <algorithm>

#include "app/dictation/AppModel.h"
#include "app/dictation/DictationPorts.h"
#include "app/settings/SettingsFixtures.h"
#include "app/settings/SettingsRig.h"
#include "app/ui-kit/Tokens.h"

namespace quillory {
namespace {

using testing::FakeLoginItem;

class SettingsWindowControllerTest : public ::testing::Test {
 protected:
  SettingsWindowControllerTest() {
    rig.controller.loginItem = &loginItem;
    controller = std::make_unique<SettingsWindowController>(
        rig.context(), SettingsWindowController::Hooks{.closeMenuBarPanel = [this] { ++panelCloses; },
                                                       .post = [this](std::function<void()> work) {
                                                         posted.push_back(std::move(work));
                                                       }});
  }
  ~SettingsWindowControllerTest() override { controller.reset(); }

  void runPosted() {
    auto work = std::move(posted);
    posted.clear();
    for (auto& step : work) step();
  }

  // The selected section's page stack.
  QQuickItem* stack() { return controller->window()->rootObject()->property("stack").value<QQuickItem*>(); }

  FakeLoginItem loginItem;
  testing::SettingsRig rig;
  std::unique_ptr<SettingsWindowController> controller;
  int panelCloses = 0;
  std::vector<std::function<void()>> posted;
};

TEST_F(SettingsWindowControllerTest, ShowBuildsTheWindowAndClosingStartsOverAtGeneral) {
  AppModel& app = rig.controller.model();
  rig.controller.desktop.trusted = false;
  app.refreshAccessibilityTrust();
  loginItem.enabled = true;  // turned on in the desktop's settings meanwhile
  rig.controller.desktop.trusted = true;

  controller->show();
  QQuickView* window = controller->window();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->rootObject(), nullptr) << window->errors().value(0).toString().toStdString();
  EXPECT_EQ(window->title(), "Quillory Settings");
  // Resizable, and no larger than the screen (the test screen is smaller than 940 x 680).
  EXPECT_EQ(window->minimumSize(), QSize(720, 480));
  EXPECT_GT(window->maximumSize().width(), 1920);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(window->width(), std::max(940, screen.width()));
  EXPECT_LE(window->height(), std::max(480, screen.height() - 40));
  EXPECT_TRUE(app.permissionsModel().launchAtLogin());
  EXPECT_TRUE(app.canPasteIntoOtherApps());
  // The panel closes on a later turn.
  EXPECT_EQ(panelCloses, 0);
  runPosted();
  EXPECT_EQ(panelCloses, 1);

  SettingsWindowModel* navigation = controller->navigation();
  ASSERT_TRUE(navigation->push(SettingsPage::of(SettingsPage::Kind::usage)));
  EXPECT_EQ(stack()->property("depth").toInt(), navigation->rootUrl().isEmpty() ? 1 : 2);

  // Shown again while open: the same window, its pages kept.
  controller->show();
  EXPECT_EQ(controller->window(), window);
  EXPECT_EQ(navigation->depth(), 1);

  // Closing trims the keys; the next show is a new window at General.
  app.setApiKey("  sk-typed\n");
  controller->close();
  EXPECT_EQ(controller->window(), nullptr);
  EXPECT_EQ(app.apiKey(), "sk-typed");
  testing::OffscreenViews::settle(20);
  controller->show();
  ASSERT_NE(controller->navigation(), nullptr);
  EXPECT_EQ(controller->navigation()->section(), SettingsSection::general);
  EXPECT_TRUE(controller->navigation()->path().empty());
}

TEST_F(SettingsWindowControllerTest, SidebarListsTheSectionsAndSelectsOnClick) {
  controller->show();
  QQuickItem* root = controller->window()->rootObject();
  ASSERT_NE(root, nullptr);
  SettingsWindowModel* navigation = controller->navigation();
  const auto sections = navigation->visibleSections();
  for (SettingsSection section : kSettingsSections) {
    const bool listed = std::find(sections.begin(), sections.end(), section) != sections.end();
    QQuickItem* row = testing::OffscreenViews::findItem(root, "section-" + QString::fromUtf8(rawName(section).data()));
    EXPECT_EQ(row != nullptr, listed) << rawName(section);
    if (row == nullptr) continue;
    QMetaObject::invokeMethod(row, "clicked");
    EXPECT_EQ(navigation->section(), section);
    EXPECT_TRUE(row->property("selected").toBool());
  }
  EXPECT_EQ(testing::OffscreenViews::findItem(root, "versionFooter")->property("text").toString(),
            navigation->versionLine());

  // A pointer that leaves a row after entering the next keeps the newer row highlighted.
  QQuickItem* sidebar = testing::OffscreenViews::findItem(root, "sidebar");
  QMetaObject::invokeMethod(sidebar, "setHovered", Q_ARG(QVariant, "general"), Q_ARG(QVariant, true));
  QMetaObject::invokeMethod(sidebar, "setHovered", Q_ARG(QVariant, "dictate"), Q_ARG(QVariant, true));
  QMetaObject::invokeMethod(sidebar, "setHovered", Q_ARG(QVariant, "general"), Q_ARG(QVariant, false));
  EXPECT_EQ(sidebar->property("hovered").toString(), "dictate");
  QMetaObject::invokeMethod(sidebar, "setHovered", Q_ARG(QVariant, "dictate"), Q_ARG(QVariant, false));
  EXPECT_EQ(sidebar->property("hovered").toString(), "");
}

TEST_F(SettingsWindowControllerTest, TheWholeViewDrawsInLightAndDark) {
  ASSERT_NE(rig.views.load(QUrl("qrc:/settings/SettingsView.qml"),
                           {{"navigation", QVariant::fromValue<QObject*>(&rig.window())}}, {940, 680}),
            nullptr);
  testing::OffscreenViews::settle(300);
  rig.views.grabLooks("window-general");
  rig.window().select(SettingsSection::transcription);
  testing::OffscreenViews::settle(300);
  rig.views.grabLightDark("window-transcription");
  rig.views.unload();
  // The smallest window: the sidebar and the page still sit side by side, the page scrolls.
  ASSERT_NE(rig.views.load(QUrl("qrc:/settings/SettingsView.qml"),
                           {{"navigation", QVariant::fromValue<QObject*>(&rig.window())}}, {720, 480}),
            nullptr);
  testing::OffscreenViews::settle(300);
  rig.views.grabLightDark("window-smallest");
  rig.views.unload();
}

TEST_F(SettingsWindowControllerTest, TheProcessingMenuFollowsTheAppearanceAndClosesOnAChoice) {
  controller->show();
  QQuickView* window = controller->window();
  ASSERT_NE(window, nullptr);
  controller->navigation()->select(SettingsSection::transcription);
  testing::OffscreenViews::settle(300);
  QQuickItem* row = testing::OffscreenViews::findItem(window->rootObject(), "processingRow");
  ASSERT_NE(row, nullptr);
  QObject* menu = window->rootObject()->findChild<QObject*>("routeMenu");
  ASSERT_NE(menu, nullptr);
  QMetaObject::invokeMethod(row, "clicked");
  testing::OffscreenViews::settle(300);
  ASSERT_TRUE(menu->property("opened").toBool());
  // Drawn in the kit's colours: the menu's background is the window's raised surface.
  auto* background = qvariant_cast<QQuickItem*>(menu->property("background"));
  ASSERT_NE(background, nullptr);
  const auto* tokens =
      window->engine()->singletonInstance<Tokens*>(qmlTypeId("Quillory.UiKit", 1, 0, "Tokens"));
  ASSERT_NE(tokens, nullptr);
  EXPECT_EQ(background->property("color").value<QColor>(), tokens->surfaceRaised());
  QObject* local = nullptr;
  for (int i = 0; i < menu->property("count").toInt(); ++i) {
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
    if (item != nullptr && item->objectName() == "route-local") local = item;
  }
  ASSERT_NE(local, nullptr) << menu->property("count").toInt() << " items";
  QMetaObject::invokeMethod(local, "triggered");
  testing::OffscreenViews::settle(300);
  EXPECT_FALSE(menu->property("opened").toBool()) << "the menu stayed open after a choice";
  EXPECT_EQ(rig.controller.model().settings().transcriptionRoute, TranscriptionRoute::local);
}

TEST_F(SettingsWindowControllerTest, TabShowsWhereTheKeyboardFocusIs) {
  controller->show();
  QQuickView* window = controller->window();
  ASSERT_NE(window, nullptr);
  window->requestActivate();
  testing::OffscreenViews::settle(100);
  QQuickItem* frame = testing::OffscreenViews::findItem(window->rootObject(), "focusFrame");
  ASSERT_NE(frame, nullptr);
  for (int press = 0; press < 10; ++press) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &down);
    QCoreApplication::sendEvent(window, &up);
    testing::OffscreenViews::settle(20);
    QQuickItem* focused = window->activeFocusItem();
    ASSERT_NE(focused, nullptr) << "press " << press;
    EXPECT_TRUE(frame->isVisible()) << "press " << press;
    // The ring surrounds the focused control.
    const QPointF at = focused->mapToItem(window->contentItem(), QPointF(0, 0));
    EXPECT_NEAR(frame->x(), at.x() - 3, 1) << "press " << press;
    EXPECT_NEAR(frame->y(), at.y() - 3, 1) << "press " << press;
  }
}

// A click that pushes a page leaves the keyboard focus with the page, which is no control: no
// ring is drawn around the whole page, only around a control that has the focus.
TEST_F(SettingsWindowControllerTest, APushedPageIsNotRingedAsIfItWereAControl) {
  controller->show();
  QQuickView* window = controller->window();
  window->requestActivate();
  controller->navigation()->select(SettingsSection::dictate);
  testing::OffscreenViews::settle(100);
  QQuickItem* frame = testing::OffscreenViews::findItem(window->rootObject(), "focusFrame");
  ASSERT_NE(frame, nullptr);
  QQuickItem* row = testing::OffscreenViews::findItem(stack(), "languageRow");
  ASSERT_NE(row, nullptr);
  QQuickItem* button = row->findChild<QQuickItem*>("linkButton");
  const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
  QTest::mouseClick(window, Qt::LeftButton, {}, centre);
  testing::OffscreenViews::settle(300);
  ASSERT_EQ(controller->navigation()->depth(), 1);
  QQuickItem* focused = window->activeFocusItem();
  if (frame->isVisible()) {
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->activeFocusOnTab()) << focused->metaObject()->className();
  }
}

TEST_F(SettingsWindowControllerTest, PushedPagesHaveABackControlThatPopsOnePage) {
  controller->show();
  SettingsWindowModel* navigation = controller->navigation();
  navigation->select(SettingsSection::advanced);
  auto top = [&] { return stack()->property("currentItem").value<QQuickItem*>(); };
  auto backButton = [&] { return testing::OffscreenViews::findItem(top(), "backButton"); };
  ASSERT_NE(top(), nullptr);
  EXPECT_TRUE(top()->property("isRoot").toBool());
  EXPECT_FALSE(backButton()->isVisible());
  QQuickItem* const advancedRoot = top();

  // The Advanced page's row pushes the usage page, which offers the back control.
  QQuickItem* usageRow = testing::OffscreenViews::findItem(top(), "usageRow");
  ASSERT_NE(usageRow, nullptr);
  QMetaObject::invokeMethod(usageRow->findChild<QQuickItem*>("linkButton"), "clicked");
  ASSERT_EQ(navigation->path(), std::vector<SettingsPage>{SettingsPage::of(SettingsPage::Kind::usage)});
  EXPECT_EQ(stack()->property("depth").toInt(), 2);
  EXPECT_FALSE(top()->property("isRoot").toBool());
  ASSERT_TRUE(backButton()->isVisible());
  QMetaObject::invokeMethod(backButton(), "clicked");
  EXPECT_TRUE(navigation->path().empty());
  EXPECT_EQ(stack()->property("depth").toInt(), 1);

  // A section change replaces the stack with the new section's root.
  navigation->push(SettingsPage::of(SettingsPage::Kind::usage));
  navigation->select(SettingsSection::about);
  EXPECT_EQ(stack()->property("depth").toInt(), 1);
  EXPECT_EQ(top()->property("title").toString(), "About");
  EXPECT_FALSE(advancedRoot->isVisible());

  // Back to a section shown before: the same root page, built once, without the pages pushed then.
  navigation->select(SettingsSection::advanced);
  EXPECT_EQ(top(), advancedRoot);
  EXPECT_TRUE(advancedRoot->isVisible());
  EXPECT_EQ(stack()->property("depth").toInt(), 1);
  navigation->select(SettingsSection::about);

  // Without a cloud account the cloud section has no root page: asking for it (a stale sidebar
  // row, a link) keeps the page on screen instead of leaving the view an empty stack.
  ASSERT_EQ(rig.controller.cloudAccount, nullptr);
  navigation->push(SettingsPage::of(SettingsPage::Kind::usage));
  navigation->select(SettingsSection::cloud);
  EXPECT_EQ(navigation->section(), SettingsSection::about);
  EXPECT_EQ(stack()->property("depth").toInt(), 2);
}


TEST_F(SettingsWindowControllerTest, OtherSectionsAreMadeAheadAndGoWithTheWindow) {
  // Closed at every stage of making the other sections' pages ahead: nothing made outlives the
  // window, and nothing still being made comes back into a window that is gone.
  for (int wait : {0, 1, 3, 10, 30, 80, 200}) {
    controller->show();
    testing::OffscreenViews::settle(wait);
    controller->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  controller->show();
  QQuickItem* root = controller->window()->rootObject();
  ASSERT_NE(root, nullptr);
  SettingsWindowModel* navigation = controller->navigation();
  const auto sections = navigation->visibleSections();
  EXPECT_DOUBLE_EQ(stack()->opacity(), 1);  // the first section is there with the window, no fade
  // A section selected before its turn is made at once, and fades in.
  navigation->select(sections.back());
  EXPECT_EQ(stack()->property("depth").toInt(), 1);
  EXPECT_TRUE(stack()->isVisible());
  EXPECT_LT(stack()->opacity(), 1);

  auto stackOf = [&](SettingsSection section) {
    return testing::OffscreenViews::findItem(root, "pageStack-" + QString::fromUtf8(rawName(section).data()));
  };
  auto allMade = [&] {
    return std::all_of(sections.begin(), sections.end(), [&](SettingsSection section) {
      QQuickItem* made = stackOf(section);
      return made != nullptr && made->property("depth").toInt() == 1;
    });
  };
  for (int round = 0; round < 100 && !allMade(); ++round) testing::OffscreenViews::settle(20);
  ASSERT_TRUE(allMade());
  // Made ahead, hidden until selected, then shown as made, with its section's model.
  for (SettingsSection section : sections) {
    QQuickItem* made = stackOf(section);
    navigation->select(section);
    EXPECT_EQ(stack(), made) << rawName(section);
    EXPECT_TRUE(made->isVisible()) << rawName(section);
    auto* page = made->property("currentItem").value<QQuickItem*>();
    ASSERT_NE(page, nullptr) << rawName(section);
    EXPECT_EQ(page->property("model").value<QObject*>(), navigation->rootModel()) << rawName(section);
  }
  controller->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace quillory
