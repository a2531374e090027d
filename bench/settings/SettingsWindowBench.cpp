// The settings window's cost to open: from `show` to the first frame drawn with the General
// page in it, the window built anew each time (as after a close). Run with a display (or
// QT_QPA_PLATFORM=offscreen).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>

#include "app/dictation/AppModel.h"
#include "app/dictation/ControllerRig.h"
#include "app/settings/SettingsWindowController.h"

namespace quillory {
namespace {

void BM_ShowToFirstFrame(benchmark::State& state) {
  testing::ControllerRig rig("quillory-settings-bench");
  AppModel& app = rig.model();
  SettingsWindowController controller(
      SettingsContext{.app = app,
                      .settings = app.settingsModel(),
                      .permissions = app.permissionsModel(),
                      .notes = app.notesModel(),
                      .history = *rig.history,
                      .audio = *rig.audio,
                      .usage = *rig.usage,
                      .requestLog = *rig.log,
                      .scheduler = rig.scheduler},
      {});
  auto openOnce = [&] {
    QElapsedTimer timer;
    timer.start();
    controller.show();
    bool drawn = false;
    QQuickView* window = controller.window();
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { drawn = true; });
    while (!drawn && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    QObject::disconnect(connection);
    controller.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return seconds;
  };
  openOnce();  // the engine's types and the kit load once per process
  for (auto _ : state) state.SetIterationTime(openOnce());
}
BENCHMARK(BM_ShowToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace quillory

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
