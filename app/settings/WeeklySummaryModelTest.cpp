// The week page over the notes store: its figures with and without notes, and the page drawn.
#include "app/settings/WeeklySummaryModel.h"

#include <gtest/gtest.h>

#include "app/notes-model/HistoryStore.h"
#include "app/settings/SettingsRig.h"

namespace quillory {
namespace {

QStringList values(const QVariantList& cells) {
  QStringList list;
  for (const QVariant& cell : cells) list.append(cell.toMap()["value"].toString());
  return list;
}

TEST(WeeklySummaryModelTest, FiguresFollowTheNotes) {
  testing::SettingsRig rig;
  rig.controller.model();
  HistoryStore& history = *rig.controller.history;
  const Calendar calendar("UTC", "en_US");
  WeeklySummaryModel model(history, rig.controller.scheduler, calendar);

  // No note: zeros and dashes, seven flat bars.
  EXPECT_EQ(values(model.cells()), (QStringList{"0", "0 min", "0", "\u2013", "\u2013", "\u2013"}));
  EXPECT_EQ(model.barsDescription(), "0, 0, 0, 0, 0, 0, 0");
  EXPECT_EQ(model.dayLabels().size(), 7);
  rig.views.load(QUrl("qrc:/settings/WeeklySummaryView.qml"), {{"model", QVariant::fromValue<QObject*>(&model)}},
                 {720, 660});
  testing::OffscreenViews::settle(50);
  rig.views.grabLightDark("week-empty");

  // Two checked deliveries and a dropped one; the store's change reaches the page by itself.
  const Date now = rig.controller.scheduler.wallNow();
  int waits = 0;
  for (auto result : {Transcript::Delivery::Result::checked, Transcript::Delivery::Result::checked,
                      Transcript::Delivery::Result::dropped}) {
    Transcript note = Transcript::make("one two three four", now - std::chrono::minutes(5), 2, "whisper-1",
                                       Transcript::Latency{.total = 1.0 + waits++, .cleanup = 0.5});
    note.delivery = Transcript::Delivery{.appName = "Editor", .result = result};
    history.add(note);
  }
  EXPECT_EQ(values(model.cells()), (QStringList{"12", "0 min", "3", "67%", "2.0 s", "0.5 s"}));
  EXPECT_EQ(model.perDay().last().toInt(), 12);
  EXPECT_EQ(model.barsDescription(), "0, 0, 0, 0, 0, 0, 12");
  rig.views.grabLightDark("week-three-notes");
  rig.views.unload();
}

}  // namespace
}  // namespace quillory
