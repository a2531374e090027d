// From the stop of a take to the end of its recording and to its text in the application in front,
// on the harness's headless sway (run it under scripts/with-test-services, or through
// scripts/bench): the program runs as a native Wayland client and dictates, in alternating rounds,
// into foot (a terminal that says nothing on the accessibility bus, known only from the
// compositor) and into the GTK 4 test editor (on the bus, its field read back). Both takes are the
// same spoken sentence recognised on the device, so the two sides differ only in what the program
// does for the application in front. Goal: stop to recording end and stop to text into foot within
// 1.2x the same into the editor.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/main/ProgramDictation.h"
#include "bench/support/PairedRuns.h"
#include "platform/accessibility/atspi/AtspiFrontmost.h"
#include "platform/desktop/wayland/WaylandFrontmost.h"
#include "platform/wayland/WaylandConnection.h"

namespace quillory {
namespace {

// What one round measured, in milliseconds from the stop press; negative when the round failed.
struct StopTimes {
  double recordingEnd = -1;
  double text = -1;
};

// The sound server's events, watched from before a press: when the recording stream goes away.
class RecordingWatch {
 public:
  RecordingWatch() {
    events_.start(QStringLiteral("pactl"), {QStringLiteral("subscribe")});
    started_ = events_.waitForStarted(5000);
    testing::pumpEvents(0.2);  // subscribed before the press
    events_.readAll();
  }
  ~RecordingWatch() {
    events_.kill();
    events_.waitForFinished(1000);
  }
  bool started() const { return started_; }
  // Whether the recording stream has been removed since the watch began (reads what came).
  bool ended() {
    events_.waitForReadyRead(1);
    seen_ += events_.readAll();
    return seen_.contains("'remove' on source-output");
  }

 private:
  QProcess events_;
  QByteArray seen_;
  bool started_ = false;
};

// One take into the application `identifier` brings in front: the start press, the speech played,
// the stop press timed to the recording's end and to `arrived`.
StopTimes oneTake(WaylandFrontmost& compositor, const std::string& identifier, const std::filesystem::path& take,
                  const std::function<bool()>& arrived) {
  StopTimes times;
  if (!testing::waitUntil([&] { return compositor.bringToFront(identifier); }, 10)) {
    std::fprintf(stderr, "%s never came to the front\n", identifier.c_str());
    return times;
  }
  testing::pumpEvents(0.3);
  if (!testing::startDictationAnswered()) return times;
  testing::pumpEvents(1.0);  // the take starts
  testing::runCommand(QStringLiteral("paplay"), {QString::fromStdString(take.string())});
  testing::pumpEvents(0.3);
  RecordingWatch recording;
  if (!recording.started()) return times;
  QElapsedTimer timer;
  timer.start();
  QProcess stop;
  stop.start(QStringLiteral(QUILLORY_PROGRAM), {QStringLiteral("start-dictation")});
  double ended = -1, text = -1;
  while ((ended < 0 || text < 0) && timer.elapsed() < 40000) {
    QCoreApplication::processEvents();
    if (ended < 0 && recording.ended()) ended = double(timer.nsecsElapsed()) / 1e6;
    if (text < 0 && arrived()) text = double(timer.nsecsElapsed()) / 1e6;
  }
  stop.waitForFinished(20000);
  if (ended < 0) std::fprintf(stderr, "the recording into %s never ended\n", identifier.c_str());
  if (text < 0) std::fprintf(stderr, "no text arrived in %s\n", identifier.c_str());
  if (ended >= 0 && text >= 0) times = {ended, text};
  testing::pumpEvents(0.5);  // the read-back and the note end before the next take
  return times;
}

void BM_StopToTextIntoATerminalAgainstAnEditor(benchmark::State& state) {
  const QByteArray display = qgetenv("QUILLORY_TEST_WAYLAND_DISPLAY");
  if (display.isEmpty() || !testing::desktopProblem().empty()) {
    state.SkipWithError("needs the desktop harness with its headless sway (scripts/with-test-services)");
    return;
  }
  testing::WaylandDictationSetup setup;
  if (!setup.spoken) {
    state.SkipWithError("espeak-ng is needed");
    return;
  }
  testing::ScopedEnv wayland{"WAYLAND_DISPLAY", display.toStdString()};
  testing::ScopedEnv desktop{"XDG_CURRENT_DESKTOP", "sway"};
  testing::ScopedEnv gdk{"GDK_BACKEND", "wayland"};
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
  environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
  program.setProcessEnvironment(environment);
  if (const std::string problem = testing::startProgram(program); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  testing::TestEditor editor(testing::EditorProgram::gtk4());
  testing::TestTerminal terminal(testing::TestTerminal::Program::foot);
  std::string problem;
  if (!editor.start(problem) || !terminal.start(problem)) {
    state.SkipWithError(problem.c_str());
    return;
  }
  WaylandConnection connection;
  AtspiFrontmost accessible;
  WaylandFrontmost compositor(connection, accessible);

  std::vector<StopTimes> intoEditor, intoTerminal;
  bench::PairedResult result;
  for (auto _ : state) {
    result = bench::pairedMeasures(
        static_cast<int>(state.range(0)),
        [&] {
          editor.setText("");
          const StopTimes times = oneTake(compositor, "org.quillory.GtkTestEditor", setup.take(),
                                          [&] { return !text::trimmed(editor.text()).empty(); });
          intoEditor.push_back(times);
          return times.text;
        },
        [&] {
          const std::size_t before = text::trimmed(terminal.received()).size();
          const StopTimes times = oneTake(compositor, "foot", setup.take(),
                                          [&] { return text::trimmed(terminal.received()).size() > before; });
          intoTerminal.push_back(times);
          return times.text;
        });
    state.SetIterationTime(result.caseMs / 1000.0);
  }
  program.terminate();
  testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10);
  if (result.rounds == 0) {
    state.SkipWithError("a take failed (see above)");
    return;
  }
  bench::reportPaired(state, result, "stop to text into foot on sway, within 1.2x the same into the GTK 4 editor",
                      "editor");
  std::vector<double> ratios, editorEnds, terminalEnds;
  for (std::size_t i = 0; i < intoEditor.size() && i < intoTerminal.size(); ++i) {
    ratios.push_back(intoTerminal[i].recordingEnd / intoEditor[i].recordingEnd);
    editorEnds.push_back(intoEditor[i].recordingEnd);
    terminalEnds.push_back(intoTerminal[i].recordingEnd);
  }
  std::printf("GOAL stop to recording end with foot in front on sway, within 1.2x the same with the GTK 4 editor: "
              "%.2fx (median of %zu paired rounds; editor %.1f ms, case %.1f ms)\n",
              bench::median(ratios), ratios.size(), bench::median(editorEnds), bench::median(terminalEnds));
  std::fflush(stdout);
}
BENCHMARK(BM_StopToTextIntoATerminalAgainstAnEditor)
    ->Arg(9)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillory

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
