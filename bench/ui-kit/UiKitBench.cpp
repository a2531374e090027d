// The menu-bar panel's costs: one keystroke of note search over a full store (5,000 notes), the
// time from a tray click to the panel's first frame, and the program's memory after the panel
// has been opened and closed many times. Run with a display (or QT_QPA_PLATFORM=offscreen).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <fstream>
#include <string>

#include "app/notes-model/HistoryStore.h"
#include "app/shell/tray/MenuBarPopover.h"
#include "app/ui-kit/FakeDictationStatus.h"
#include "app/ui-kit/FakePanelHost.h"
#include "app/ui-kit/MenuBarPanelItem.h"
#include "app/ui-kit/MenuBarPanelModel.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/files/PrivateTempDir.h"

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

// The first keystroke of a fresh panel, which folds every note once.
void BM_SearchFirstKeystroke(benchmark::State& state) {
  for (auto _ : state) {
    MenuBarPanelModel panel(store().notes, store().status, store().host, store().clock);
    panel.setQuery(QStringLiteral("z"));
    benchmark::DoNotOptimize(panel.resultsForView());
  }
}
BENCHMARK(BM_SearchFirstKeystroke)->Unit(benchmark::kMillisecond);

long residentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// From the click (the popover asked to show) to the first frame drawn with the panel in it; the
// memory before the first opening and after a hundred openings.
void BM_TrayClickToFirstFrame(benchmark::State& state) {
  MenuBarPopover popover([](QQmlEngine& engine, QQuickItem* parent) {
    return makeMenuBarPanel(engine, parent, store().notes, store().status, store().host, store().clock);
  });
  auto openOnce = [&] {
    bool drawn = false;
    const auto connection = QObject::connect(&popover, &QQuickWindow::frameSwapped, [&] {
      if (popover.panel() != nullptr) drawn = true;
    });
    QElapsedTimer timer;
    timer.start();
    popover.popUp(QPoint(400, 0));
    while (!drawn && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    QObject::disconnect(connection);
    popover.hide();
    while (popover.isPresented() && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return seconds;
  };
  openOnce();  // the engine and the kit's types load once per process
  const long before = residentKiB();
  int opened = 0;
  for (auto _ : state) {
    state.SetIterationTime(openOnce());
    ++opened;
  }
  while (opened < 100) {
    openOnce();
    ++opened;
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  state.counters["rss_before_KiB"] = double(before);
  state.counters["rss_after_100_KiB"] = double(residentKiB());
}
BENCHMARK(BM_TrayClickToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace quillory

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
