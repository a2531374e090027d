// The kit's views loaded offscreen in each state, light and dark, normal and increased contrast.
// Every grab is written as a PNG into "test-output/ui-kit" beside the test, for a person to look
// at, and checked to be drawn and to differ where the state changes what is shown.
#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <map>

#include "app/ui-kit/DeleteConfirmation.h"
#include "app/notes-model/HistoryStore.h"
#include "app/ui-kit/FakeDictationStatus.h"
#include "app/ui-kit/FakePanelHost.h"
#include "app/ui-kit/MenuBarPanelModel.h"
#include "app/ui-kit/MenuBarStatusModel.h"
#include "platform/files/PrivateTempDir.h"
#include "app/ui-kit/StatusPillViewModel.h"
#include "app/ui-kit/ToastCenter.h"
#include "app/ui-kit/Tokens.h"
#include "platform/clock/VirtualScheduler.h"
#include "tests/support/offscreen-views/OffscreenViews.h"

namespace quillory {
namespace {

class KitViewsTest : public ::testing::Test {
 protected:
  QQuickItem* load(const QByteArray& qml, const QVariantMap& properties, QSizeF size) {
    return views.loadSnippet(qml, properties, size);
  }
  QImage grab(const QString& name) { return views.grab(name); }
  std::vector<QImage> grabLooks(const QString& name, bool contrastShows = true) {
    return views.grabLooks(name, contrastShows);
  }
  static void settle(int milliseconds) { testing::OffscreenViews::settle(milliseconds); }
  static QQuickItem* findItem(QQuickItem* root, const QString& name) {
    return testing::OffscreenViews::findItem(root, name);
  }
  static bool drawn(const QImage& image) { return testing::OffscreenViews::drawn(image); }

  testing::OffscreenViews views{"ui-kit"};
  Tokens* tokens = &views.tokens();
};

TEST_F(KitViewsTest, StatusPillInEachPhase) {
  testing::FakeDictationStatus status;
  status.setRecorder(0.2, 75.9, false);
  StatusPillViewModel model(status, false);
  QQuickItem* pill = load("StatusPillView {}", {{"model", QVariant::fromValue<QObject*>(&model)}}, {568, 84});
  ASSERT_NE(pill, nullptr);
  auto title = [&] { return pill->findChild<QQuickItem*>("title")->property("text").toString(); };
  auto subtitle = [&] { return pill->findChild<QQuickItem*>("subtitle")->property("text").toString(); };

  std::map<QString, QImage> phases;
  const std::pair<QString, QString> steps[] = {
      {"recording", ""}, {"transcribing", ""}, {"success", ""}, {"failure", "The microphone is busy."}};
  for (const auto& [phase, message] : steps) {
    status.status = phase == "failure" ? message : "Pasted into Text Editor";
    status.hint = phase == "success" ? "⌥ S to change it" : "";
    status.setPhase(phase, message);
    // A failure's red outline stays the same under Increase Contrast.
    phases[phase] = grabLooks("pill-" + phase, phase != "failure").front();
    EXPECT_TRUE(drawn(phases[phase]));
  }
  for (const auto& a : phases) {
    for (const auto& b : phases) {
      if (a.first < b.first) EXPECT_NE(a.second, b.second) << a.first.toStdString() << " " << b.first.toStdString();
    }
  }

  status.setPhase("recording");
  EXPECT_EQ(title(), "1:15");
  EXPECT_EQ(subtitle(), "esc to cancel");
  status.silenceStop = true;
  status.setPhase("transcribing");
  status.setPhase("recording");
  EXPECT_EQ(subtitle(), "stops when you pause · esc cancels");

  // A success held after the model went back to idle keeps its badge; the title follows the model.
  status.status = "Pasted into Text Editor";
  status.setPhase("success");
  status.setDropped(true);
  EXPECT_EQ(model.badgeSymbol(), "doc.on.clipboard");
  EXPECT_TRUE(model.alert());
  EXPECT_EQ(subtitle(), "");  // no change hint for a dropped paste
  grab("pill-success-dropped");
  status.setDropped(false);
  status.status = "Ready";
  status.setPhase("idle");
  EXPECT_EQ(model.displayPhase(), "success");
  EXPECT_EQ(model.badgeSymbol(), "checkmark");
  EXPECT_EQ(title(), "Ready");
}

TEST_F(KitViewsTest, NewRootViewTakesTheCurrentPhase) {
  testing::FakeDictationStatus status;
  status.setPhase("transcribing");
  StatusPillViewModel model(status, true);
  EXPECT_EQ(model.displayPhase(), "transcribing");
  EXPECT_EQ(model.title(), "Transcribing…");
  testing::FakeDictationStatus idle;
  StatusPillViewModel fresh(idle, true);
  EXPECT_EQ(fresh.displayPhase(), "idle");
  EXPECT_EQ(fresh.title(), "");
}

TEST_F(KitViewsTest, OrnamentsMetersAndLabels) {
  QQuickItem* row = load(R"(
Column {
    property real level: 0.03
    property bool paused: false
    spacing: 8
    padding: 12
    Row { spacing: 12
        AISpinner { size: 16; lineWidth: 2.5 }
        LiveDot { size: 8; active: !paused }
        LevelBars { objectName: "levelBars"; level: parent.parent.level; paused: parent.parent.paused; count: 16; barHeight: 18 }
        ShimmerText { text: "Transcribing…" }
    }
    CaptureMeter { objectName: "meter"; level: parent.level; caption: "Listening"; elapsed: 65; active: !parent.paused }
    DockLabel { objectName: "busyLabel"; icon: "checkmark"; text: "Saving"; busy: true }
    DockLabel { objectName: "warningLabel"; icon: "exclamationmark.triangle.fill"; text: "Offline"; meaning: "Warning" }
    FailureDockLabel { objectName: "failure"; message: "Turn it on"; disabledMessage: "Turn it on"; settingsTitle: "Open Settings" }
    WaveformBar { width: 300; peaks: [0.2, 1, 0.5]; progress: 0.5; count: 10 }
}
)",
                         {}, {380, 320});
  ASSERT_NE(row, nullptr);
  tokens->setReduceMotion(false);
  for (double level : {0.5, 0.02, 0.4}) row->setProperty("level", level);
  const QVariantList samples = row->findChild<QQuickItem*>("levelBars")->property("samples").toList();
  ASSERT_EQ(samples.size(), 16);
  EXPECT_DOUBLE_EQ(samples[13].toDouble(), 1);
  EXPECT_DOUBLE_EQ(samples[14].toDouble(), 0);
  const QImage live = grab("ornaments-live");
  EXPECT_TRUE(drawn(live));
  row->setProperty("paused", true);
  EXPECT_EQ(row->findChild<QQuickItem*>("levelBars")->property("samples").toList(), QVariantList(16, 0.0));
  EXPECT_NE(grab("ornaments-paused"), live);
  grabLooks("ornaments");

  EXPECT_EQ(row->findChild<QQuickItem*>("busyLabel")->property("Accessible.name"), QVariant());
  auto* meter = row->findChild<QQuickItem*>("meter");
  EXPECT_EQ(meter->findChild<QQuickItem*>("time")->property("text").toString(), "01:05");
  EXPECT_TRUE(row->findChild<QQuickItem*>("settingsButton")->isVisible());
}

TEST_F(KitViewsTest, ToastStackAndDeleteCard) {
  VirtualScheduler clock;
  ToastCenter toasts(clock);
  DeleteConfirmation slot;
  QQuickItem* host = load(R"(
Item {
    property var toasts
    property var slot
    ToastStack { objectName: "stack"; center: parent.toasts; anchors.bottom: parent.bottom; anchors.bottomMargin: 12; anchors.horizontalCenter: parent.horizontalCenter }
    ConfirmDelete { objectName: "confirm"; slot: parent.slot }
}
)",
                          {{"toasts", QVariant::fromValue<QObject*>(&toasts)}, {"slot", QVariant::fromValue<QObject*>(&slot)}},
                          {380, 300});
  ASSERT_NE(host, nullptr);
  const QImage empty = grab("toasts-none");
  int undone = 0;
  toasts.show("Copied to the clipboard", "doc.on.doc", tokens->success());
  toasts.show("Note deleted", "xmark", tokens->danger(), [&] { ++undone; });
  const QImage two = grab("toasts-two");
  EXPECT_NE(two, empty);
  grabLooks("toasts");

  slot.ask(DeleteRequest{QUuid::createUuid(), "Delete this note?", "It cannot be brought back.", "Delete", [] {}});
  settle(300);
  const QImage card = grab("delete-card");
  EXPECT_NE(card, two);
  grabLooks("delete-card");
  slot.cancel();
}

TEST_F(KitViewsTest, MenuBarPanelInEachState) {
  files::PrivateTempDir dir;
  VirtualScheduler clock;
  HistoryStore store{HistoryStore::Options{dir.path() / "notes.json", &clock,
                                           [](const std::filesystem::path&, std::string_view) {}}};
  testing::FakeDictationStatus status;
  testing::FakePanelHost host;
  MenuBarPanelModel panel(store, status, host, clock);
  MenuBarStatusModel row(status);
  QQuickItem* view = load("MenuBarPanel {}",
                          {{"panel", QVariant::fromValue<QObject*>(&panel)},
                           {"statusRow", QVariant::fromValue<QObject*>(&row)}},
                          {380, 480});
  ASSERT_NE(view, nullptr);
  auto child = [&](const char* name) { return view->findChild<QQuickItem*>(name); };

  const QImage empty = grab("panel-empty");
  EXPECT_TRUE(child("emptyState")->isVisible());
  EXPECT_EQ(child("emptyState")->property("text").toString(),
            "Your notes show up here. Press ⌥ Space anywhere to dictate the first one.");
  EXPECT_EQ(child("searchField")->property("placeholderText").toString(), "Search 0 notes");
  grabLooks("panel-empty");

  for (const char* text : {"Groceries: oat milk, lemons", "Standup: the release moves to Friday",
                           "Call the café about the booking"}) {
    store.add(Transcript::make(text, clock.wallNow(), 3, "m"));
  }
  const QImage listed = grab("panel-notes");
  EXPECT_NE(listed, empty);
  EXPECT_TRUE(child("results")->isVisible());
  panel.moveHighlight(1);
  const QImage highlighted = grab("panel-highlighted");
  EXPECT_NE(highlighted, listed);
  grabLooks("panel-notes");

  panel.setQuery("CAFE");
  EXPECT_NE(grab("panel-search"), listed);
  panel.setQuery("zebra");
  EXPECT_EQ(child("emptyState")->property("text").toString(), "No notes match “zebra”");
  grab("panel-no-match");
  panel.setQuery("");

  host.trusted = false;
  host.learned = {"Quillory", "Sonwick"};
  emit host.changed();
  EXPECT_TRUE(child("accessibilityNotice")->isVisible());
  EXPECT_TRUE(child("learnedNotice")->isVisible());
  grabLooks("panel-notices");

  status.setPhase("recording");
  status.setRecorder(0.3, 75, false);
  EXPECT_EQ(child("elapsed")->property("text").toString(), "1:15");
  grab("panel-listening");
  status.live = "and then we move the launch to Friday";
  status.setPhase("transcribing");
  grab("panel-transcribing");
  status.status = "Pasted into Text Editor";
  status.canUndo = true;
  status.setPhase("success");
  EXPECT_TRUE(child("undoButton")->isVisible());
  grab("panel-done");
  status.canRetry = true;
  status.retryTitle = "Transcribe again (2)";
  status.setPhase("failure", "The service did not answer.");
  EXPECT_TRUE(child("retryButton")->isVisible());
  EXPECT_FALSE(child("dismissButton")->isVisible());
  grabLooks("panel-failed", true);

  // The row's delete button asks first.
  QQuickItem* deleteButton = findItem(view, "deleteButton");
  ASSERT_NE(deleteButton, nullptr);
  QMetaObject::invokeMethod(deleteButton, "clicked");
  EXPECT_TRUE(panel.deleteConfirmation().presented());
  settle(300);
  grab("panel-delete");
  EXPECT_TRUE(child("confirmDelete")->isVisible());
  panel.deleteConfirmation().cancel();
}

}  // namespace
}  // namespace quillory
