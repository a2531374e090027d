// From the paste of a dictation to the read-back's verdict in the Qt test editor against the same
// in the GTK 4 editor, on the desktop harness's X server (run it under scripts/with-test-services,
// or through scripts/bench). The Qt editor fetches the pasted text from this program while it
// handles the paste key and answers no accessibility call until it has it; the GTK 4 editor
// fetches it without blocking. Right after the paste key the main thread is kept busy for 150 ms,
// as the program's is while it shows the status pill and stores the note, so that the editor's
// request for the text and the read-back's first poll fall due together. Both editors run side by
// side, and each round pastes into both, in alternating order. Goal: the Qt editor within 1.5x
// the GTK 4 one.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QThread>
#include <cstdio>

#include "app/shell/DesktopDeliveryRig.h"
#include "bench/support/PairedRuns.h"

namespace quillory {
namespace {

constexpr unsigned long kBusyAfterPasteMs = 150;

// Milliseconds from the paste to the verdict in this editor, brought to the front first; negative
// when no verdict came. A verdict other than a verified paste is told, since its time is the
// read-back's whole length.
double pasteToVerdict(testing::DesktopDeliveryRig& rig, testing::TestEditor& editor, const std::string& identifier) {
  rig.frontmost.bringToFront(identifier);
  editor.focus();
  editor.setText("");
  std::optional<FieldSnapshot> before;
  const bool ready = testing::waitUntil(
      [&] {
        const auto front = rig.frontmost.frontmost();
        if (!front || front->pid != editor.pid()) return false;
        before = rig.access.fieldSnapshot();
        return before && before->value && before->value->empty();
      },
      10);
  if (!ready) {
    std::fprintf(stderr, "the editor's empty field never came to the front\n");
    return -1;
  }
  std::optional<DeliveryOutcome> outcome;
  const double ms = bench::millisecondsOf([&] {
    rig.writer.paste("dictated words", before, false, [&](DeliveryOutcome o) { outcome = o; });
    QThread::msleep(kBusyAfterPasteMs);
    testing::waitUntil([&] { return outcome.has_value(); }, 15);
  });
  if (!outcome) {
    std::fprintf(stderr, "the paste got no verdict\n");
    return -1;
  }
  if (*outcome != DeliveryOutcome::pasted(true)) std::fprintf(stderr, "the read-back did not verify the paste\n");
  return ms;
}

void BM_PasteToVerdictInAQtEditor(benchmark::State& state) {
  testing::DesktopDeliveryRig rig;  // the Qt editor
  if (const std::string problem = rig.start(); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  testing::TestEditor gtk(testing::EditorProgram::gtk4());
  std::string problem;
  if (!gtk.start(problem)) {
    state.SkipWithError(problem.c_str());
    return;
  }
  bench::PairedResult result;
  for (auto _ : state) {
    result = bench::pairedMeasures(
        static_cast<int>(state.range(0)), [&] { return pasteToVerdict(rig, gtk, "org.quillory.GtkTestEditor"); },
        [&] { return pasteToVerdict(rig, rig.editor, "quillory-test-editor"); });
    if (result.rounds == 0) {
      state.SkipWithError("a paste got no verdict");
      return;
    }
    state.SetIterationTime(result.caseMs / 1000.0);
  }
  bench::reportPaired(state, result, "paste to verdict in a Qt editor within 1.5x a GTK 4 one",
                      "GTK 4 editor");
}
BENCHMARK(BM_PasteToVerdictInAQtEditor)->Arg(15)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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
