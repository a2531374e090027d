// How close a model download from a hub on loopback comes to copying the same bytes on disk:
// the difference is the cost of HTTP, the partial file and the artifact check.
#include <benchmark/benchmark.h>

#include <fstream>

#include "platform/files/PrivateTempDir.h"
#include "platform/net/HttpSession.h"
#include "speech/models/ModelHub.h"
#include "tests/support/mock-hub/MockHub.h"

namespace {

namespace fs = std::filesystem;
constexpr std::int64_t kSize = 64LL << 20;

struct Fixture {
  quillory::testing::MockHub hub;
  quillory::files::PrivateTempDir work{"hub-bench"};
  fs::path source;
  Fixture() {
    std::string bytes(static_cast<size_t>(kSize), '\0');
    for (size_t i = 0; i < bytes.size(); i += 4096) bytes[i] = static_cast<char>(i / 4096);
    hub.addFile("O/r", "weights.bin", bytes);
    source = hub.root() / "O/r/weights.bin";
  }
  static Fixture& get() {
    static Fixture fixture;
    return fixture;
  }
};

void BM_HubDownload(benchmark::State& state) {
  auto& f = Fixture::get();
  quillory::net::CurlSession session;
  sonwick::HttpRequest request;
  request.url = f.hub.baseUrl() + "/O/r/resolve/main/weights.bin";
  const auto partial = f.work.path() / "weights.bin.partial";
  const auto validator = f.work.path() / "weights.bin.partial.etag";
  for (auto _ : state) {
    sonwick::ModelHub::discardPartial(partial);
    sonwick::ModelHub::downloadWithResume(request, partial, validator, kSize, "weights.bin", 1,
                                          sonwick::DownloadConfig::defaults(), &session, {});
  }
  state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_HubDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainCopy(benchmark::State& state) {
  auto& f = Fixture::get();
  const auto target = f.work.path() / "copy.bin";
  for (auto _ : state) {
    fs::remove(target);
    std::ifstream in(f.source, std::ios::binary);
    std::ofstream out(target, std::ios::binary);
    out << in.rdbuf();
  }
  state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
