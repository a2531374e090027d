// The command bar on the desktop harness: text selected in the test editor, the palette shortcut,
// an instruction typed through XTest into the bar, the rewrite streamed in, Return to deliver,
// and the editor read back with the selection replaced; with the application of the text gone
// meanwhile, the result is left on the clipboard and the bar reports it; after a dictation, an
// action picked in the palette rewrites the dictated text in the editor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTimer>

#include "app/dictation/AppModel.h"
#include "app/dictation/ControllerDoubles.h"
#include "app/main/ProgramServices.h"
#include "app/notes-model/HistoryStore.h"
#include "app/notes-model/RequestLog.h"
#include "app/notes-model/UsageStatistics.h"
#include "app/shell/DesktopDeliveryRig.h"
#include "app/ui-kit/FixedWindow.h"
#include "app/windows/ActionPaletteWindow.h"
#include "app/windows/CommandBarWindow.h"
#include "app/windows/DesktopScreens.h"
#include "app/windows/ProgramCommandBarHost.h"
#include "platform/defaults/MemorySettingsStore.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/input/KeyCodes.h"
#include "tests/desktop/CompositorSelection.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/desktop/WindowStates.h"
#include "tests/support/TestEnvironment.h"

// Last: Xlib's macros would rename names in the headers above.
#include <X11/Xlib.h>

namespace quillory {
namespace {

using Phase = CommandBarSession::Phase;

class CommandBarDesktopTest : public ::testing::Test, public testing::DesktopDeliveryRig {
 protected:
  void SetUp() override {
    ASSERT_EQ(start(), "");
    defaults.set("transcriptionRoute", std::string("cloud"));
    model = std::make_unique<AppModel>(AppModel::Services{.defaults = defaults,
                                                          .keychain = keychain,
                                                          .scheduler = scheduler,
                                                          .recorder = recorder,
                                                          .audio = audio,
                                                          .history = history,
                                                          .usage = usage,
                                                          .requestLog = log,
                                                          .cloud = cloud,
                                                          .onDevice = onDevice,
                                                          .desktop = desktop,
                                                          .palette = &palette,
                                                          .commandBar = &bar});
    host.attach(*model);
  }
  void TearDown() override {
    bar.close();
    model.reset();
  }


  // A dictation just pasted into the editor, and its note.
  Transcript pastedDictation(const std::string& text) {
    editor.setText(text);
    testing::pumpEvents(0.3);
    Transcript note;
    note.id = Uuid::random();
    note.text = text;
    history.add(note);
    model->setLastInsertion(Insertion{note.text, frontmostId(), scheduler.wallNow()});
    return note;
  }

  files::PrivateTempDir dir{"quillory-command-bar-desktop"};
  MemorySettingsStore defaults;
  MemorySecretStore keychain;
  testing::FakeRecorder recorder{scheduler, dir.path()};
  AudioStore audio{dir.path() / "store"};
  HistoryStore history{[this] {
    HistoryStore::Options options;
    options.file = dir.path() / "notes.json";
    return options;
  }()};
  UsageStatistics usage{defaults, scheduler};
  RequestLog log{defaults};
  testing::FakeCloud cloud{scheduler};
  testing::FakeOnDevice onDevice{scheduler};
  ShellDesktop desktop{access, inserter, writer};
  ProgramCommandBarHost host{scheduler, cloud, desktop, access, writer, history};
  CommandBarWindow bar{{.host = host,
                        .keys = &keys,
                        .caretRect = [this] { return access.caretRect(); },
                        .makeRecorder = nullptr,
                        .post = [](std::function<void()> work) { QTimer::singleShot(0, qApp, std::move(work)); }}};
  ActionPaletteWindow palette{{.scheduler = scheduler,
                                .keys = &keys,
                                .caretRect = [this] { return access.caretRect(); },
                                .clipboardText = [this] { return pasteboard.string(); }}};
  std::unique_ptr<AppModel> model;
};

TEST_F(CommandBarDesktopTest, TypedInstructionReplacesTheSelectionInTheEditor) {
  editor.setText("Good morning team, see you soon.");
  editor.select(0, 17);
  testing::pumpEvents(0.3);
  cloud.answers["streamChat"].push_back(std::string("Hello everyone"));

  model->openCommandBar();
  ASSERT_TRUE(bar.isShown());
  CommandBarSession& session = *bar.session();
  EXPECT_EQ(session.target().kind, CommandBarSession::TargetKind::selection);
  EXPECT_EQ(session.source(), "Good morning team");
  ASSERT_TRUE(testing::waitUntil([&] { return bar.view()->isActive(); }, 5)) << "the bar never took the keyboard";

  ASSERT_TRUE(type("warmer"));
  ASSERT_TRUE(testing::waitUntil([&] { return session.instruction() == "warmer"; }, 5)) << session.instruction();
  ASSERT_TRUE(keys.postKey(keys::kReturn, 0));
  ASSERT_TRUE(testing::waitUntil([&] { return session.phase() == Phase::preview; }, 10));
  EXPECT_EQ(session.result(), "Hello everyone");

  auto keep = bar.session()->shared_from_this();
  ASSERT_TRUE(keys.postKey(keys::kReturn, 0));
  ASSERT_TRUE(testing::waitUntil([&] { return keep->phase() == Phase::delivered; }, 15));
  EXPECT_TRUE(testing::waitUntil([&] { return editor.text() == "Hello everyone, see you soon."; }, 5)) << editor.text();
  EXPECT_NE(keep->outcome().kind, DeliveryOutcome::Kind::Copied);
  ASSERT_GE(history.count(), 1);
  ASSERT_FALSE(history.items().empty());
  EXPECT_EQ(history.items()[0].text, "Hello everyone");
}

TEST_F(CommandBarDesktopTest, WithTheEditorGoneTheResultIsLeftOnTheClipboard) {
  editor.setText("");
  cloud.answers["streamChat"].push_back(std::string("Hello everyone"));
  // The text came from an application that has quit since: nothing can bring it back.
  CommandBarOpening opening;
  opening.target = CommandBarTarget::selection();
  opening.text = "Good morning team";
  opening.bundleIdentifier = "org.example.Gone";
  opening.appName = "Gone";
  bar.show(std::move(opening), std::nullopt, std::nullopt);
  ASSERT_TRUE(bar.isShown());
  ASSERT_TRUE(testing::waitUntil([&] { return bar.view()->isActive(); }, 5)) << "the bar never took the keyboard";
  auto session = bar.session()->shared_from_this();
  session->setInstruction("warmer");
  session->runInstruction();
  ASSERT_TRUE(testing::waitUntil([&] { return session->phase() == Phase::preview; }, 10));
  session->deliver(CommandBarSession::Placement::replace);
  ASSERT_TRUE(testing::waitUntil([&] { return session->phase() == Phase::delivered; }, 15));
  EXPECT_EQ(session->outcome(), DeliveryOutcome::copied());
  EXPECT_EQ(pasteboard.string(), "Hello everyone");
  EXPECT_EQ(editor.text(), "");
  EXPECT_EQ(session->deliveredNoticeQ().value("title").toString().toStdString(), "Copied — press Ctrl+V to paste");
  EXPECT_TRUE(bar.view()->isVisible());  // the report shows until the bar closes by itself
}

// Closed by the window manager, as its close button closes it, the bar closes as on Escape: the
// session is abandoned and the view and session go at once, not at the next opening.
TEST_F(CommandBarDesktopTest, ClosedByTheWindowManagerTheBarLetsItsViewGo) {
  editor.setText("Good morning team");
  testing::pumpEvents(0.3);
  model->openCommandBar();
  ASSERT_TRUE(bar.isShown());
  int abandoned = 0;
  bar.session()->onAbandon = [&] { ++abandoned; };
  const std::weak_ptr<CommandBarSession> session = bar.session()->shared_from_this();
  ASSERT_TRUE(testing::waitUntil([&] { return bar.view()->isExposed(); }, 5));
  bar.view()->close();
  EXPECT_TRUE(testing::waitUntil([&] { return bar.view() == nullptr; }, 5));
  EXPECT_FALSE(bar.isShown());
  EXPECT_EQ(bar.session(), nullptr);
  EXPECT_TRUE(session.expired());
  EXPECT_EQ(abandoned, 1);
}

TEST_F(CommandBarDesktopTest, PalettePickRewritesTheDictationInTheEditor) {
  const Transcript note = pastedDictation("good morning team");
  cloud.answers["streamChat"].push_back(std::string("Good morning, team."));

  model->commandBarModel().offerPalette(note, note.text);
  ASSERT_TRUE(palette.isShown());
  ASSERT_NE(palette.model(), nullptr);
  ASSERT_FALSE(palette.model()->actionRows().isEmpty());
  palette.model()->pick(0);
  EXPECT_TRUE(testing::waitUntil([&] { return editor.text() == "Good morning, team."; }, 10)) << editor.text();
  EXPECT_TRUE(testing::waitUntil([&] { return !palette.isShown(); }, 5));
  ASSERT_FALSE(history.items().empty());
  EXPECT_EQ(history.items()[0].text, "Good morning, team.");
}

// In a Wayland session the palette is a window of XWayland, whose window manager would tile it
// (sway) or give it the focus (KWin): it stays out of the manager's hands.
TEST_F(CommandBarDesktopTest, APaletteInAWaylandSessionIsNoWindowOfTheWindowManager) {
  ActionPaletteWindow unmanaged{{.scheduler = scheduler, .unmanaged = true}};
  unmanaged.show(PaletteSession{.text = "good morning team"});
  ASSERT_TRUE(unmanaged.isShown());
  ASSERT_TRUE(testing::waitUntil([&] { return unmanaged.view()->isExposed(); }, 5));
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  XWindowAttributes attributes{};
  ASSERT_NE(XGetWindowAttributes(display, static_cast<Window>(unmanaged.view()->winId()), &attributes), 0);
  EXPECT_TRUE(attributes.override_redirect);
  XCloseDisplay(display);
  unmanaged.dismiss(false);
}

// The palette is a window of the program's own: no taskbar or pager lists it.
TEST_F(CommandBarDesktopTest, ThePaletteStaysOutOfTheTaskbarAndThePager) {
  palette.show(PaletteSession{.text = "good morning team"});
  ASSERT_TRUE(testing::waitUntil([&] { return palette.view()->isExposed(); }, 5));
  const std::vector<std::string> states = testing::windowStates(palette.view()->winId());
  EXPECT_THAT(states, ::testing::IsSupersetOf({"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}));
  palette.dismiss(false);
}

// Without a compositing manager the palette and the bar are plain panels, opaque and square, whose
// window is left whole; once a manager holds its selection, the next ones are rounded cards
// cut to their corners.
TEST_F(CommandBarDesktopTest, ThePanelsArePlainWithoutACompositingManager) {
  const auto shownPanel = [&](bool bar) -> QQuickView* {
    if (bar) {
      model->openCommandBar();
      return this->bar.isShown() ? this->bar.view() : nullptr;
    }
    palette.show(PaletteSession{.text = "good morning team"});
    return palette.isShown() ? palette.view() : nullptr;
  };
  const auto close = [&](bool bar) {
    if (bar) {
      this->bar.close();
    } else {
      palette.dismiss(false);
    }
  };
  for (const bool bar : {false, true}) {
    const char* name = bar ? "bar" : "palette";
    QQuickView* view = shownPanel(bar);
    ASSERT_NE(view, nullptr) << name;
    ASSERT_TRUE(testing::waitUntil([&] { return view->isExposed(); }, 5)) << name;
    EXPECT_FALSE(view->rootObject()->property("composited").toBool()) << name;
    EXPECT_EQ(view->mask(), QRegion(QRect(QPoint(), view->size()))) << name;
    close(bar);
    {
      testing::CompositorSelection compositor;
      ASSERT_TRUE(compositor.held());
      view = shownPanel(bar);
      ASSERT_NE(view, nullptr) << name;
      ASSERT_TRUE(testing::waitUntil([&] { return view->isExposed(); }, 5)) << name;
      EXPECT_TRUE(view->rootObject()->property("composited").toBool()) << name;
      const QRegion shape = view->mask();
      EXPECT_EQ(shape.boundingRect(), QRect(QPoint(), view->size())) << name;
      EXPECT_FALSE(shape.contains(QPoint(1, 1))) << name;
      EXPECT_FALSE(shape.contains(QPoint(view->width() - 2, view->height() - 2))) << name;
      EXPECT_TRUE(shape.contains(QPoint(view->width() / 2, 0))) << name;
      close(bar);
    }
  }
}

// A practice take goes to an application beside the first-run window: the palette that follows
// opens clear of that window where the screen has room, and where it would open with the window
// gone it covered it.
TEST_F(CommandBarDesktopTest, ThePaletteKeepsClearOfTheFirstRunWindow) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QWindow firstRun;
  firstRun.setObjectName(QLatin1String(kFirstRunWindowName));
  firstRun.setFlags(Qt::Window | Qt::FramelessWindowHint);
  firstRun.setGeometry(screen.center().x() - 210, screen.bottom() - 300, 420, 280);
  firstRun.show();
  ASSERT_TRUE(testing::waitUntil([&] { return firstRun.isExposed(); }, 5));
  testing::pumpEvents(0.2);
  const QRect covered = firstRun.frameGeometry();
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "the first-run window shows" : "the first-run window is hidden");
    firstRun.setVisible(shown);
    palette.show(PaletteSession{.text = "good morning team", .placement = PalettePlacement::bottomCenter});
    ASSERT_TRUE(palette.isShown());
    const QRect at = palette.view()->geometry();
    EXPECT_EQ(at.intersects(covered), !shown) << at.x() << "," << at.y() << " " << covered.x() << "," << covered.y();
    EXPECT_TRUE(screen.contains(at));
    palette.dismiss(false);
  }
}

// Dragged by its header, the palette follows the pointer; where it was left is remembered, and a
// palette placed "where last moved" opens there.
TEST_F(CommandBarDesktopTest, ThePaletteDraggedByItsHeaderOpensWhereItWasLeft) {
  const Transcript note = pastedDictation("good morning team");
  model->commandBarModel().offerPalette(note, note.text);
  ASSERT_TRUE(palette.isShown());
  QQuickView& view = *palette.view();
  ASSERT_TRUE(testing::waitUntil([&] { return view.isExposed(); }, 5));
  const QPoint start = view.position();
  const QPointF press(150, 14);  // on the header row, away from its close button
  auto send = [&](QEvent::Type type, QPoint offset, Qt::MouseButton button, Qt::MouseButtons buttons) {
    const QPointF local = press + QPointF(offset);
    QMouseEvent event(type, local, local, QPointF(start) + local, button, buttons, Qt::NoModifier);
    QGuiApplication::sendEvent(&view, &event);
  };
  send(QEvent::MouseButtonPress, {}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, {-60, -90}, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {-60, -90}, Qt::LeftButton, Qt::NoButton);
  ASSERT_TRUE(testing::waitUntil([&] { return view.position() == start + QPoint(-60, -90); }, 5)) << view.x() << "," << view.y();
  ASSERT_TRUE(testing::waitUntil([&] { return defaults.contains("paletteOriginX"); }, 5));
  const double x = defaults.doubleValue("paletteOriginX").value_or(-1);
  const double y = defaults.doubleValue("paletteOriginY").value_or(-1);
  EXPECT_EQ(x, start.x() - 60);
  palette.dismiss(false);

  model->settingsModel().setPalettePlacement(PalettePlacement::lastMoved);
  model->commandBarModel().offerPalette(note, note.text);
  ASSERT_TRUE(palette.isShown());
  EXPECT_EQ(palette.view()->x(), static_cast<int>(x));
  EXPECT_EQ(desktopTopEdge() - palette.view()->y() - palette.view()->height(), y);
  palette.dismiss(false);
}

}  // namespace
}  // namespace quillory
