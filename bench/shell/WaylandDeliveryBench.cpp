// From the paste of a dictation to its text in the field and the read-back's verdict, in a
// Wayland session against the same on X11, on the desktop harness (run it under
// scripts/with-test-services, or through scripts/bench): the GTK 4 test editor runs once natively
// on the harness's headless sway (keys through the virtual keyboard, the clipboard through data
// control, focus and read-back through AT-SPI) and once on the X server (XTest, the Qt clipboard,
// EWMH); each round pastes into both, in alternating order. The same again with the editor on a
// headless KWin of the benchmark's own, the keys through KDE's portal. Goal: the Wayland path
// within 1.2x the X11 one.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <memory>

#include "app/shell/DesktopDeliveryRig.h"
#include "app/shell/WaylandDeliveryRig.h"
#include "bench/support/PairedRuns.h"
#include "platform/files/PrivateTempDir.h"
#include "tests/desktop/KWinSession.h"

namespace quillory {
namespace {

struct WaylandRig : testing::WaylandDeliveryRig {
  using WaylandDeliveryRig::WaylandDeliveryRig;
  testing::TestEditor editor{testing::EditorProgram::gtk4()};
};

// One paste and its read-back (the round is timed until the verdict); false when the text never
// arrived or the read-back did not find it.
bool pasteInto(SelectionWriter& writer, AccessibilityAccess& access, testing::TestEditor& editor) {
  editor.setText("");
  const auto before = access.fieldSnapshot();
  bool checked = false;
  bool verified = false;
  const double ms = bench::millisecondsOf([&] {
    writer.paste("dictated words", before, false, [&](DeliveryOutcome outcome) {
      checked = true;
      verified = outcome == DeliveryOutcome::pasted(true);
    });
    // The text may come spaced: AT-SPI sees both editors, and the snapshot may be the other's.
    testing::waitUntil([&] { return editor.text().find("dictated words") != std::string::npos; }, 5);
  });
  testing::waitUntil([&] { return checked; }, 5);  // the read-back ends before the next round
  if (ms >= 5000) std::fprintf(stderr, "paste did not arrive: \"%s\"\n", editor.text().c_str());
  // A read-back that missed the text takes its whole time and would flatter no one: say so.
  if (!verified) std::fprintf(stderr, "the read-back did not verify the paste\n");
  return ms < 5000 && verified;
}

// The GTK 4 editor as a native client of the compositor at `display`, with its field in focus, and
// a rig whose keys go through the portal of `bus`; null when it did not come up (`problem` says why).
std::unique_ptr<WaylandRig> waylandEditor(const QByteArray& display, const QDBusConnection& bus, std::string& problem) {
  // Only what is started from here on is a Wayland client.
  qputenv("WAYLAND_DISPLAY", display);
  qputenv("GDK_BACKEND", "wayland");
  auto wayland = std::make_unique<WaylandRig>(bus);
  const bool started = wayland->editor.start(problem);
  // The X server's editor stays active on the same accessibility bus: read the Wayland one's field.
  wayland->fieldOwner = static_cast<int>(wayland->editor.pid());
  qunsetenv("WAYLAND_DISPLAY");
  qunsetenv("GDK_BACKEND");
  if (!started) return nullptr;
  if (!testing::waitUntil([&] { return wayland->access.fieldSnapshot().has_value(); }, 10)) {
    problem = "the Wayland editor's field never showed up with the focus";
    return nullptr;
  }
  return wayland;
}

// Rounds of a paste into the editor on X11 and into the one on the compositor, alternating.
void pasteRounds(benchmark::State& state, testing::DesktopDeliveryRig& x11, WaylandRig& wayland, const char* goal) {
  bench::PairedResult result;
  for (auto _ : state) {
    result = bench::pairedRuns(
        static_cast<int>(state.range(0)), [&] { pasteInto(x11.writer, x11.access, x11.editor); },
        [&] { pasteInto(wayland.writer, wayland.access, wayland.editor); });
    state.SetIterationTime(result.caseMs / 1000.0);
  }
  bench::reportPaired(state, result, goal, "X11 (Xvfb, XTest)");
}

void BM_PasteToTextInTheField(benchmark::State& state) {
  const QByteArray display = qgetenv("QUILLORY_TEST_WAYLAND_DISPLAY");
  if (display.isEmpty() || !testing::desktopProblem().empty()) {
    state.SkipWithError("needs the desktop harness with its headless sway (scripts/with-test-services)");
    return;
  }
  testing::DesktopDeliveryRig x11(testing::EditorProgram::gtk4());
  std::string problem = x11.start();
  auto wayland = problem.empty() ? waylandEditor(display, QDBusConnection::sessionBus(), problem) : nullptr;
  if (!wayland) {
    state.SkipWithError(problem.c_str());
    return;
  }
  pasteRounds(state, x11, *wayland, "Wayland paste to text in the field (sway) within 1.2x X11");
}
BENCHMARK(BM_PasteToTextInTheField)->Arg(15)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same under KWin: the keys go through KDE's portal (a remote desktop keyboard session on the
// bus of a KDE session of the benchmark's own), the clipboard through KWin's data control.
void BM_KWinPasteToTextInTheField(benchmark::State& state) {
  if (!testing::desktopProblem().empty()) {
    state.SkipWithError("needs the desktop harness (scripts/with-test-services)");
    return;
  }
  files::PrivateTempDir folder{"quillory-kwin-delivery"};
  testing::KWinSession kwin(folder.path() / "kwin");
  if (!kwin.problem().empty()) {
    state.SkipWithError(kwin.problem().c_str());
    return;
  }
  const QDBusConnection bus = kwin.bus();
  testing::DesktopDeliveryRig x11(testing::EditorProgram::gtk4());
  std::string problem = x11.start();
  auto wayland = problem.empty() ? waylandEditor(QByteArray::fromStdString(kwin.display()), bus, problem) : nullptr;
  if (wayland && !testing::waitUntil(
                     [&] { return wayland->keys.keyboard().state() == portal::PortalKeyboard::State::Ready; }, 15)) {
    problem = "KDE's portal did not start a keyboard session";
  }
  if (!wayland || !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  pasteRounds(state, x11, *wayland, "Wayland paste to text in the field (KWin) within 1.2x X11");
}
BENCHMARK(BM_KWinPasteToTextInTheField)->Arg(15)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillory

int main(int argc, char** argv) {
  // Pastes through this process's own clipboard on the harness's X display, also where the other
  // benchmarks draw offscreen (scripts/bench).
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
