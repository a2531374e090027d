// Benchmarks of the cloud clients.
//
//   BM_BuildTranscriptionRequest / BM_BuildChatRequest: the client's own work from the call to a
//     request ready to send (validation, multipart form or JSON body of a 30 s recording).
//   BM_TranscribeFirstByte / BM_ChatFirstByte: from the call until the mock server receives the
//     first bytes of the request (request building, connection and TLS set-up, dispatch).
//   BM_TranscribeRoundTrip / BM_ChatRoundTrip: the call to the answer against the mock server on
//     loopback over TLS (connection set-up included, as each call of the app makes one).
//   BM_ParseTranscriptionEvent / BM_ParseChatEvent: line splitting and decoding per streamed event.
//   BM_StreamedTranscription: a whole streamed reply of 500 events through the network session;
//     the items-per-second counter is events per second.
//   BM_ChatAgainstBareRequest / BM_TranscriptionAgainstBareRequest: the client's round trip
//     against a bare POST of the same bytes through QNetworkAccessManager, each on a fresh
//     connection, in alternating rounds (goal: at most 1.2x the bare request).
#include <benchmark/benchmark.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/cloud/EventLineSplitter.h"
#include "app/cloud/OpenAIClient.h"
#include "app/cloud/WireRecords.h"
#include "bench/support/PairedRuns.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/files/PrivateTempDir.h"
#include "tests/support/mock-servers/MockServers.h"

namespace quillory {
namespace {

// One set of a mock server, network session and client that the benchmarks share. The members are
// built in the order they are declared, and that order matters: the session takes references to
// the manager and the scheduler, the recording's path needs the folder, and the client's hosts are
// read from the servers. Moving a member above one it depends on would use an object that is not
// built yet.
struct Bench {
  testing::MockServers servers;
  QNetworkAccessManager manager;
  VirtualScheduler scheduler;
  NetworkSession session{manager, scheduler};
  files::PrivateTempDir folder{"quillory-cloud-bench"};
  std::filesystem::path recording = folder.path() / "take.m4a";
  OpenAIClient client{session, hosts()};

  // The file holds filler of the right size rather than sound: 64,000 bits a second are 8,000
  // bytes, times 30 seconds makes 240,000 bytes. The stream is a temporary, so the file is flushed
  // and closed at the end of the statement, before a benchmark can read it.
  Bench() {
    // 30 s of AAC at 64 kbit/s.
    std::ofstream(recording, std::ios::binary) << std::string(240'000, 'a');
  }
  // Called from the initializer of the client, while the object is still being built. It may
  // therefore read only members declared above the client; here that is the servers.
  ServiceHosts hosts() const {
    ServiceHosts h;
    h.openAIHost = servers.hostAndPort().toStdString();
    return h;
  }
  // Each call builds fresh strings, so where it is called decides whether that cost is measured.
  // Most benchmarks call it once before their loop; the two first-byte ones call it inside the
  // timed start.
  APITarget target(std::string model) const {
    APITarget t;
    t.apiKey = "sk-bench";
    t.baseURL = servers.openAIBase().toStdString();
    t.model = std::move(model);
    t.vocabulary = "Quillory, Brindle, Sonwick";
    return t;
  }
};

// Built on the first call and kept until the program ends. Whatever a benchmark changes on it,
// such as a handler on the mock server, stays in force for the benchmarks that run later.
Bench& bench() {
  static Bench instance;
  return instance;
}

void BM_BuildTranscriptionRequest(benchmark::State& state) {
  auto& b = bench();
  const auto target = b.target("gpt-transcribe");
  for (auto _ : state) {
    auto request = b.client.makeRequest("/audio/transcriptions", target);
    // The boundary is fixed, so each pass builds its form with the same one.
    auto body = b.client.multipartBody("Boundary-X", b.recording, target, "en, de", "Context", false);
    benchmark::DoNotOptimize(request);
    benchmark::DoNotOptimize(body);
  }
}
BENCHMARK(BM_BuildTranscriptionRequest);

void BM_BuildChatRequest(benchmark::State& state) {
  auto& b = bench();
  const auto target = b.target("gpt-x");
  const std::string text(2000, 'w');
  for (auto _ : state) {
    auto request = b.client.makeRequest("/chat/completions", target);
    // The body is filled inside the loop on purpose: putting the messages together counts as part
    // of the client's work, while the 2,000-character text is made beforehand and does not.
    wire::ChatRequest body;
    body.model = target.model;
    body.messages.push_back({"system", std::string("Clean up the text.")});
    body.messages.push_back({"user", text});
    body.temperature = 0.2;
    auto bytes = body.encode();
    benchmark::DoNotOptimize(request);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_BuildChatRequest);

template <typename Start>
void firstByte(benchmark::State& state, Start start) {
  // Times each pass by hand, from just before the start function is called until the mock server's
  // hook sets the flag. Callers must register with UseManualTime, or the times set here are not
  // the ones reported.
  auto& b = bench();
  for (auto _ : state) {
    bool arrived = false;
    // The hook must be in place before the call starts, or the first bytes could arrive unnoticed.
    // It refers to a local of this pass, which is why it is removed again before the pass ends.
    b.servers.http.onFirstBytes = [&] { arrived = true; };
    const auto begin = std::chrono::steady_clock::now();
    auto op = start(b);
    testing::runUntil([&] { return arrived; });
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    // The wait can end without the flag being set, so the flag is tested again. Marking the error
    // does not leave the pass: the operation and the hook are still cleaned up below.
    if (!arrived) state.SkipWithError("no request arrived");
    // The operation is held until here so that it lives through the wait, and it is released after
    // the end time is taken, which keeps its release out of the result.
    op.reset();
    b.servers.http.onFirstBytes = nullptr;
  }
}

void BM_TranscribeFirstByte(benchmark::State& state) {
  firstByte(state, [](Bench& b) {
    // The answer's callback is empty because the measurement ends when the request reaches the
    // server; nothing waits for the reply.
    return b.client.transcribe(b.recording, b.target("gpt-4o-mini-transcribe"), "en", std::nullopt,
                               [](Outcome<std::string>) {});
  });
}
BENCHMARK(BM_TranscribeFirstByte)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ChatFirstByte(benchmark::State& state) {
  firstByte(state, [](Bench& b) {
    return b.client.chat("Some dictated text.", "Clean it up.", b.target("gpt-x"), [](Outcome<std::string>) {});
  });
}
BENCHMARK(BM_ChatFirstByte)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TranscribeRoundTrip(benchmark::State& state) {
  auto& b = bench();
  const auto target = b.target("gpt-4o-mini-transcribe");
  for (auto _ : state) {
    std::optional<Outcome<std::string>> result;
    // The operation is kept in a local for the whole wait. It is declared after the result its
    // callback writes to, so it is destroyed first.
    auto op = b.client.transcribe(b.recording, target, "en", std::nullopt,
                                  [&](Outcome<std::string> r) { result = std::move(r); });
    testing::runUntil([&] { return result.has_value(); });
    // Two different failures: no answer came before the wait ended, or an answer came and carries
    // an error. The first test also guards the dereference in the second.
    if (!result || !*result) state.SkipWithError("the transcription failed");
  }
}
BENCHMARK(BM_TranscribeRoundTrip)->Unit(benchmark::kMillisecond);

void BM_ChatRoundTrip(benchmark::State& state) {
  auto& b = bench();
  const auto target = b.target("gpt-x");
  for (auto _ : state) {
    std::optional<Outcome<std::string>> result;
    auto op = b.client.chat("Some dictated text.", "Clean it up.", target,
                            [&](Outcome<std::string> r) { result = std::move(r); });
    testing::runUntil([&] { return result.has_value(); });
    if (!result || !*result) state.SkipWithError("the chat failed");
  }
}
BENCHMARK(BM_ChatRoundTrip)->Unit(benchmark::kMillisecond);

void BM_ParseTranscriptionEvent(benchmark::State& state) {
  const std::string line =
      "data: {\"type\":\"transcript.text.delta\",\"delta\":\" words of a dictation\"}\n\n";
  EventLineSplitter splitter(1 << 20);
  for (auto _ : state) {
    // The text ends in a line break and a blank line, so each pass feeds whole lines and leaves no
    // partial one for the next. The prefix "data: " is 6 characters long, so decoding starts at
    // the opening brace; a line of 6 characters or fewer, such as the blank one, is not decoded.
    splitter.feed(line, [](std::string_view l) {
      if (l.size() > 6) benchmark::DoNotOptimize(wire::StreamEvent::decode(l.substr(6)));
      return true;
    });
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseTranscriptionEvent);

void BM_ParseChatEvent(benchmark::State& state) {
  const std::string line = "data: {\"choices\":[{\"delta\":{\"content\":\" a piece\"}}]}\n\n";
  EventLineSplitter splitter(1 << 20);
  for (auto _ : state) {
    // Works as in the transcription case, with the chat format's decoder, so the two results
    // differ by event shape and decoder.
    splitter.feed(line, [](std::string_view l) {
      if (l.size() > 6) benchmark::DoNotOptimize(wire::ChatStreamEvent::decode(l.substr(6)));
      return true;
    });
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseChatEvent);


// A POST of bytes made beforehand through a bare QNetworkAccessManager, to its answer: the floor
// of a call's round trip.
bool bareRoundTrip(Bench& b, const char* path, const QByteArray& contentType, const QByteArray& body) {
  QNetworkRequest request(QUrl(QString::fromLatin1(b.servers.openAIBase() + path)));
  request.setRawHeader("Authorization", "Bearer sk-bench");
  request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
  QNetworkReply* reply = b.manager.post(request, body);
  testing::runUntil([&] { return reply->isFinished(); });
  // An unfinished reply also reports NoError, so the error code alone would let a wait that ended
  // early pass as a success.
  const bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError;
  // The caller owns the reply that the manager returns. It is deleted later by the event loop,
  // after its state has been read above.
  reply->deleteLater();
  return ok;
}

// The client's call against the bare request, each on a fresh connection as the app's calls are.
template <class Call>
void againstBare(benchmark::State& state, const char* goal, const char* path, const QByteArray& contentType,
                 const QByteArray& body, Call&& call) {
  auto& b = bench();
  bool failed = false;
  for (auto _ : state) {
    const auto result = quillory::bench::pairedRuns(
        15,
        [&] {
          // Drops connections kept open from the previous run; otherwise this request could reuse
          // one and skip the connection and TLS set-up. The client's session is built on the same
          // manager, so the same call below has the same effect for the client's side.
          b.manager.clearConnectionCache();
          // The failure flag gathers over all rounds. The right side of this operator is evaluated
          // even when the flag is already set, so the request is still sent after an earlier
          // failure.
          failed |= !bareRoundTrip(b, path, contentType, body);
        },
        [&] {
          b.manager.clearConnectionCache();
          std::optional<Outcome<std::string>> answer;
          auto op = call(b, [&](Outcome<std::string> r) { answer = std::move(r); });
          testing::runUntil([&] { return answer.has_value(); });
          failed |= !answer || !*answer;
        });
    // One failed request discards the whole comparison, because a request that failed may have
    // taken a quite different time from one that was answered.
    if (failed) {
      state.SkipWithError("a request failed");
      return;
    }
    quillory::bench::reportPaired(state, result, goal, "bare POST of the same bytes");
  }
}

void BM_ChatAgainstBareRequest(benchmark::State& state) {
  auto& b = bench();
  const auto target = b.target("gpt-x");
  wire::ChatRequest request;
  request.model = target.model;
  request.messages.push_back({"system", std::string("Clean it up.")});
  request.messages.push_back({"user", std::string("Some dictated text.")});
  // Encoded once, ahead of the timing, so the bare side pays only for sending, while the client's
  // side builds its request within each call.
  const QByteArray body = QByteArray::fromStdString(request.encode());
  againstBare(state, "chat round trip on loopback <= 1.2x a bare request", "/chat/completions", "application/json",
              body, [&](Bench& bench, auto done) {
                return bench.client.chat("Some dictated text.", "Clean it up.", target, std::move(done));
              });
}
// One pass is enough, as the paired runs repeat both sides themselves.
BENCHMARK(BM_ChatAgainstBareRequest)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TranscriptionAgainstBareRequest(benchmark::State& state) {
  auto& b = bench();
  const auto target = b.target("gpt-4o-mini-transcribe");
  const auto body = b.client.multipartBody("Boundary-X", b.recording, target, "en", std::nullopt, false);
  // Making the form can fail, and the value must not be read then. The boundary given above must
  // also match the one in the content type below, or the server could not split the form.
  if (!body) {
    state.SkipWithError("no request body");
    return;
  }
  againstBare(state, "transcription round trip (30 s take) on loopback <= 1.2x a bare request",
              "/audio/transcriptions", "multipart/form-data; boundary=Boundary-X", body.value(),
              [&](Bench& bench, auto done) {
                return bench.client.transcribe(bench.recording, target, "en", std::nullopt, std::move(done));
              });
}
BENCHMARK(BM_TranscriptionAgainstBareRequest)->Iterations(1)->Unit(benchmark::kMillisecond);

// Last: it makes the mock's transcription endpoint answer with a stream from here on.
void BM_StreamedTranscription(benchmark::State& state) {
  auto& b = bench();
  QList<QByteArray> events;
  for (int i = 0; i < 500; ++i) events.append(R"({"type":"transcript.text.delta","delta":" word"})");
  events.append(R"({"type":"transcript.text.done","text":"all the words"})");
  // The handler holds its own copy of the events, since it stays on the shared server after this
  // function has returned.
  b.servers.http.on("POST", "/v1/audio/transcriptions",
                    [events](const testing::MockRequest&) { return testing::MockReply::events(events); });
  const auto target = b.target("gpt-4o-mini-transcribe");
  for (auto _ : state) {
    std::optional<Outcome<std::string>> result;
    OpenAIClient::TranscriptionHandlers handlers;
    handlers.delta = [](const std::string& d) { benchmark::DoNotOptimize(d); };
    handlers.finished = [&](Outcome<std::string> r) { result = std::move(r); };
    auto op = b.client.streamTranscription(b.recording, target, "en", std::nullopt, handlers);
    testing::runUntil([&] { return result.has_value(); });
    if (!result || !*result) state.SkipWithError("the stream failed");
  }
  // The closing event counts too: 500 deltas and one final event make 501 items a pass.
  state.SetItemsProcessed(state.iterations() * events.size());
}
BENCHMARK(BM_StreamedTranscription)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillory

// Benchmarks run by default in the order they are registered, which is what keeps the streaming
// handler of the last one away from those above it.
BENCHMARK_MAIN();
