// The command bar's costs on the main thread: a streamed piece of a rewrite of a 2,000-word text
// with the comparison worked out again (as the changes view does on every change), against a bare
// loop that only copies the same replies; and opening the bar from the shortcut to its first
// frame, against the first frame of an empty window of the same size.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQuickView>
#include <QQuickWindow>

#include "app/command-bar/CommandBarTestSupport.h"
#include "app/windows/CommandBarWindow.h"

namespace quillory {
namespace {

QGuiApplication& application() {
  static int argc = 1;
  static char name[] = "bench_command_bar";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
  return *app;
}

std::string words(int count, const char* word) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(word) + std::to_string(i % 97) + (i % 13 == 12 ? ".\n" : " ");
  return text;
}

// The replies of a rewrite of the 2,000-word source, one word more each time.
std::vector<std::string> replies() {
  std::vector<std::string> out;
  std::string reply;
  for (int i = 0; i < 400; ++i) {
    reply += (i % 5 == 0 ? "new" : "word") + std::to_string(i % 97) + " ";
    out.push_back(reply);
  }
  return out;
}

CommandBarSession::Opening opening() {
  CommandBarSession::Opening open;
  open.target.kind = CommandBarSession::TargetKind::selection;
  open.source = words(2000, "word");
  open.bundleIdentifier = "org.example.Editor";
  open.appName = "Editor";
  return open;
}

void BM_StreamedDeltaWithComparison(benchmark::State& state) {
  application();
  testing::FakeCommandBarHost host;
  auto session = host.open(opening());
  session->setInstruction("make it shorter");
  session->runInstruction();
  auto& stream = *host.chats.back().stream;
  const auto pieces = replies();
  std::size_t at = 0;
  for (auto _ : state) {
    stream.send(pieces[at++ % pieces.size()]);
    benchmark::DoNotOptimize(session->changesMarkup(Qt::red, Qt::red, Qt::green, Qt::green));
  }
}
BENCHMARK(BM_StreamedDeltaWithComparison)->Unit(benchmark::kMillisecond);

void BM_StreamedDeltaBaseline(benchmark::State& state) {
  const auto pieces = replies();
  std::string result;
  std::size_t at = 0;
  for (auto _ : state) {
    result = pieces[at++ % pieces.size()];
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_StreamedDeltaBaseline)->Unit(benchmark::kMillisecond);

void BM_ShortcutToFirstFrame(benchmark::State& state) {
  application();
  testing::FakeCommandBarHost host;
  CommandBarWindow window({.host = host, .keys = nullptr, .caretRect = nullptr, .makeRecorder = nullptr,
                           .post = [](std::function<void()> work) { work(); }});
  for (auto _ : state) {
    CommandBarOpening open;
    open.target = CommandBarTarget::selection();
    open.text = "Good morning team, the launch moves to Thursday.";
    open.bundleIdentifier = "org.example.Editor";
    open.appName = "Editor";
    window.show(std::move(open), std::nullopt, std::nullopt);
    benchmark::DoNotOptimize(window.view()->grabWindow());
    window.close();
  }
}
BENCHMARK(BM_ShortcutToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_EmptyWindowFirstFrame(benchmark::State& state) {
  application();
  for (auto _ : state) {
    QQuickWindow window;
    window.setFlags(Qt::Tool | Qt::FramelessWindowHint);
    window.resize(580, 400);
    window.show();
    benchmark::DoNotOptimize(window.grabWindow());
  }
}
BENCHMARK(BM_EmptyWindowFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillory

BENCHMARK_MAIN();
