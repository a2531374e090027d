// The settings window as the program opens it (offscreen): its frame, the view with its sidebar
// and page stack, what showing and closing it re-read and store, and the rebuild after a close.
#include "app/settings/SettingsWindowController.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>

#include "app/dictation/AppModel.h"
#include "app/dictation/DictationPorts.h"
#include "app/settings/SettingsRig.h"

namespace quillory {
namespace {

struct FakeLoginItem final : LoginItem {
  bool enabled = false;
  bool isEnabled() const override { return enabled; }
  void setEnabled(bool value) override { enabled = value; }
};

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

  QQuickItem* stack() { return controller->window()->rootObject()->findChild<QQuickItem*>("pageStack"); }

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
  EXPECT_EQ(window->size(), QSize(940, 680));
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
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

  // Without a cloud account the cloud section has no root page: asking for it (a stale sidebar
  // row, a link) keeps the page on screen instead of leaving the view an empty stack.
  ASSERT_EQ(rig.controller.cloudAccount, nullptr);
  navigation->push(SettingsPage::of(SettingsPage::Kind::usage));
  navigation->select(SettingsSection::cloud);
  EXPECT_EQ(navigation->section(), SettingsSection::about);
  EXPECT_EQ(stack()->property("depth").toInt(), 2);
}

}  // namespace
}  // namespace quillory
