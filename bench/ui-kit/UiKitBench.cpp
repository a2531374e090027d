// The menu-bar panel's costs: one keystroke of note search over a full store (5,000 notes), the
// time from a tray click to the panel's first frame (a window shown again, and a window made anew
// as the program makes it for each opening), and the memory after the panel has been opened and
// closed many times. Drawn on the X display when there is one, by the
// renderer the program would choose there (bench/support/ProgramRenderer.h). The click is the
// tray host's: Activate on the program's StatusNotifierItem, sent over a private session bus.
#include <benchmark/benchmark.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <atomic>
#include <QGuiApplication>
#include <QQuickItem>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQuickView>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "app/notes-model/HistoryStore.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/tray/DBusMenuLayout.h"
#include "app/shell/tray/IconPixmap.h"
#include "app/shell/tray/StatusItem.h"
#include "app/shell/tray/TrayPanelWindow.h"
#include "app/shell/tray/TrayPopover.h"
#include "bench/support/FrameTiming.h"
#include "bench/support/ProgramRenderer.h"
#include "bench/support/PairedRuns.h"
#include "app/shell/tray/MenuBarPopover.h"
#include "app/ui-kit/FakeDictationStatus.h"
#include "app/ui-kit/FakePanelHost.h"
#include "app/ui-kit/MenuBarPanelItem.h"
#include "app/ui-kit/MenuBarPanelModel.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/desktop/Frontmost.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/input/FakeGlobalKeys.h"
#include "tests/desktop/PrivateSessionBus.h"

namespace quillory {
namespace {

struct Store {
  files::PrivateTempDir dir;
  VirtualScheduler clock;
  HistoryStore notes{HistoryStore::Options{dir.path() / "notes.json", &clock,
                                           [](const std::filesystem::path&, std::string_view) {}}};
  testing::FakeDictationStatus status;
  testing::FakePanelHost host;

  // A full store: notes of a few sentences, some with accents.
  Store() {
    const char* words[] = {"meeting", "budget", "café", "release", "Friday", "groceries", "lemons", "Zürich",
                           "design", "review", "invoice", "naïve", "travel", "dentist", "garden", "report"};
    for (int i = 0; i < int(HistoryStore::kItemLimit); ++i) {
      std::string text;
      for (int w = 0; w < 40; ++w) text += std::string(words[(i * 7 + w * 3) % 16]) + (w % 9 == 8 ? ". " : " ");
      notes.add(Transcript::make(text, clock.wallNow() - std::chrono::minutes(i), 3, "m"));
    }
  }
};

Store& store() {
  static Store s;
  return s;
}

// The first keystroke of a fresh panel (the first case of the program). The store keeps the notes'
// folded forms, so only the first panel of the process folds every note; that one is reported on
// its own.
void BM_SearchFirstKeystroke(benchmark::State& state) {
  // The benchmark library calls a case more than once: the first panel is timed on the first call.
  static const double firstOfProcess = [] {
    store();  // the fixture is not timed
    QElapsedTimer timer;
    timer.start();
    MenuBarPanelModel panel(store().notes, store().status, store().host, store().clock);
    panel.setQuery(QStringLiteral("z"));
    benchmark::DoNotOptimize(panel.resultsForView());
    return double(timer.nsecsElapsed()) / 1e6;
  }();
  state.counters["first_of_process_ms"] = firstOfProcess;
  for (auto _ : state) {
    MenuBarPanelModel panel(store().notes, store().status, store().host, store().clock);
    panel.setQuery(QStringLiteral("z"));
    benchmark::DoNotOptimize(panel.resultsForView());
  }
}
BENCHMARK(BM_SearchFirstKeystroke)->Unit(benchmark::kMillisecond);

// One keystroke: the query grows by a character and the view reads the new list.
void BM_SearchKeystroke(benchmark::State& state) {
  MenuBarPanelModel panel(store().notes, store().status, store().host, store().clock);
  const QString query = QStringLiteral("zurich budget");
  int length = 0;
  for (auto _ : state) {
    length = length % query.size() + 1;
    panel.setQuery(query.left(length));
    benchmark::DoNotOptimize(panel.resultsForView());
  }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

// The first keystroke in a freshly opened panel, from the key to the frame that shows its
// results (goal: within one frame, 16.7 ms); the panel is opened anew for every round.
void BM_FirstKeystrokeToFrame(benchmark::State& state) {
  MenuBarPopover popover([](QQmlEngine& engine, QQuickItem* parent) {
    return makeMenuBarPanel(engine, parent, store().notes, store().status, store().host, store().clock);
  });
  std::vector<double> keystrokes;
  for (auto _ : state) {
    for (int round = 0; round < 10; ++round) {
      popover.popUp(QPoint(400, 0));
      QElapsedTimer waited;
      waited.start();
      while (!popover.isPresented() && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
      keystrokes.push_back(bench::millisecondsToFrame(popover, [&] {
        QCoreApplication::sendEvent(&popover, &press);
        QCoreApplication::sendEvent(&popover, &release);
      }));
      popover.hide();
      while (popover.isPresented() && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
  }
  const double ms = quillory::bench::median(keystrokes);
  state.counters["keystroke_to_frame_ms"] = ms;
  std::printf("GOAL first keystroke in a fresh panel, to its frame, within 16.7 ms: %.2f frames (%.1f ms; "
              "median of %zu openings)\n",
              ms / 16.7, ms, keystrokes.size());
}
BENCHMARK(BM_FirstKeystrokeToFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

long residentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// The popover as the tray icon holds it.
class PanelPopover final : public TrayPopover {
 public:
  explicit PanelPopover(MenuBarPopover& window) : window_(window) {}
  void popUp(const QPoint& near) override { window_.popUp(near); }
  void hide() override { window_.hide(); }
  bool isVisible() const override { return window_.isVisible(); }
  void close() override { window_.close(); }

 private:
  MenuBarPopover& window_;
};

// The baseline's tray item: a bare object on the bus whose Activate shows a bare view.
class BareItem final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
 public:
  explicit BareItem(QQuickView& view) : view_(view) {}
 public slots:
  void Activate(int, int) { view_.show(); }

 private:
  QQuickView& view_;
};

// A private session bus with the program's connection and the tray host's.
struct TrayBus {
  files::PrivateTempDir folder{"tray-bench"};
  testing::PrivateSessionBus bus{folder.path() / "bus"};
  QDBusConnection program = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "tray-program");
  QDBusConnection host = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "tray-host");
  ~TrayBus() {
    QDBusConnection::disconnectFromBus("tray-program");
    QDBusConnection::disconnectFromBus("tray-host");
  }
  // The host's click on the item at `path`, sent without waiting for the reply, as a panel sends it.
  void click(const QString& path) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(program.baseService(), path, "org.kde.StatusNotifierItem", "Activate");
    call.setArguments({400, 0});
    host.send(call);
  }
};

// The program's side of the tray: its delegate, and the bus it shares with the tray host.
struct TrayProgram {
  TrayBus tray;
  FakeGlobalKeys keys;
  FakeFrontmost frontmost;
  AppDelegate delegate{keys, store().clock, frontmost, [] { return true; }, ShellHooks{}};
  TrayProgram() {
    registerDBusMenuTypes();
    registerIconPixmapTypes();
  }
  bool connected() const { return tray.program.isConnected() && tray.host.isConnected(); }
};

// From the host's click (Activate sent over the bus) to the first frame drawn with the panel in
// it, against a bare view of a plain rectangle of the panel's size shown by a bare object's
// Activate over the same bus, in alternating rounds (goal: at most 2x); the first opening of the
// process (making the window included) on its own; and the memory before the first opening and
// after a hundred openings.
void BM_TrayClickToFirstFrame(benchmark::State& state) {
  TrayProgram program;
  if (!program.connected()) return state.SkipWithError("no private session bus");
  TrayBus& tray = program.tray;
  AppDelegate& delegate = program.delegate;
  std::optional<MenuBarPopover> made;
  std::optional<PanelPopover> panel;
  double makingMs = 0;
  // The program makes the popover's window at the first click: the first opening counts it, up
  // to the window's first frame (watched from the moment the window exists).
  QElapsedTimer firstClick;
  std::atomic<qint64> firstSwap{-1};
  StatusItem item(delegate, nullptr, [&]() -> TrayPopover* {
    QElapsedTimer making;
    making.start();
    made.emplace([](QQmlEngine& engine, QQuickItem* parent) {
      return makeMenuBarPanel(engine, parent, store().notes, store().status, store().host, store().clock);
    });
    QObject::connect(&*made, &QQuickWindow::frameSwapped, &*made, [&] {
      if (firstSwap < 0) firstSwap = firstClick.nsecsElapsed();
    }, Qt::DirectConnection);
    panel.emplace(*made);
    makingMs = double(making.nsecsElapsed()) / 1e6;
    return &*panel;
  }, tray.program);
  item.show();
  firstClick.start();
  tray.click("/StatusNotifierItem");
  while (firstSwap < 0 && firstClick.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  if (firstSwap < 0) return state.SkipWithError("the tray item did not answer Activate with a frame");
  MenuBarPopover& popover = *made;
  popover.hide();
  while (popover.isPresented()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  auto openPanel = [&] {
    // The panel is made in `popUp`, before the window is mapped: the first frame holds it.
    const double ms = bench::millisecondsToFrame(popover, [&] { tray.click("/StatusNotifierItem"); });
    popover.hide();
    while (popover.isPresented()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return ms;
  };
  const double first = double(firstSwap) / 1e6;  // the engine and the kit's types load once per process
  // The baseline: a plain rectangle of the panel's size in a window of the same kind.
  QQuickView bare;
  QQmlComponent plain(bare.engine());
  plain.setData("import QtQuick\nRectangle { anchors.fill: parent; color: \"white\" }", QUrl());
  auto* rectangle = qobject_cast<QQuickItem*>(plain.create());
  rectangle->setParentItem(bare.contentItem());
  bare.resize(popover.size());
  bare.setFlags(popover.flags());
  BareItem bareItem(bare);
  tray.program.registerObject("/BareItem", &bareItem, QDBusConnection::ExportAllSlots);
  auto showBare = [&] {
    const double ms = bench::millisecondsToFrame(bare, [&] { tray.click("/BareItem"); });
    bare.hide();
    while (bare.isVisible()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return ms;
  };
  showBare();
  // A frame here takes 1-3 ms, so single rounds scatter widely: the median needs many.
  constexpr int kRounds = 40;
  const long before = residentKiB();
  for (auto _ : state) {
    std::vector<double> ratios, panels, bares;
    for (int round = 0; round < kRounds; ++round) {
      double panel = 0, plain = 0;
      if (round % 2 == 0) {
        plain = showBare();
        panel = openPanel();
      } else {
        panel = openPanel();
        plain = showBare();
      }
      ratios.push_back(panel / plain);
      panels.push_back(panel);
      bares.push_back(plain);
    }
    const quillory::bench::PairedResult result{quillory::bench::median(ratios), quillory::bench::median(bares),
                                               quillory::bench::median(panels), kRounds};
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result,
                                  "tray click (Activate over D-Bus) to the panel's first frame, vs a bare view shown "
                                  "by Activate over the same bus <= 2",
                                  "bare view");
  }
  for (int opened = kRounds; opened < 100; ++opened) openPanel();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  state.counters["first_open_ms"] = first;
  state.counters["rss_before_KiB"] = double(before);
  state.counters["rss_after_100_KiB"] = double(residentKiB());
  std::printf("tray click, first opening of the process: %.1f ms (making the window %.1f ms)\n", first, makingMs);
}
BENCHMARK(BM_TrayClickToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The baseline's tray item for a window made at each opening: a bare view of a plain rectangle,
// made by Activate and deleted once hidden.
class FreshBareItem final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
 public:
  explicit FreshBareItem(std::function<void(QQuickView&)> made) : made_(std::move(made)) {}
  QQuickView* view() const { return view_.get(); }
  void release() { view_.reset(); }
 public slots:
  void Activate(int, int) {
    view_ = std::make_unique<QQuickView>();
    QQmlComponent plain(view_->engine());
    plain.setData("import QtQuick\nRectangle { anchors.fill: parent; color: \"white\" }", QUrl());
    auto* rectangle = qobject_cast<QQuickItem*>(plain.create());
    rectangle->setParentItem(view_->contentItem());
    rectangle->setParent(view_->contentItem());
    view_->resize(380, 400);
    view_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    made_(*view_);
    view_->show();
  }

 private:
  std::function<void(QQuickView&)> made_;
  std::unique_ptr<QQuickView> view_;
};

// The tray window as the program holds it (TrayPanelWindow): every opening after the first makes
// the window and its panel anew, since the last one was let go when it closed. From the host's
// click to the new window's first frame, against a bare view of a plain rectangle made by a bare
// object's Activate over the same bus, in alternating rounds; the process's first opening, which
// loads the engine's and the kit's types, is left out. A measure, not a goal: building the panel
// (its QML, models and the kit's faces) is most of it, and the panel is built afresh for every
// opening by design.
void BM_TrayClickToFirstFrameOfAWindowMadeAnew(benchmark::State& state) {
  TrayProgram program;
  if (!program.connected()) return state.SkipWithError("no private session bus");
  TrayBus& tray = program.tray;
  AppDelegate& delegate = program.delegate;
  QElapsedTimer clicked;
  std::atomic<qint64> swapped{-1};
  const auto watch = [&](QQuickWindow& window) {
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
      if (swapped < 0) swapped = clicked.nsecsElapsed();
    }, Qt::DirectConnection);
  };
  TrayPanelWindow panel([&](QQmlEngine& engine, QQuickItem* parent) {
    watch(*parent->window());
    return makeMenuBarPanel(engine, parent, store().notes, store().status, store().host, store().clock);
  });
  StatusItem item(delegate, nullptr, [&]() -> TrayPopover* { return &panel; }, tray.program);
  item.show();
  FreshBareItem bare(watch);
  tray.program.registerObject("/FreshBareItem", &bare, QDBusConnection::ExportAllSlots);
  const auto settle = [] {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  };
  const auto untilSwapped = [&](const QString& path) {
    swapped = -1;
    clicked.start();
    tray.click(path);
    while (swapped < 0 && clicked.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return swapped < 0 ? -1.0 : double(swapped) / 1e6;
  };
  const auto openPanel = [&] {
    const double ms = untilSwapped("/StatusNotifierItem");
    panel.hide();
    settle();
    return ms;
  };
  const auto showBare = [&] {
    const double ms = untilSwapped("/FreshBareItem");
    bare.release();
    settle();
    return ms;
  };
  const double first = openPanel();
  showBare();
  if (first < 0 || panel.window() != nullptr) return state.SkipWithError("the panel did not show, or was kept");
  for (auto _ : state) {
    const auto result = quillory::bench::pairedMeasures(20, showBare, openPanel);
    if (result.rounds == 0) return state.SkipWithError("a window did not show");
    state.SetIterationTime(result.caseMs / 1000);
    state.counters["ratio"] = result.ratio;
    state.counters["baseline_ms"] = result.baselineMs;
    state.counters["case_ms"] = result.caseMs;
    std::printf("tray click (Activate over D-Bus) to the first frame of a panel window made anew: %.1f ms, %.2fx a "
                "bare view made anew by Activate over the same bus (%.1f ms; median of %d paired rounds)\n",
                result.caseMs, result.ratio, result.baselineMs, result.rounds);
  }
  state.counters["first_open_ms"] = first;
}
BENCHMARK(BM_TrayClickToFirstFrameOfAWindowMadeAnew)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace quillory

int main(int argc, char** argv) {
  quillory::bench::drawOnTheDisplay();
  QGuiApplication app(argc, argv);
  if (const auto probed = quillory::bench::useTheProgramsRenderer(argc, argv)) return *probed;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

#include "UiKitBench.moc"
