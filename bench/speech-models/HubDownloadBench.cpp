// How close a model download on loopback comes to a plain transfer of the same bytes: a small
// static file server started here sends the file, once to the download (HTTP client, partial
// file, artifact check, with and without the published SHA-256 checked as it is written) and
// once to a bare socket that writes what it reads into a file. BM_DownloadAgainstPlainTransfer
// runs the two in alternating rounds and prints the download's speed against the plain
// transfer's; the download from the mock hub (a slower server over TLS, with listings and fault
// rules) stands beside.
//
// The download that checks the SHA-256 must hash every byte besides moving it, and SHA-256 on
// one core runs at about the speed of a loopback transfer: held to a transfer that does not hash,
// its goal would ask for a hash at no cost. It is held to two floors. The first is the plain
// transfer with a second thread hashing the same bytes from memory meanwhile, the two never
// waiting on each other: the least the case must do, which is to move the bytes and to hash them
// (a floor that handed each buffer read to a hashing thread, under a mutex, was slower than the
// case). The second is the slower of the plain transfer and the hash, each timed alone in the
// round: what the case would take if the two overlapped at no cost at all, so that the slower
// one alone set its pace. On a busy machine the first floor itself falls short of the second:
// running side by side, the two share the processors this process is given (the benchmark prints
// by how much, in the rounds of the second floor).
//
// The hashed download is also held, on a line of its own, to the goal first asked of it: 0.9x of
// the plain transfer alone. One core cannot meet it. SHA-256 runs at about 1,420 MiB/s on one core
// of this machine and the loopback transfer at about 1,970 MiB/s, so a download that hashes every
// byte on one core ends no sooner than the hash does: at best 1,420 / 1,970 = 0.72x of the
// transfer, whatever overlaps. The hash of one file is a chain (each block's state feeds the
// next), so a second core cannot share it; only a hash other than the one the hub publishes
// could. The line is printed so that the gap stays in view; the floors above are the goals held.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <openssl/sha.h>

#include "bench/support/PairedRuns.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/net/HttpSession.h"
#include "speech/models/ContentDigest.h"
#include "speech/models/ModelHub.h"
#include "tests/support/mock-hub/MockHub.h"

namespace {

namespace fs = std::filesystem;
constexpr std::int64_t kSize = 64LL << 20;

// Answers every request with the whole file (200, Content-Length, then the connection closes),
// one connection at a time, sent with sendfile.
class StaticFileServer {
 public:
  explicit StaticFileServer(fs::path file) : file_(std::move(file)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("cannot listen on loopback");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::jthread([this](std::stop_token stop) { serve(stop); });
  }
  ~StaticFileServer() {
    thread_.request_stop();
    thread_.join();
    ::close(listener_);
  }
  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/weights.bin"; }

 private:
  void serve(std::stop_token stop) {
    while (!stop.stop_requested()) {
      pollfd ready{listener_, POLLIN, 0};
      if (::poll(&ready, 1, 100) <= 0) continue;
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const auto got = ::read(client, buffer, sizeof buffer);
        if (got <= 0) break;
        request.append(buffer, static_cast<size_t>(got));
      }
      const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
      const auto size = static_cast<std::int64_t>(fs::file_size(file_));
      const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                               std::to_string(size) + "\r\nConnection: close\r\n\r\n";
      if (fd >= 0 && ::write(client, head.data(), head.size()) == static_cast<ssize_t>(head.size())) {
        off_t offset = 0;
        while (offset < size && ::sendfile(client, fd, &offset, static_cast<size_t>(size - offset)) > 0) {
        }
      }
      if (fd >= 0) ::close(fd);
      ::close(client);
    }
  }

  fs::path file_;
  int listener_ = -1;
  int port_ = 0;
  std::jthread thread_;
};

struct Fixture {
  quillory::testing::MockHub hub;
  quillory::files::PrivateTempDir work{"hub-bench"};
  std::string sha256;
  fs::path source;
  StaticFileServer server;
  Fixture() : source(makeSource(hub, sha256)), server(source) {}
  static fs::path makeSource(quillory::testing::MockHub& hub, std::string& sha256) {
    std::string bytes(static_cast<size_t>(kSize), '\0');
    for (size_t i = 0; i < bytes.size(); i += 4096) bytes[i] = static_cast<char>(i / 4096);
    hub.addFile("O/r", "weights.bin", bytes);
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    sha256 = sonwick::ModelHub::hexString(digest, sizeof digest);
    return hub.root() / "O/r/weights.bin";
  }
  static Fixture& get() {
    static Fixture fixture;
    return fixture;
  }
};

// One download of the file into a fresh partial file, with or without the published SHA-256:
// its milliseconds. The previous round's file is removed first, untimed (freeing its 64 MiB of
// cached pages takes 10-20 ms, no part of a download).
double downloadOnce(const std::string& url, quillory::net::HttpSession& session, bool verified) {
  auto& f = Fixture::get();
  sonwick::HttpRequest request;
  request.url = url;
  sonwick::RemoteFile file{"weights.bin", kSize, std::nullopt};
  if (verified) file.contentID = sonwick::RemoteFile::ContentID{sonwick::RemoteFile::ContentID::Kind::lfsSHA256, f.sha256};
  const auto partial = f.work.path() / "weights.bin.partial";
  sonwick::ModelHub::discardPartial(partial);
  return quillory::bench::millisecondsOf([&] {
    sonwick::ModelHub::downloadWithResume(request, partial, f.work.path() / "weights.bin.partial.etag", file, 1,
                                          sonwick::DownloadConfig::defaults(), &session, {});
  });
}

// The same bytes from the same server with no HTTP client, in as few system calls as the bytes
// allow: one request written by hand, then the socket read into a 1 MiB buffer, each read waiting
// until the buffer is full (MSG_WAITALL), and each full buffer written to `target` in one call.
// The first read holds the reply's head, which is skipped. The bytes of the body.
//
// This is the least a download to a file does: the bytes come from the kernel into the program's
// memory and go back to the kernel for the file. A transfer that wrote each read as it came (a few
// hundred KiB at a time on loopback) made three times the calls the download does and was slower
// than it.
std::int64_t plainBody(const fs::path& target) {
  auto& f = Fixture::get();
  static std::vector<char> buffer(std::size_t{1} << 20);
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(f.server.port()));
  const std::string request = "GET /weights.bin HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::write(socket, request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
    ::close(socket);
    return -1;
  }
  const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool inBody = false;
  std::int64_t body = 0;
  for (ssize_t got; (got = ::recv(socket, buffer.data(), buffer.size(), MSG_WAITALL)) > 0;) {
    std::string_view chunk(buffer.data(), static_cast<size_t>(got));
    if (!inBody) {
      const auto end = chunk.find("\r\n\r\n");
      if (end == std::string_view::npos) break;  // a head this long is no reply of this server
      chunk.remove_prefix(end + 4);
      inBody = true;
    }
    while (!chunk.empty()) {
      const auto written = ::write(out, chunk.data(), chunk.size());
      if (written <= 0) break;
      chunk.remove_prefix(static_cast<size_t>(written));
      body += written;
    }
  }
  ::close(out);
  ::close(socket);
  return body;
}

// The file's bytes, read into memory once.
const std::string& sourceBytes() {
  static const std::string bytes = [] {
    std::ifstream in(Fixture::get().source, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

// A plain transfer into a new file: its milliseconds, or a negative number when the body came
// short. With `hashed`, a second thread meanwhile hashes the same bytes from memory in one call,
// and the time runs until both are done (the hash must be the file's): a transfer and a hash side
// by side, neither ever waiting on the other, the least a download that checks its hash can
// take. The previous round's file is removed first, untimed, as the download's is.
double plainTransfer(bool hashed = false) {
  const auto target = Fixture::get().work.path() / "plain.bin";
  std::error_code ignored;
  fs::remove(target, ignored);
  const std::string& bytes = sourceBytes();
  std::int64_t body = 0;
  unsigned char digest[SHA256_DIGEST_LENGTH];
  const double ms = quillory::bench::millisecondsOf([&] {
    std::jthread hashing;
    if (hashed) {
      hashing = std::jthread(
          [&] { SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest); });
    }
    body = plainBody(target);
  });
  const bool hashRight = !hashed || sonwick::ModelHub::hexString(digest, sizeof digest) == Fixture::get().sha256;
  return body == kSize && hashRight ? ms : -1.0;
}

// The file's SHA-256 on this thread from memory, in the blocks the download hashes: its
// milliseconds. One core's hashing speed, which bounds the hashed download's.
double hashAlone() {
  const std::string& bytes = sourceBytes();
  constexpr std::size_t kBlock = 256 << 10;
  auto digest = sonwick::ContentDigest::forFile(
      sonwick::RemoteFile::ContentID{sonwick::RemoteFile::ContentID::Kind::lfsSHA256, Fixture::get().sha256}, kSize);
  return quillory::bench::millisecondsOf([&] {
    for (std::size_t at = 0; at < bytes.size(); at += kBlock) digest->update(std::string_view(bytes).substr(at, kBlock));
    benchmark::DoNotOptimize(digest->finish());
  });
}

// Argument 0: the download alone, against the plain transfer; 1: with the published SHA-256
// checked as the bytes are written, as every model file the hub lists with its hash is, against
// the plain transfer beside the hash of the same bytes, against the slower of the plain transfer
// and the hash alone (the most that overlapping them can give; both speeds printed beside it),
// and on a line of its own against the plain transfer alone (the goal one core cannot meet, see
// above).
void BM_DownloadAgainstPlainTransfer(benchmark::State& state) {
  const bool verified = state.range(0) == 1;
  quillory::net::CurlSession session;
  const std::string url = Fixture::get().server.url();
  if (plainTransfer(verified) < 0) return state.SkipWithError("the plain transfer was cut short or mis-hashed");
  downloadOnce(url, session, verified);  // both paths warm: connections, page cache, allocations
  for (auto _ : state) {
    if (verified) {  // printed first, so that the counters keep the goal held
      const auto againstTransfer = quillory::bench::pairedMeasures(
          15, [] { return plainTransfer(); }, [&] { return downloadOnce(url, session, true); });
      quillory::bench::reportPaired(state, againstTransfer,
                                    "model download of 64 MiB on loopback with its SHA-256 checked, speed vs a plain "
                                    "transfer >= 0.9 (out of reach of one hashing core: at most the hash's speed vs "
                                    "the transfer's, below)",
                                    "plain transfer", true);
    }
    const auto result = quillory::bench::pairedMeasures(
        15, [&] { return plainTransfer(verified); }, [&] { return downloadOnce(url, session, verified); });
    if (result.rounds == 0) return state.SkipWithError("a plain transfer was cut short or mis-hashed");
    state.SetIterationTime(result.caseMs / 1000);
    quillory::bench::reportPaired(state, result,
                                  std::string("model download of 64 MiB on loopback") +
                                      (verified ? " with its SHA-256 checked" : "") + ", speed vs a plain transfer" +
                                      (verified ? " beside a hash of the same bytes" : "") + " >= 0.9",
                                  verified ? "plain transfer and hash" : "plain transfer", true);
    state.SetBytesProcessed(kSize);
    if (!verified) continue;
    // Each round's baseline is the plain transfer and the hash alone, one after the other, and
    // counts the slower of the two: what overlapping them perfectly would take. The round also
    // times the plain transfer beside the hash (the first floor), whose speed against the slower
    // of the two says how near this machine, at its present load, lets the least work come to it.
    std::vector<double> transfers, hashes, floorSpeeds;
    const auto slower = quillory::bench::pairedMeasures(
        15,
        [&] {
          const double transfer = plainTransfer();
          const double hash = hashAlone();
          const double together = plainTransfer(true);
          transfers.push_back(transfer);
          hashes.push_back(hash);
          floorSpeeds.push_back(std::max(transfer, hash) / together);
          return transfer < 0 || together < 0 ? -1.0 : std::max(transfer, hash);
        },
        [&] { return downloadOnce(url, session, true); });
    if (slower.rounds == 0) return state.SkipWithError("a plain transfer was cut short");
    const double mib = static_cast<double>(kSize) / (1 << 20);
    const double transferMs = quillory::bench::median(transfers), hashMs = quillory::bench::median(hashes);
    state.counters["hash_alone_ms"] = hashMs;
    std::printf("SHA-256 of 64 MiB alone on one core: %.1f ms (%.0f MiB/s); the plain transfer alone: %.1f ms "
                "(%.0f MiB/s)\n",
                hashMs, mib / hashMs * 1000, transferMs, mib / transferMs * 1000);
    std::printf("The plain transfer beside the hash, speed vs the slower of the two alone: %.2fx (median of %zu "
                "rounds: how near the least work, the two side by side, comes to the line below at this load)\n",
                quillory::bench::median(floorSpeeds), floorSpeeds.size());
    quillory::bench::reportPaired(state, slower,
                                  "model download of 64 MiB on loopback with its SHA-256 checked, speed vs the "
                                  "slower of a plain transfer and the hash alone >= 0.9",
                                  "slower of the two", true);
  }
}
BENCHMARK(BM_DownloadAgainstPlainTransfer)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Over TLS, trusting the mock hub's own certificate authority; checked against the hash the hub
// publishes in its resolve reply.
void BM_HubDownload(benchmark::State& state) {
  auto& f = Fixture::get();
  quillory::net::CurlSession session{std::nullopt, f.hub.certificateAuthority()};
  for (auto _ : state) downloadOnce(f.hub.baseUrl() + "/O/r/resolve/main/weights.bin", session, false);
  state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_HubDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
