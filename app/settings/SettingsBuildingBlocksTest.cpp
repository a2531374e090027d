// The pieces every settings page is built from: a choice list's rows and their marks, and the
// switch bound to a setting.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickItem>

#include "app/dictation/SettingsModel.h"
#include "app/settings/SettingsRig.h"

namespace quillory {
namespace {

TEST(SettingsBuildingBlocksTest, AChoiceListMarksTheChosenRowAndWritesOnEveryClick) {
  testing::SettingsRig rig;
  SettingsModel& settings = rig.controller.model().settingsModel();
  int writes = 0;
  QObject::connect(&settings, &SettingsModel::settingsChanged, [&] { ++writes; });
  QQuickItem* list = rig.views.loadSnippet(R"(
import QtQuick.Layouts
CardSection {
    property var settings
    width: 600
    Repeater {
        model: ["cloud", "local", "hybrid"]
        ChoiceRow {
            required property string modelData
            objectName: "choice-" + modelData
            title: modelData
            subtitle: modelData === "local" ? "" : "A line below"
            symbol: "checkmark"
            isSelected: parent.parent.parent.settings.transcriptionRoute === modelData
            onClicked: parent.parent.parent.settings.transcriptionRoute = modelData
        }
    }
}
)",
                                           {{"settings", QVariant::fromValue<QObject*>(&settings)}}, {600, 300});
  ASSERT_NE(list, nullptr);
  auto row = [&](const char* route) { return testing::OffscreenViews::findItem(list, QString("choice-") + route); };
  auto mark = [&](const char* route) { return testing::OffscreenViews::findItem(row(route), "selectionMark"); };
  settings.setTranscriptionRoute(TranscriptionRoute::cloud);
  testing::OffscreenViews::settle(300);
  EXPECT_DOUBLE_EQ(mark("cloud")->opacity(), 1);
  for (const char* other : {"local", "hybrid"}) {
    EXPECT_DOUBLE_EQ(mark(other)->opacity(), 0);
    EXPECT_DOUBLE_EQ(mark(other)->scale(), 0.6);  // laid out all the same, so nothing shifts
  }
  auto centre = [&](const char* route) {
    QQuickItem* item = mark(route);
    return item->mapToScene({item->width() / 2, item->height() / 2}).x();
  };
  const qreal markX = centre("hybrid");
  rig.views.grabLightDark("choice-list");

  // A click writes the option, and writes it again when it is already chosen.
  writes = 0;
  QMetaObject::invokeMethod(row("hybrid"), "clicked");
  QMetaObject::invokeMethod(row("hybrid"), "clicked");
  EXPECT_EQ(settings.values().transcriptionRoute, TranscriptionRoute::hybrid);
  EXPECT_EQ(writes, 2);
  testing::OffscreenViews::settle(300);
  EXPECT_DOUBLE_EQ(mark("hybrid")->opacity(), 1);
  EXPECT_DOUBLE_EQ(mark("cloud")->opacity(), 0);
  EXPECT_DOUBLE_EQ(centre("hybrid"), markX);
  // Assistive technologies choose a row as a click does.
  QAccessible::setActive(true);
  QAccessibleInterface* local = QAccessible::queryAccessibleInterface(row("local"));
  ASSERT_NE(local, nullptr);
  ASSERT_NE(local->actionInterface(), nullptr);
  local->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(settings.values().transcriptionRoute, TranscriptionRoute::local);
  // A row without subtitle is a one-line row.
  EXPECT_LT(row("local")->height(), row("cloud")->height());
  rig.views.unload();
}

// The button pieces of the pages, pressed as a screen reader presses them, run their own clicks.
TEST(SettingsBuildingBlocksTest, ButtonPiecesAnswerAScreenReadersPress) {
  testing::SettingsRig rig;
  QQuickItem* column = rig.views.loadSnippet(R"(
import QtQuick.Layouts
import "qrc:/settings"
ColumnLayout {
    property var pressed: []
    width: 600
    SettingsButtonRow { title: "Export now"; onClicked: parent.pressed = parent.pressed.concat(["row"]) }
    SettingsTextButton { text: "Reset"; onClicked: parent.pressed = parent.pressed.concat(["text"]) }
    SettingsActionRow { title: "Open folder"; onClicked: parent.pressed = parent.pressed.concat(["action"]) }
}
)",
                                             {}, {600, 300});
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(testing::OffscreenViews::controlFaults(column).join(", ").toStdString(), "");
  for (const char* name : {"Export now", "Reset", "Open folder"}) {
    ASSERT_TRUE(testing::OffscreenViews::press(testing::OffscreenViews::findNamed(column, QString::fromUtf8(name)))) << name;
  }
  EXPECT_EQ(column->property("pressed").toStringList(), (QStringList{"row", "text", "action"}));
  rig.views.unload();
}

}  // namespace
}  // namespace quillory
