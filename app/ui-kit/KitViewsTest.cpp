// The kit's views loaded offscreen in each state, light and dark, normal and increased contrast.
// Every grab is written as a PNG into "test-output/ui-kit" beside the test, for a person to look
// at, and checked to be drawn and to differ where the state changes what is shown.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QtMath>
#include <cmath>
#include <functional>
#include <map>

#include "app/ui-kit/DeleteConfirmation.h"
#include "app/notes-model/HistoryStore.h"
#include "app/ui-kit/FakeDictationStatus.h"
#include "app/ui-kit/FakePanelHost.h"
#include "app/ui-kit/MenuBarPanelItem.h"
#include "app/ui-kit/MenuBarPanelModel.h"
#include "app/ui-kit/MenuBarStatusModel.h"
#include "app/ui-kit/PillPlacement.h"
#include "platform/files/PrivateTempDir.h"
#include "app/ui-kit/StatusPillViewModel.h"
#include "app/ui-kit/ToastCenter.h"
#include "app/ui-kit/Tokens.h"
#include "app/ui-kit/WindowShape.h"
#include "platform/clock/VirtualScheduler.h"
#include "tests/support/offscreen-views/OffscreenViews.h"
#include "tests/support/offscreen-views/SteppedAnimations.h"

namespace quillory {
namespace {

// How far two colours lie apart, by their largest channel difference (0 to 255).
int colorDistance(QColor a, QColor b) {
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// The pixel of an image at an angle (degrees, clockwise on screen from the right) and a distance
// from a centre.
QColor pixelAround(const QImage& image, QPointF centre, double degrees, double distance) {
  const double a = qDegreesToRadians(degrees);
  return image.pixelColor(QPoint(int(std::lround(centre.x() + distance * std::cos(a))),
                                 int(std::lround(centre.y() + distance * std::sin(a)))));
}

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
  // What assistive technologies read for the item (the attached Accessible object is no property).
  static QString spokenName(QQuickItem* item) {
    QAccessibleInterface* face = item == nullptr ? nullptr : QAccessible::queryAccessibleInterface(item);
    return face == nullptr ? QString("(none)") : face->text(QAccessible::Name);
  }
  // A press and release of a key, or a click of the left button, through the window as a user makes it.
  void key(int code) {
    QKeyEvent down(QEvent::KeyPress, code, Qt::NoModifier);
    QCoreApplication::sendEvent(&views.window(), &down);
    QKeyEvent up(QEvent::KeyRelease, code, Qt::NoModifier);
    QCoreApplication::sendEvent(&views.window(), &up);
  }
  void click(QPointF at) {
    QMouseEvent down(QEvent::MouseButtonPress, at, views.window().mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&views.window(), &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, views.window().mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(&views.window(), &up);
  }

  testing::OffscreenViews views{"ui-kit"};
  Tokens* tokens = &views.tokens();
};

TEST_F(KitViewsTest, StatusPillInEachPhase) {
  testing::FakeDictationStatus status;
  status.setRecorder(0.2, 75.9, false);
  StatusPillViewModel model(status, false);
  QQuickItem* pill = load("StatusPillView {}", {{"model", QVariant::fromValue<QObject*>(&model)}}, {kPillWindowWidth, kPillWindowHeight});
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
  // Where Escape does not reach the program, the pill does not offer it.
  status.escapeWorks = false;
  status.setPhase("transcribing");
  status.setPhase("recording");
  EXPECT_EQ(subtitle(), "stops when you pause");
  status.silenceStop = false;
  status.setPhase("transcribing");
  status.setPhase("recording");
  EXPECT_EQ(subtitle(), "");
  status.escapeWorks = true;

  // A success held after the model went back to idle keeps its badge; the title follows the model.
  status.status = "Pasted into Text Editor";
  status.setPhase("success");
  status.setDropped(true);
  EXPECT_EQ(model.badgeSymbol(), "doc.on.clipboard");
  EXPECT_TRUE(model.alert());
  EXPECT_EQ(subtitle(), "");  // no change hint for a dropped paste
  grab("pill-success-dropped");
  status.setDropped(false);
  // Text that reached neither the application nor the clipboard earns no check.
  status.notesOnly = true;
  status.setPhase("success");
  EXPECT_EQ(model.badgeSymbol(), "exclamationmark");
  EXPECT_EQ(model.badgeTint(), "warning");
  EXPECT_TRUE(model.alert());
  status.notesOnly = false;
  status.status = "Ready";
  status.setPhase("idle");
  EXPECT_EQ(model.displayPhase(), "success");
  EXPECT_EQ(model.badgeSymbol(), "checkmark");
  EXPECT_EQ(title(), "Ready");
}

// A failure that says what to do is read to its end: it takes a second line, inside the window.
TEST_F(KitViewsTest, StatusPillShowsALongFailureWhole) {
  testing::FakeDictationStatus status;
  StatusPillViewModel model(status, false);
  QQuickItem* root = load("StatusPillView {}", {{"model", QVariant::fromValue<QObject*>(&model)}}, {kPillWindowWidth, kPillWindowHeight});
  ASSERT_NE(root, nullptr);
  const QString message = "No microphone was found. Connect one, or choose it in your desktop's sound settings.";
  status.status = message;
  status.setPhase("failure", message);
  grab("pill-failure-long");
  auto* title = root->findChild<QQuickItem*>("title");
  EXPECT_EQ(title->property("text").toString(), message);
  EXPECT_FALSE(title->property("truncated").toBool());
  EXPECT_EQ(title->property("lineCount").toInt(), 2);
  const QRectF pill = root->findChild<QQuickItem*>("pill")->mapRectToScene(QRectF(0, 0, 1, 1));
  EXPECT_GE(pill.top(), 0);

  // A keyring's own account of its failure, and what to do then, runs to four lines and more.
  const QString keyring =
      "Could not read the secret \"openai\" from the keyring: the Secret Service answered "
      "org.freedesktop.Secret.Error.IsLocked (Cannot get secret of a locked object). The recording is kept: "
      "transcribe it again once the key can be read.";
  status.status = keyring;
  status.setPhase("failure", keyring);
  grab("pill-failure-longest");
  EXPECT_EQ(title->property("text").toString(), keyring);
  EXPECT_FALSE(title->property("truncated").toBool());
  EXPECT_GE(title->property("lineCount").toInt(), 4);
  auto* shape = root->findChild<QQuickItem*>("pill");
  const QRectF whole = shape->mapRectToScene(QRectF(0, 0, shape->width(), shape->height()));
  EXPECT_GE(whole.top(), 0);
  EXPECT_GE(whole.height(), title->height());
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
    WaveformBar { objectName: "waveform"; width: 300; peaks: [0.2, 1, 0.5]; progress: 0.5; count: 10 }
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

  EXPECT_EQ(spokenName(row->findChild<QQuickItem*>("busyLabel")), "Working: Saving");
  EXPECT_EQ(spokenName(row->findChild<QQuickItem*>("warningLabel")), "Warning: Offline");
  auto* meter = row->findChild<QQuickItem*>("meter");
  EXPECT_EQ(meter->findChild<QQuickItem*>("time")->property("text").toString(), "01:05");
  // Played up to exactly half of ten bars: the first five are lit, the sixth (at 0.5) is not.
  std::vector<double> opacities;
  for (QQuickItem* bar : row->findChild<QQuickItem*>("waveform")->childItems()) {
    if (bar->inherits("QQuickRectangle")) opacities.push_back(bar->opacity());
  }
  EXPECT_EQ(opacities, (std::vector<double>{1, 1, 1, 1, 1, 0.45, 0.45, 0.45, 0.45, 0.45}));
  EXPECT_TRUE(row->findChild<QQuickItem*>("settingsButton")->isVisible());
}

// The settings button under a failure shows for the recogniser's "turned off" message alone,
// compared exactly.
TEST_F(KitViewsTest, AFailureOffersItsSettingsButtonOnlyForTheDisabledMessage) {
  const QString disabled = "Turn on Dictation in the settings to use on-device transcription.";
  QQuickItem* failure =
      load("FailureDockLabel { settingsTitle: \"Open Settings\"; property int asked: 0; onOpenSettings: asked += 1 }", {},
           {360, 120});
  ASSERT_NE(failure, nullptr);
  const struct {
    QString message, disabledMessage;
    bool button;
  } cases[] = {{disabled, disabled, true},
               {"The microphone is busy.", disabled, false},
               {disabled + " ", disabled, false},
               {disabled.toLower(), disabled, false},
               {"", "", false},
               {disabled, "", false}};
  for (const auto& c : cases) {
    failure->setProperty("message", c.message);
    failure->setProperty("disabledMessage", c.disabledMessage);
    EXPECT_EQ(failure->findChild<QQuickItem*>("settingsButton")->isVisible(), c.button) << c.message.toStdString();
  }
  // Shown, it is named by its title and, pressed as a screen reader presses it, asks for the settings.
  failure->setProperty("message", disabled);
  failure->setProperty("disabledMessage", disabled);
  QQuickItem* button = testing::OffscreenViews::findNamed(failure, "Open Settings");
  ASSERT_EQ(button, failure->findChild<QQuickItem*>("settingsButton"));
  ASSERT_TRUE(testing::OffscreenViews::press(button));
  EXPECT_EQ(failure->property("asked").toInt(), 1);
}

// Inside the panel the delete card is driven by real input: a click on the dimmed scrim or
// Escape cancels and deletes nothing, a click on the card's own area changes nothing, Return
// confirms, once.
TEST_F(KitViewsTest, ThePanelsDeleteCardAnswersClicksAndKeys) {
  DeleteConfirmation slot;
  QQuickItem* host = load(R"(
Item {
    property var slot
    ConfirmDelete { objectName: "confirm"; slot: parent.slot; isMenuBarPopover: true }
}
)",
                          {{"slot", QVariant::fromValue<QObject*>(&slot)}}, {380, 300});
  ASSERT_NE(host, nullptr);
  views.window().requestActivate();
  int performed = 0;
  QQuickItem* card = host->findChild<QQuickItem*>("card");
  QQuickItem* scrim = host->findChild<QQuickItem*>("scrim");
  // The card fades in; on a loaded machine that can take longer than its own duration.
  auto ask = [&] {
    slot.ask(DeleteRequest{QUuid::createUuid(), "Delete this note?", "It cannot be brought back.", "Delete",
                           [&] { ++performed; }});
    testing::OffscreenViews::settleUntil([&] { return card->parentItem()->opacity() == 1; }, 5000);
  };
  ask();
  EXPECT_DOUBLE_EQ(card->parentItem()->opacity(), 1);
  EXPECT_EQ(spokenName(card), "Delete this note?");
  click({8, 8});  // the scrim, outside the card
  EXPECT_FALSE(slot.presented());
  EXPECT_EQ(performed, 0);
  settle(300);
  EXPECT_FALSE(scrim->isVisible());

  ask();
  click(card->mapToScene({card->width() / 2, 6}));  // the card above its text: nothing happens
  EXPECT_TRUE(slot.presented());
  key(Qt::Key_Escape);
  EXPECT_FALSE(slot.presented());
  EXPECT_EQ(performed, 0);

  ask();
  key(Qt::Key_Return);
  EXPECT_FALSE(slot.presented());
  EXPECT_EQ(performed, 1);
  key(Qt::Key_Return);  // nothing asks any more
  EXPECT_EQ(performed, 1);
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
  // The footer's route and the key of its Open button reach a screen reader.
  for (const char* text : {"Cloud", "Ctrl+O"}) EXPECT_TRUE(testing::OffscreenViews::reachesText(view, text)) << text;

  status.notice = "No OpenAI API key: add one in Settings";
  status.shortcut = "Ctrl+Alt+Space";
  emit status.changed();
  grab("panel-setup-notice");
  // The notice ends before the shortcut's key cap begins.
  {
    QQuickItem* caption = child("readyCaption");
    QQuickItem* cap = child("shortcutCap");
    ASSERT_TRUE(caption && cap);
    const double captionEnd = caption->mapToItem(view, QPointF(caption->width(), 0)).x();
    const double capStart = cap->mapToItem(view, QPointF(0, 0)).x();
    EXPECT_LE(captionEnd, capStart - 4) << "the notice runs under the key cap";
  }
  status.shortcut = "⌥ Space";
  status.notice.clear();
  emit status.changed();
  // The ready row tells a screen reader its caption and its shortcut.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(child("readyButton"))->text(QAccessible::Description).toStdString(),
            "Ready · Cloud, ⌥ Space");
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
  // A long message is read whole, not cut after two lines.
  status.setPhase("failure", "The microphone could not be started: no microphone was found. Connect one, or choose "
                             "it in your desktop's sound settings. 2 recordings are still waiting to be transcribed.");
  grab("panel-failed-long");
  EXPECT_FALSE(child("failedText")->property("truncated").toBool());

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

// Each control of the tray panel, in the state that shows it, pressed as a screen reader presses
// it after checking that it has a name: the host or the dictation hears what it asks for. No
// control of any of these states is without a name.
TEST_F(KitViewsTest, EachControlOfThePanelPressedDoesItsOwnThing) {
  files::PrivateTempDir dir;
  VirtualScheduler clock;
  HistoryStore store{HistoryStore::Options{dir.path() / "notes.json", &clock,
                                           [](const std::filesystem::path&, std::string_view) {}}};
  const Transcript groceries = Transcript::make("Groceries: oat milk, lemons", clock.wallNow(), 3, "m");
  store.add(groceries);
  const Uuid note = groceries.id;
  testing::FakeDictationStatus status;
  testing::FakePanelHost host;
  MenuBarPanelModel panel(store, status, host, clock);
  MenuBarStatusModel row(status);
  QQuickItem* view = load("MenuBarPanel {}",
                          {{"panel", QVariant::fromValue<QObject*>(&panel)},
                           {"statusRow", QVariant::fromValue<QObject*>(&row)}},
                          {380, 480});
  ASSERT_NE(view, nullptr);
  const auto inPhase = [&](const char* phase) {
    return [&status, phase] {
      status.setPhase(phase, std::string_view(phase) == "failure" ? QStringLiteral("The service did not answer.") : QString());
    };
  };
  // A row's own buttons show while it is highlighted (or hovered), and only then.
  EXPECT_FALSE(findItem(view, "insertButton")->isVisible());
  const auto highlighted = [&] {
    panel.startAfresh();
    panel.moveHighlight(1);
  };
  const struct {
    std::function<void()> arrange;
    const char* control;
    std::string heard;  // in the host's log, else a call of the dictation
  } cases[] = {
      {inPhase("idle"), "readyButton", "toggleDictation"},
      {inPhase("idle"), "openButton", "notes -"},
      {inPhase("idle"), "settingsButton", "settings"},
      {highlighted, "insertButton", "send Groceries: oat milk, lemons"},
      {highlighted, "copyButton", "copy Groceries: oat milk, lemons"},
      {[&] { host.trusted = false; emit host.changed(); }, "allowButton", "refresh"},
      {[&] { host.learned = {"Sonwick"}; emit host.changed(); }, "undoLearnedButton", "forget Sonwick"},
      {[&] { host.learned = {"Sonwick"}; emit host.changed(); }, "dismissLearnedButton", "clear"},
      {inPhase("recording"), "pauseButton", "pauseOrResume"},
      {inPhase("recording"), "stopButton", "toggleDictation"},
      {inPhase("recording"), "cancelRecordingButton", "cancelRecording"},
      {inPhase("transcribing"), "cancelTranscriptionButton", "cancelTranscription"},
      {[&] { status.canUndo = true; inPhase("success")(); }, "undoButton", "undoLastInsertion"},
      {[&] { status.canRetry = false; inPhase("failure")(); }, "dismissButton", "dismissFailure"},
      {[&] { status.canRetry = true; inPhase("failure")(); }, "retryButton", "retryPending"},
      {[&] { status.canRetry = true; inPhase("failure")(); }, "discardButton", "discardOldestPending"},
  };
  for (const auto& c : cases) {
    c.arrange();
    settle(50);
    EXPECT_EQ(testing::OffscreenViews::controlFaults(view).join(", ").toStdString(), "") << c.control;
    QQuickItem* control = findItem(view, c.control);
    ASSERT_NE(control, nullptr) << c.control;
    ASSERT_TRUE(control->isVisible()) << c.control;
    host.log.clear();
    status.calls.clear();
    ASSERT_TRUE(testing::OffscreenViews::press(control)) << c.control;
    const bool heard = (!host.log.empty() && host.log.back() == c.heard) || status.calls[c.heard] == 1;
    EXPECT_TRUE(heard) << c.control << " -> " << c.heard << (host.log.empty() ? "" : " (host: " + host.log.back() + ")");
    status.canUndo = status.canRetry = false;
    host.trusted = true;
    host.learned.clear();
    emit host.changed();
  }
  // Opening a row opens its note.
  host.log.clear();
  status.setPhase("idle");
  settle(50);
  ASSERT_TRUE(testing::OffscreenViews::press(findItem(view, "result0")));
  EXPECT_EQ(host.log, std::vector<std::string>{"notes " + note.string()});
}

// The panel is kept between openings; as its window leaves the screen nothing of the last
// opening's search, keyboard highlight, hovered row or open question is left.
TEST_F(KitViewsTest, EveryPanelOpeningStartsAfresh) {
  files::PrivateTempDir dir;
  VirtualScheduler clock;
  HistoryStore store{HistoryStore::Options{dir.path() / "notes.json", &clock,
                                           [](const std::filesystem::path&, std::string_view) {}}};
  store.add(Transcript::make("first note", clock.wallNow(), 3, "m"));
  store.add(Transcript::make("second note", clock.wallNow(), 3, "m"));
  testing::FakeDictationStatus status;
  testing::FakePanelHost host;
  const auto open = [&] {
    QQuickItem* item = makeMenuBarPanel(views.engine(), views.window().contentItem(), store, status, host, clock);
    EXPECT_NE(item, nullptr);
    return std::pair{item, item == nullptr ? nullptr : qobject_cast<MenuBarPanelModel*>(item->property("panel").value<QObject*>())};
  };
  auto [first, used] = open();
  ASSERT_NE(used, nullptr);
  used->setQuery("note");
  used->moveHighlight(1);
  used->hoverEntered(QString::fromStdString(store.items()[1].id.string()));
  ASSERT_FALSE(used->hovered().isEmpty());
  used->deleteNote(QString::fromStdString(store.items()[0].id.string()));
  ASSERT_TRUE(used->deleteConfirmation().presented());
  auto* field = first->findChild<QObject*>("searchField");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->property("text").toString(), "note");

  QMetaObject::invokeMethod(first, "startAfresh");  // the popover closes
  EXPECT_EQ(used->query(), "");
  EXPECT_EQ(field->property("text").toString(), "");
  EXPECT_EQ(used->highlighted(), -1);
  EXPECT_EQ(used->hovered(), "");
  EXPECT_FALSE(used->deleteConfirmation().presented());
  EXPECT_EQ(store.items().size(), 2u);  // the question was dropped, not answered
  delete first;
}

TEST_F(KitViewsTest, DockAndCircleButtonsFollowTheTextSizeAndPressOnlyTheirLabel) {
  QQuickItem* column = load(R"(
Column {
    spacing: 8
    padding: 12
    width: 320
    DockButton { objectName: "primary"; width: 296; text: "Continue"; systemName: "checkmark" }
    Row {
        spacing: 8
        DockButton { objectName: "square"; dockSize: "secondary"; dockWidth: "square"; kind: "neutral"; systemName: "xmark" }
        DockButton { dockSize: "secondary"; kind: "success"; text: "Done" }
        DockButton { dockSize: "secondary"; kind: "destructive"; text: "Delete" }
        CircleButton { objectName: "circle"; systemName: "chevron.left"; accessibilityLabel: "Back" }
        CircleButton { objectName: "prominent"; systemName: "checkmark"; accessibilityLabel: "Save"; prominent: true }
        CircleButtonSpacer { objectName: "spacer" }
    }
    RecordButton { objectName: "record"; width: 296; text: "Start dictating" }
}
)",
                            {}, {320, 200});
  ASSERT_NE(column, nullptr);
  auto child = [&](const char* name) { return column->findChild<QQuickItem*>(name); };
  EXPECT_DOUBLE_EQ(child("primary")->height(), 52);
  EXPECT_DOUBLE_EQ(child("square")->width(), 48);
  EXPECT_DOUBLE_EQ(child("square")->height(), 48);
  EXPECT_DOUBLE_EQ(child("circle")->width(), 34);
  EXPECT_DOUBLE_EQ(child("spacer")->width(), 34);
  EXPECT_EQ(spokenName(child("circle")), "Back");
  EXPECT_DOUBLE_EQ(child("circle")->findChild<QQuickItem*>("symbol")->width(), 13.6);
  // The capsule takes the room beside the label but not the corners outside its rounded ends.
  EXPECT_TRUE(child("primary")->contains({20, 10}));
  EXPECT_FALSE(child("primary")->contains({1, 1}));
  EXPECT_FALSE(child("circle")->contains({2, 2}));

  std::vector<QImage> looks = grabLooks("dock-buttons");
  EXPECT_TRUE(drawn(looks.front()));

  // A press shrinks and dims the label; the chrome stays.
  QQuickItem* circle = child("circle");
  circle->setProperty("down", true);
  settle(200);
  EXPECT_DOUBLE_EQ(circle->property("contentItem").value<QQuickItem*>()->scale(), 0.9);
  EXPECT_DOUBLE_EQ(circle->property("contentItem").value<QQuickItem*>()->opacity(), 0.82);
  EXPECT_DOUBLE_EQ(circle->property("background").value<QQuickItem*>()->scale(), 1);
  EXPECT_NE(grab("dock-buttons-pressed"), looks.front());
  circle->setProperty("down", false);

  // Recording colours; under Reduce Motion a pulsing symbol stays still.
  QQuickItem* record = child("record");
  record->setProperty("recording", true);
  record->setProperty("pulsing", true);
  settle(100);
  EXPECT_DOUBLE_EQ(record->findChild<QQuickItem*>("symbol")->opacity(), 1);
  EXPECT_NE(grab("dock-buttons-recording"), looks.front());

  // Past the caps: 67.6 high, circles and their spacers 44.2 across.
  tokens->setTextScale(2);
  EXPECT_DOUBLE_EQ(child("primary")->height(), 67.6);
  EXPECT_DOUBLE_EQ(child("square")->width(), 62.4);
  EXPECT_DOUBLE_EQ(child("circle")->width(), 44.2);
  EXPECT_DOUBLE_EQ(child("spacer")->width(), child("circle")->width());
  EXPECT_DOUBLE_EQ(record->height(), 67.6);
  grab("dock-buttons-large-text");
  tokens->setTextScale(1);
}

TEST_F(KitViewsTest, ScreenHeaderShellAndChips) {
  QQuickItem* shell = load(R"(
AppShell {
    property alias header: header
    property alias chip: chip
    ScreenHeader {
        id: header
        objectName: "header"
        width: parent.width
        title: "Chat models for the command bar and the notes"
        leading: CircleButton { systemName: "chevron.left"; accessibilityLabel: "Back" }
        trailing: CircleButtonSpacer {}
    }
    Flow {
        y: header.height + 8
        x: 16
        width: 160
        spacing: 6
        Chip { id: chip; objectName: "chip"; width: Math.min(implicitWidth, 160); text: "Delivered to Text Editor by paste"; systemImage: "checkmark"; tint: Tokens.success; prominent: true }
        Chip { text: "Draft"; tint: Tokens.violet }
    }
    dock: Row { padding: 12; DockButton { width: 296; text: "Continue" } }
}
)",
                           {}, {320, 260});
  ASSERT_NE(shell, nullptr);
  QQuickItem* header = shell->findChild<QQuickItem*>("header");
  QQuickItem* title = header->findChild<QQuickItem*>("title");
  // The title spans the header between its paddings, centred on the whole width.
  EXPECT_DOUBLE_EQ(title->x() + title->width() / 2, header->width() / 2);
  EXPECT_EQ(title->property("lineCount").toInt(), 1);
  EXPECT_TRUE(title->property("truncated").toBool());
  EXPECT_EQ(shell->findChild<QQuickItem*>("chip")->findChild<QQuickItem*>("label")->property("lineCount").toInt(), 1);
  const std::vector<QImage> looks = grabLooks("shell");
  EXPECT_TRUE(drawn(looks.front()));

  // At an accessibility text size the buttons come first and the title wraps below them; a chip
  // takes a second line and no more.
  tokens->setTextScale(1.6);
  EXPECT_GT(title->y(), 12 + 34);
  EXPECT_GT(title->property("lineCount").toInt(), 1);
  EXPECT_EQ(shell->findChild<QQuickItem*>("chip")->findChild<QQuickItem*>("label")->property("lineCount").toInt(), 2);
  grab("shell-accessibility-size");
  tokens->setTextScale(1);

  shell->setProperty("hasDock", false);
  EXPECT_FALSE(shell->findChild<QQuickItem*>("dockHairline")->isVisible());
  EXPECT_FALSE(shell->findChild<QQuickItem*>("dock")->isVisible());
  EXPECT_NE(grab("shell-no-dock"), looks.front());
}

TEST_F(KitViewsTest, SearchFieldClearsThenGivesUpTheFocus) {
  QQuickItem* host = load(R"(
Item {
    property alias search: search
    SearchField { id: search; objectName: "search"; x: 12; y: 12; width: 296; prompt: "Search models" }
}
)",
                          {}, {320, 64});
  ASSERT_NE(host, nullptr);
  views.window().requestActivate();
  settle(50);
  QQuickItem* search = host->findChild<QQuickItem*>("search");
  QQuickItem* field = search->findChild<QQuickItem*>("searchField");
  QQuickItem* clear = search->findChild<QQuickItem*>("clearButton");
  auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QString text = key >= Qt::Key_A && key <= Qt::Key_Z && modifiers == Qt::NoModifier
                             ? QString(QChar('a' + (key - Qt::Key_A)))
                             : QString();
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&views.window(), &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&views.window(), &up);
  };
  EXPECT_FALSE(clear->isVisible());
  const QImage empty = grab("search-empty");

  // Ctrl+F focuses the empty field; Escape on it gives the focus up.
  press(Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(field->hasActiveFocus());
  EXPECT_TRUE(search->property("focused").toBool());
  press(Qt::Key_Escape);
  EXPECT_FALSE(field->hasActiveFocus());
  EXPECT_FALSE(search->property("focused").toBool());

  // The caller focuses it by its state; typing shows the clear button; Return changes nothing;
  // the first Escape clears and keeps the focus, the second takes it away.
  search->setProperty("focused", true);
  EXPECT_TRUE(field->hasActiveFocus());
  press(Qt::Key_A);
  press(Qt::Key_B);
  EXPECT_EQ(search->property("text").toString(), "ab");
  settle(200);
  EXPECT_TRUE(clear->isVisible());
  EXPECT_NE(grab("search-text"), empty);
  grabLooks("search-text", false);
  press(Qt::Key_Return);
  EXPECT_EQ(search->property("text").toString(), "ab");
  EXPECT_TRUE(field->hasActiveFocus());
  press(Qt::Key_Escape);
  EXPECT_EQ(search->property("text").toString(), "");
  EXPECT_TRUE(field->hasActiveFocus());
  press(Qt::Key_Escape);
  EXPECT_FALSE(search->property("focused").toBool());
  settle(200);
  EXPECT_FALSE(clear->isVisible());

  // The clear button empties the text and leaves the focus where it was.
  search->setProperty("focused", true);
  search->setProperty("text", "cloud");
  QMetaObject::invokeMethod(clear, "clicked");
  EXPECT_EQ(search->property("text").toString(), "");
  EXPECT_TRUE(field->hasActiveFocus());
}

// A dock button in the cancel role answers Escape while it is shown and enabled; other buttons do not.
TEST_F(KitViewsTest, ACancelRoleDockButtonAnswersEscape) {
  QQuickItem* host = load(R"(
Item {
    property int cancelled: 0
    property int confirmed: 0
    Row {
        DockButton { objectName: "cancel"; role: "cancel"; width: 140; text: "Cancel"; onClicked: cancelled++ }
        DockButton { role: "destructive"; kind: "destructive"; width: 140; text: "Delete"; onClicked: confirmed++ }
    }
}
)",
                          {}, {320, 64});
  ASSERT_NE(host, nullptr);
  views.window().requestActivate();
  settle(50);
  auto escape = [&] { key(Qt::Key_Escape); };
  escape();
  EXPECT_EQ(host->property("cancelled").toInt(), 1);
  EXPECT_EQ(host->property("confirmed").toInt(), 0);
  host->findChild<QQuickItem*>("cancel")->setProperty("enabled", false);
  escape();
  EXPECT_EQ(host->property("cancelled").toInt(), 1);
}

TEST_F(KitViewsTest, ASettingsRowNamesItsTrailingControlByItsTitle) {
  QQuickItem* card = load(R"(
Column {
    width: 360
    property alias controlRow: controlRow
    SettingsRow {
        id: controlRow
        width: 360; title: "Sound effects"; subtitle: "A tone at start and stop"; trailingIsControl: true
        SettingsSwitchStyle { objectName: "switch" }
    }
    SettingsRow {
        width: 360; title: "Used"; trailingIsControl: false
        BarButton { objectName: "valueButton"; text: "12 MB" }
    }
}
)",
                          {}, {360, 120});
  ASSERT_NE(card, nullptr);
  auto name = [&](const char* objectName) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(card->findChild<QQuickItem*>(objectName));
    return face == nullptr ? QString("(none)") : face->text(QAccessible::Name);
  };
  EXPECT_EQ(name("switch"), "Sound effects");
  EXPECT_EQ(name("valueButton"), "12 MB");  // a row that only shows a value leaves its view's name
  card->property("controlRow").value<QQuickItem*>()->setProperty("title", "Sounds");
  EXPECT_EQ(name("switch"), "Sounds");
}

// What a card says below its rows is read out as it is shown.
TEST_F(KitViewsTest, ACardsFooterReachesAScreenReader) {
  QQuickItem* card = load(R"(
CardSection {
    width: 360
    title: "Sync"
    footer: "Notes are copied to the folder you chose."
    SettingsRow { title: "Folder" }
}
)",
                          {}, {360, 160});
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(testing::OffscreenViews::reachesNamed(card, "Sync"));
  EXPECT_TRUE(testing::OffscreenViews::reachesNamed(card, "Notes are copied to the folder you chose."));
}

TEST_F(KitViewsTest, DeleteAlertOutsideThePanelOffersTwoActions) {
  DeleteConfirmation slot;
  QQuickItem* host = load(R"(
Item {
    property var slot
    ConfirmDelete { objectName: "confirm"; slot: parent.slot }
}
)",
                          {{"slot", QVariant::fromValue<QObject*>(&slot)}}, {420, 260});
  ASSERT_NE(host, nullptr);
  QObject* alert = host->findChild<QQuickItem*>("confirm")->findChild<QObject*>("alert");
  ASSERT_NE(alert, nullptr);
  EXPECT_FALSE(alert->property("visible").toBool());
  EXPECT_FALSE(host->findChild<QQuickItem*>("card")->isVisible());
  const QImage nothing = grab("delete-alert-none");

  int performed = 0;
  auto ask = [&] {
    slot.ask(DeleteRequest{QUuid::createUuid(), "Delete all recordings?",
                           "This frees 12 MB. The notes stay; only the audio kept with them is removed.", "Delete all",
                           [&] { ++performed; }});
    settle(300);
  };
  ask();
  EXPECT_TRUE(alert->property("visible").toBool());
  EXPECT_FALSE(host->findChild<QQuickItem*>("card")->isVisible());  // no card outside the panel
  EXPECT_EQ(alert->property("title").toString(), "Delete all recordings?");
  EXPECT_NE(grab("delete-alert"), nothing);
  grabLooks("delete-alert");

  // Cancel, Escape and confirm each empty the slot; only confirming runs the action, once.
  QQuickItem* cancel = findItem(alert->property("footer").value<QQuickItem*>(), "alertCancelButton");
  QQuickItem* confirm = findItem(alert->property("footer").value<QQuickItem*>(), "alertConfirmButton");
  ASSERT_NE(cancel, nullptr);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->property("text").toString(), "Delete all");
  QMetaObject::invokeMethod(cancel, "clicked");
  EXPECT_FALSE(slot.presented());
  ask();
  QMetaObject::invokeMethod(alert, "close");
  EXPECT_FALSE(slot.presented());
  ask();
  QMetaObject::invokeMethod(confirm, "clicked");
  settle(300);
  EXPECT_FALSE(slot.presented());
  EXPECT_FALSE(alert->property("visible").toBool());
  EXPECT_EQ(performed, 1);
}

// A window cut to its card: the card's rounded corners are outside the shape, its edges inside;
// the shape follows the card as it moves and grows, and a radius of half the height is a capsule.
TEST_F(KitViewsTest, AWindowShapedToItsCardLeavesOutTheRoundedCorners) {
  QQuickItem* root = load("Item { Item { objectName: 'card'; x: 10; y: 20; width: 100; height: 40 } }", {}, {200, 100});
  ASSERT_NE(root, nullptr);
  QQuickItem* card = findItem(root, "card");
  double radius = 12;
  int reshaped = 0;
  shapeToCard(views.window(), *card, [&radius] { return radius; }, [&reshaped] { ++reshaped; });
  struct Case {
    int x, y;
    bool inside;
  };
  auto check = [&](const QRect& frame, std::initializer_list<Case> cases) {
    const QRegion shape = views.window().mask();
    EXPECT_EQ(shape.boundingRect(), frame);
    for (const Case& c : cases) EXPECT_EQ(shape.contains(QPoint(c.x, c.y)), c.inside) << c.x << "," << c.y;
  };
  check(QRect(10, 20, 100, 40), {{11, 21, false}, {108, 58, false}, {108, 21, false}, {11, 58, false},  // corners
                                 {60, 20, true}, {10, 40, true}, {109, 40, true}, {60, 59, true},       // edges
                                 {14, 24, true}, {9, 40, false}, {60, 60, false},
                                 // the right-hand corners' arcs reach the last column just above
                                 // and below the straight part of the edge
                                 {109, 31, true}, {109, 48, true}, {10, 31, true}, {10, 48, true}});
  card->setWidth(150);
  card->setX(30);
  check(QRect(30, 20, 150, 40), {{31, 21, false}, {178, 40, true}, {20, 40, false}});
  radius = 20;  // half the height: a capsule, with its ends round all the way
  card->setY(30);
  check(QRect(30, 30, 150, 40), {{32, 40, false}, {31, 50, true}, {50, 30, true}});
  EXPECT_EQ(reshaped, 4);
  EXPECT_EQ(roundedRegion(QRect(0, 0, 30, 10), 99), roundedRegion(QRect(0, 0, 30, 10), 5));
  EXPECT_TRUE(roundedRegion(QRect(), 4).isEmpty());
  views.window().setMask(QRegion());
  // Off X11 (here offscreen, as in a Wayland session) there is no compositing manager to ask:
  // the desktop composites.
  EXPECT_TRUE(desktopComposites());
}

// The orb's ring runs clockwise from 200°: the second AI colour at 290°, the third at 20°, the
// recording red at 110°. A live orb breathes between 1 and 1.1 (0.8 s each way); with Reduce
// Motion it grows once to 1.1 and stays; an orb that is not live never scales.
TEST_F(KitViewsTest, TheOrbsRingClosesOnTheRecordingRedAndOnlyALiveOrbGrows) {
  testing::SteppedAnimations time;
  const QByteArray qml = R"(
Item {
    Orb { objectName: "live"; x: 18; y: 18; size: 64; live: true }
    Orb { objectName: "still"; x: 118; y: 18; size: 64 }
}
)";
  tokens->setReduceMotion(false);
  QQuickItem* root = load(qml, {}, {200, 100});
  ASSERT_NE(root, nullptr);
  QQuickItem* live = findItem(root, "live");
  QQuickItem* still = findItem(root, "still");
  double largest = 0;
  int largestAt = 0;
  for (int t = testing::SteppedAnimations::kFrame; t <= 2400; t += testing::SteppedAnimations::kFrame) {
    time.advance(testing::SteppedAnimations::kFrame);
    EXPECT_GE(live->scale(), 1 - 1e-9) << t;
    EXPECT_LE(live->scale(), 1.1 + 1e-9) << t;
    EXPECT_DOUBLE_EQ(still->scale(), 1) << t;
    if (t <= 1600 && live->scale() > largest) {
      largest = live->scale();
      largestAt = t;
    }
  }
  EXPECT_NEAR(largest, 1.1, 1e-3);
  EXPECT_NEAR(largestAt, 800, 2 * testing::SteppedAnimations::kFrame);
  // Still breathing after two cycles: back near 1 at 1.6 s, up again at 2.4 s.
  EXPECT_GT(live->scale(), 1.09);

  tokens->setReduceMotion(true);
  root = load(qml, {}, {200, 100});
  live = findItem(root, "live");
  still = findItem(root, "still");
  time.advance(500);
  EXPECT_DOUBLE_EQ(live->scale(), 1.1);
  time.advance(2000);
  EXPECT_DOUBLE_EQ(live->scale(), 1.1);
  EXPECT_DOUBLE_EQ(still->scale(), 1);

  const QImage image = grab("orbs");
  const double ratio = image.width() / 200.0;
  const QPointF centre(50 * ratio, 50 * ratio);
  const double distance = 0.4 * 64 * 1.1 * ratio;
  const QVariantList spectrum = tokens->accentGradient();
  EXPECT_LE(colorDistance(pixelAround(image, centre, 110, distance), tokens->recording()), 24);
  EXPECT_LE(colorDistance(pixelAround(image, centre, 20, distance), spectrum[2].value<QColor>()), 24);
  // The highlight lightens the upper left over the same ring.
  const QColor lit = pixelAround(image, centre, 225, 0.25 * 64 * ratio);
  EXPECT_GT(lit.lightness(), pixelAround(image, centre, 45, 0.25 * 64 * ratio).lightness());
}

// A floating card's outline lies over its content, and its black shadow falls straight down:
// deep in dark mode (0.5, blur 22, 10 down), soft in light mode (0.07, blur 16, 6 down).
TEST_F(KitViewsTest, FloatingChromeOutlinesOverItsContentAndCastsTheShadowOfItsMode) {
  QQuickItem* root = load(R"(
Item {
    FloatingChrome {
        x: 60; y: 40; width: 120; height: 60; radius: 14
        stroke: "#ff0000"
        Rectangle { anchors.fill: parent; color: "#0000ff" }
    }
}
)",
                          {}, {240, 160});
  ASSERT_NE(root, nullptr);
  // How much darker than the canvas a point is, as a fraction of the canvas's lightness.
  auto darkening = [](const QImage& image, double x, double y) {
    const double ratio = image.width() / 240.0;
    const double canvas = image.pixelColor(2, 2).valueF();
    return (canvas - image.pixelColor(int(x * ratio), int(y * ratio)).valueF()) / canvas;
  };
  std::map<bool, double> below;
  for (const bool dark : {false, true}) {
    tokens->setDark(dark);
    settle(20);
    const QImage image = grab(dark ? "floating-chrome-dark" : "floating-chrome-light");
    const double ratio = image.width() / 240.0;
    const QColor edge = image.pixelColor(int(120 * ratio), int(40.5 * ratio));
    EXPECT_GT(edge.red(), edge.blue()) << "outline under the content, dark " << dark;
    below[dark] = darkening(image, 120, 100 + (dark ? 10 : 6));
    EXPECT_GT(below[dark], 0.02) << dark;
    // Straight down: more shadow under the card than above it, the same to its left and right.
    EXPECT_GT(below[dark], 2 * darkening(image, 120, 40 - (dark ? 10 : 6))) << dark;
    EXPECT_NEAR(darkening(image, 56, 80), darkening(image, 184, 80), 0.01) << dark;
  }
  EXPECT_GT(below[true], 2 * below[false]);
  tokens->setDark(false);
}

// An application's glyph is its icon, found by its identifier alone; without one it is the
// "waveform" on a faint tile of 0.86 of its size, never the application's name.
TEST_F(KitViewsTest, AppGlyphLooksUpOnlyTheIdentifierAndFallsBackToTheWaveform) {
  QQuickItem* root = load(R"(
Row {
    AppGlyph { objectName: "named"; name: "Text Editor"; size: 50 }
    AppGlyph { objectName: "unknown"; bundleID: "org.example.NoSuchApplication"; name: "Nothing"; size: 50 }
}
)",
                          {}, {120, 60});
  ASSERT_NE(root, nullptr);
  for (const char* name : {"named", "unknown"}) {
    QQuickItem* glyph = findItem(root, name);
    QQuickItem* icon = glyph->childItems().front();
    EXPECT_EQ(icon->property("identifier").toString(), glyph->property("bundleID").toString()) << name;
    QQuickItem* tile = findItem(glyph, "glyphPlaceholder");
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->isVisible()) << name;
    EXPECT_DOUBLE_EQ(tile->width(), 43);
    EXPECT_DOUBLE_EQ(tile->property("radius").toDouble(), 12);
    EXPECT_EQ(tile->property("color").value<QColor>(), tokens->primaryAt(0.075));
    EXPECT_EQ(findItem(glyph, "placeholderSymbol")->property("name").toString(), "waveform");
    EXPECT_DOUBLE_EQ(findItem(glyph, "placeholderSymbol")->width(), 22.5);
  }
  tokens->setIncreaseContrast(true);
  EXPECT_EQ(findItem(root, "unknown")->findChild<QQuickItem*>("glyphPlaceholder")->property("color").value<QColor>(),
            tokens->primaryAt(0.14));
  tokens->setIncreaseContrast(false);
  grabLooks("app-glyph-placeholder");
}

// A spring stated by response and damping fraction moves as that spring does: with 0.2 s and
// 0.72 it overshoots by e^(−ζπ/√(1−ζ²)) = 3.8 % at half the damped period (0.144 s).
TEST_F(KitViewsTest, SpringMotionOvershootsAsItsResponseAndDampingSay) {
  testing::SteppedAnimations time;
  tokens->setReduceMotion(false);
  QQuickItem* root = load(R"(
Item {
    property real value: 0
    Behavior on value { SpringMotion { response: 0.2; dampingFraction: 0.72 } }
}
)",
                          {}, {10, 10});
  ASSERT_NE(root, nullptr);
  root->setProperty("value", 10.0);
  double peak = 0;
  int peakAt = 0;
  for (int t = testing::SteppedAnimations::kFrame; t <= 1000; t += testing::SteppedAnimations::kFrame) {
    time.advance(testing::SteppedAnimations::kFrame);
    const double value = root->property("value").toDouble();
    if (value > peak) {
      peak = value;
      peakAt = t;
    }
  }
  const double zeta = 0.72;
  EXPECT_NEAR(peak, 10 * (1 + std::exp(-zeta * M_PI / std::sqrt(1 - zeta * zeta))), 0.06);
  EXPECT_NEAR(peakAt, 144, testing::SteppedAnimations::kFrame);
  EXPECT_NEAR(root->property("value").toDouble(), 10, 0.01);
}

// A menu's rows, found and pressed as a screen reader does once the menu is open: a row acts and
// the menu closes, a checkable row flips first, a disabled row does nothing, and a kit button
// disabled ignores the press too.
TEST_F(KitViewsTest, MenuRowsAndDisabledButtonsAnswerAScreenReadersPressOnlyWhenEnabled) {
  QQuickItem* root = load(R"(
import QtQuick.Controls
Item {
    id: page
    property string heard
    property bool option: false
    BarButton { objectName: "open"; text: "Open"; onClicked: menu.open()
        PopupMenu {
            id: menu
            objectName: "menu"
            PopupMenuItem { text: "Act"; onTriggered: page.heard += "act " }
            PopupMenuItem { text: "Option"; checkable: true; checked: page.option; onTriggered: page.option = checked }
            PopupMenuItem { text: "Off"; enabled: false; onTriggered: page.heard += "off " }
        }
    }
    BarButton { text: "Disabled"; y: 40; enabled: false; onClicked: page.heard += "disabled " }
}
)", {}, QSizeF(400, 300));
  ASSERT_NE(root, nullptr);
  QObject* menu = root->findChild<QObject*>("menu");
  const auto pressRow = [&](const char* name) {
    ASSERT_TRUE(testing::OffscreenViews::press(testing::OffscreenViews::findNamed(root, "Open")));
    ASSERT_TRUE(menu->property("opened").toBool()) << name;
    EXPECT_EQ(testing::OffscreenViews::controlFaults(root).join(", ").toStdString(), "");
    QQuickItem* row = testing::OffscreenViews::findNamed(root, QString::fromUtf8(name));
    ASSERT_NE(row, nullptr) << name;
    ASSERT_TRUE(testing::OffscreenViews::press(row)) << name;
  };
  pressRow("Act");
  EXPECT_EQ(root->property("heard").toString(), "act ");
  EXPECT_FALSE(menu->property("opened").toBool());
  pressRow("Option");
  EXPECT_TRUE(root->property("option").toBool());
  pressRow("Option");
  EXPECT_FALSE(root->property("option").toBool());
  pressRow("Off");
  EXPECT_EQ(root->property("heard").toString(), "act ");
  menu->setProperty("visible", false);
  settle(20);
  EXPECT_EQ(testing::OffscreenViews::findNamed(root, "Act"), nullptr);  // closed: not reachable
  testing::OffscreenViews::press(testing::OffscreenViews::findNamed(root, "Disabled"));
  EXPECT_EQ(root->property("heard").toString(), "act ");
}

// The focus ring follows the focused control, and says nothing when that control goes away under
// it (a page that is unloaded, the window that loses the focus as it closes at quit).
TEST_F(KitViewsTest, FocusFrameLetsTheFocusedControlGoQuietly) {
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg) warnings << text;
  });
  QQuickItem* root = load(R"(
Item {
    property alias pageShown: page.active
    Loader {
        id: page
        anchors.fill: parent
        sourceComponent: Item {
            Rectangle { objectName: "field"; x: 20; y: 30; width: 80; height: 24; activeFocusOnTab: true; focus: true }
        }
    }
    FocusFrame {}
}
)", {}, {300, 200});
  ASSERT_NE(root, nullptr);
  views.window().requestActivate();
  QQuickItem* field = findItem(root, "field");
  ASSERT_NE(field, nullptr);
  field->forceActiveFocus(Qt::TabFocusReason);
  settle(100);
  QQuickItem* ring = findItem(root, "focusFrame");
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->isVisible());
  EXPECT_EQ(ring->position(), QPointF(17, 27));
  root->setProperty("pageShown", false);
  settle(100);
  EXPECT_FALSE(ring->isVisible());
  // Focused again, then the whole view goes with its window's content, as at quit.
  root->setProperty("pageShown", true);
  settle(50);
  findItem(root, "field")->forceActiveFocus(Qt::TabFocusReason);
  settle(100);
  EXPECT_TRUE(ring->isVisible());
  // The window loses the focus (as it does when it closes at quit): no item has it any more.
  QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(&views.window(), &out);
  settle(100);
  EXPECT_EQ(views.window().activeFocusItem(), nullptr);
  EXPECT_FALSE(ring->isVisible());
  views.unload();
  settle(50);
  qInstallMessageHandler(previous);
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// Where content runs past its view both ways, its two bars are told apart by name: nothing else
// on the bus says which way a bar runs.
TEST_F(KitViewsTest, AViewsTwoBarsHaveNamesOfTheirOwn) {
  QQuickItem* root = load(R"(
KitScrollView {
    width: 100; height: 100; scrolls: "Page"
    Item { implicitWidth: 300; implicitHeight: 300 }
}
)",
                          {}, {100, 100});
  ASSERT_NE(root, nullptr);
  settle(50);
  QStringList names;
  for (QQuickItem* bar : {root->property("verticalBar").value<QQuickItem*>(), root->property("horizontalBar").value<QQuickItem*>()}) {
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    names << QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Name);
  }
  EXPECT_EQ(names.join(" | ").toStdString(), "Page | Page, horizontal");
}

// The kit's scroll bars reach a screen reader named for what they scroll, each action listed
// once: Increase and Decrease step the view, and the value it sets moves it there. One shows only
// while its content does not fit. Qt's own bar, unnamed and listing its actions twice on the bus,
// is what the views' check reports.
TEST_F(KitViewsTest, ScrollBarsNameWhatTheyScrollAndMoveItOnceAsked) {
  QQuickItem* root = load(R"(
import QtQuick.Controls
Row {
    Flickable {
        id: list
        objectName: "list"
        width: 100; height: 100; contentHeight: 1000
        readonly property KitScrollBar bar: KitScrollBar { view: list; scrolls: "Rows" }
    }
    KitScrollView {
        width: 100; height: 100; scrolls: "Short"
        Item { implicitWidth: 100; implicitHeight: 50 }
    }
}
)",
                          {}, {200, 100});
  ASSERT_NE(root, nullptr);
  settle(50);
  EXPECT_EQ(testing::OffscreenViews::controlFaults(root).join(", ").toStdString(), "");
  EXPECT_EQ(testing::OffscreenViews::findNamed(root, "Short"), nullptr) << "a bar shows where nothing scrolls";
  QQuickItem* bar = testing::OffscreenViews::findNamed(root, "Rows");
  ASSERT_NE(bar, nullptr);
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bar);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->role(), QAccessible::ScrollBar);
  const QStringList actions = face->actionInterface()->actionNames();
  EXPECT_EQ(actions.count(QAccessibleActionInterface::increaseAction()), 1) << actions.join(", ").toStdString();
  EXPECT_EQ(actions.count(QAccessibleActionInterface::decreaseAction()), 1) << actions.join(", ").toStdString();
  QQuickItem* list = findItem(root, "list");
  ASSERT_NE(face->valueInterface(), nullptr);
  EXPECT_DOUBLE_EQ(face->valueInterface()->maximumValue().toDouble(), 0.9);
  face->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
  settle(20);
  EXPECT_NEAR(list->property("contentY").toDouble(), 100, 0.5);
  EXPECT_NEAR(face->valueInterface()->currentValue().toDouble(), 0.1, 1e-9);
  face->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
  settle(20);
  EXPECT_NEAR(list->property("contentY").toDouble(), 0, 0.5);
  // A value set is kept within the bar's reach, and the view follows it.
  for (const auto& [set, contentY] : std::vector<std::pair<double, double>>{{0.5, 500}, {2, 900}, {-1, 0}}) {
    face->valueInterface()->setCurrentValue(set);
    settle(20);
    EXPECT_NEAR(list->property("contentY").toDouble(), contentY, 0.5) << set;
  }
  // Scrolled by other means, the value follows the view.
  list->setProperty("contentY", 450);
  settle(20);
  EXPECT_NEAR(face->valueInterface()->currentValue().toDouble(), 0.45, 1e-9);
  // The pointer: a click below the thumb moves a page (the part in view), the thumb dragged
  // follows the pointer. The track runs 96 down the bar's 100, 2 in from each end.
  click(bar->mapToScene({5, 80}));
  settle(20);
  EXPECT_NEAR(list->property("contentY").toDouble(), 550, 0.5);
  const auto mouse = [&](QEvent::Type type, double y, Qt::MouseButtons buttons) {
    const QPointF at = bar->mapToScene({5, y});
    QMouseEvent event(type, at, views.window().mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&views.window(), &event);
  };
  const double onThumb = 2 + 0.55 * 96 + 4;
  mouse(QEvent::MouseButtonPress, onThumb, Qt::LeftButton);
  mouse(QEvent::MouseMove, onThumb + 0.2 * 96, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, onThumb + 0.2 * 96, Qt::NoButton);
  settle(20);
  EXPECT_NEAR(list->property("contentY").toDouble(), 750, 0.5);

  QQuickItem* plain = load(R"(
import QtQuick.Controls
Flickable { width: 100; height: 100; contentHeight: 1000; ScrollBar.vertical: ScrollBar {} }
)",
                           {}, {100, 100});
  ASSERT_NE(plain, nullptr);
  settle(50);
  const QStringList faults = testing::OffscreenViews::controlFaults(plain);
  ASSERT_EQ(faults.size(), 2) << faults.join(", ").toStdString();
  EXPECT_TRUE(faults[1].endsWith(": Increase and Decrease listed twice")) << faults[1].toStdString();
  views.unload();
}

// A masked field reads on the accessibility bus as the mask it shows, never as what was typed,
// whichever way a screen reader asks: whole, at an offset by each boundary, as its value. It stays
// a password field under its own name among its parent's children, its caret and selection are
// the field's; shown in clear, it reads as shown.
TEST_F(KitViewsTest, AMaskedFieldReadsAsItsMaskOnTheBus) {
  QQuickItem* root = load(R"(
import QtQuick.Controls
Column {
    Accessible.role: Accessible.Grouping
    Accessible.name: "Keys"
    TextField {
        objectName: "key"
        width: 200
        echoMode: TextInput.Password
        text: "sk-secret"
        Accessible.name: "OpenAI API key"
    }
}
)",
                          {}, {240, 60});
  ASSERT_NE(root, nullptr);
  QAccessible::setActive(true);
  QQuickItem* field = findItem(root, "key");
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->role(), QAccessible::EditableText);
  EXPECT_TRUE(face->state().passwordEdit);
  EXPECT_EQ(face->text(QAccessible::Name), "OpenAI API key");
  QAccessibleTextInterface* text = face->textInterface();
  ASSERT_NE(text, nullptr);
  const QString mask = field->property("displayText").toString();
  ASSERT_EQ(mask.size(), 9);
  EXPECT_EQ(text->characterCount(), 9);
  EXPECT_EQ(text->text(0, 9), mask);
  EXPECT_EQ(face->text(QAccessible::Value), mask);
  for (const auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
                              QAccessible::LineBoundary, QAccessible::NoBoundary}) {
    // At each offset, the ends and just past them, as a reader walks the field word by word.
    for (int offset = -1; offset <= 10; ++offset) {
      int start = -1;
      int end = -1;
      for (const QString& part :
           {text->textAtOffset(offset, boundary, &start, &end), text->textBeforeOffset(offset, boundary, &start, &end),
            text->textAfterOffset(offset, boundary, &start, &end)}) {
        EXPECT_TRUE(mask.contains(part)) << int(boundary) << " at " << offset << ": " << part.toStdString();
      }
    }
  }
  QAccessibleInterface* parent = face->parent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->text(QAccessible::Name), "Keys");
  ASSERT_GE(parent->indexOfChild(face), 0);
  EXPECT_EQ(parent->child(parent->indexOfChild(face)), face);

  text->setSelection(0, 2, 5);
  EXPECT_EQ(field->property("selectedText").toString(), "-se");
  int start = -1;
  int end = -1;
  text->selection(0, &start, &end);
  EXPECT_EQ(std::pair(start, end), std::pair(2, 5));
  EXPECT_EQ(text->selectionCount(), 1);
  text->setCursorPosition(7);  // which ends the selection
  EXPECT_EQ(field->property("cursorPosition").toInt(), 7);
  EXPECT_EQ(text->cursorPosition(), 7);
  EXPECT_EQ(text->selectionCount(), 0);
  text->selection(0, &start, &end);
  EXPECT_EQ(std::pair(start, end), std::pair(0, 0));

  // Each character's place on the screen, and the character at a place, as a reader's pointer
  // finds them; none past either end or outside the field.
  const QRect fourth = text->characterRect(4);
  EXPECT_TRUE(face->rect().contains(fourth)) << fourth.x() << "," << fourth.y();
  EXPECT_GT(fourth.left(), text->characterRect(3).left());
  EXPECT_EQ(text->offsetAtPoint(fourth.center()), 4);
  EXPECT_EQ(text->offsetAtPoint(face->rect().bottomRight() + QPoint(5, 5)), -1);
  EXPECT_FALSE(text->characterRect(0).isEmpty());
  for (const int outside : {-1, 9}) EXPECT_TRUE(text->characterRect(outside).isEmpty()) << outside;

  field->setProperty("echoMode", 0);  // shown in clear
  EXPECT_EQ(text->text(0, text->characterCount()), "sk-secret");
  EXPECT_FALSE(face->state().passwordEdit);
  views.unload();
}

// A control's tool tip is the kit's raised card with the kit's ink, light and dark, not the
// plain style's white box.
TEST_F(KitViewsTest, AToolTipIsACardInTheKitsColours) {
  QQuickItem* root = load(R"(
import QtQuick.Controls
Item {
    readonly property var tip: button.ToolTip.toolTip
    IconButton { id: button; systemName: "doc.on.doc"; help: "Copy the note" }
})",
                          {}, QSizeF(120, 80));
  ASSERT_TRUE(root);
  const auto* tip = root->property("tip").value<QObject*>();
  ASSERT_NE(tip, nullptr);
  for (const bool dark : {false, true}) {
    views.tokens().setDark(dark);
    const auto* card = tip->property("background").value<QQuickItem*>();
    const auto* label = tip->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(card && label);
    EXPECT_EQ(card->property("color").value<QColor>(), views.tokens().surfaceRaised()) << dark;
    EXPECT_EQ(card->property("border").value<QObject*>()->property("color").value<QColor>(), views.tokens().hairline())
        << dark;
    EXPECT_GT(card->property("radius").toDouble(), 0) << dark;
    EXPECT_EQ(label->property("color").value<QColor>().rgba(), views.tokens().ink().rgba()) << dark;
  }
  views.tokens().setDark(false);
}

// A colour the kit works out from its tokens (a tile's fill, a field's tint) follows the desktop
// turning dark or light while a window shows, as its plain token colours do.
TEST_F(KitViewsTest, ColoursWorkedOutFromTheTokensFollowALightOrDarkSwitch) {
  QQuickItem* root = load(R"(
Column {
    IconTile { objectName: "tile"; systemName: "mic"; tileStyle: "neutral" }
    SearchField { objectName: "search"; width: 200 }
})",
                          {}, QSizeF(240, 120));
  ASSERT_TRUE(root);
  QQuickItem* tile = findItem(root, "tile");
  QQuickItem* search = findItem(root, "search");
  ASSERT_TRUE(tile && search);
  for (const bool dark : {true, false}) {
    views.tokens().setDark(dark);
    EXPECT_EQ(tile->property("color").value<QColor>().rgba(),
              views.tokens().iconTileFill("neutral", views.tokens().accent()).rgba()) << dark;
    EXPECT_EQ(search->property("color").value<QColor>().rgba(), views.tokens().primaryAt(0.06).rgba()) << dark;
  }
}

}  // namespace
}  // namespace quillory
