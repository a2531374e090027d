// Downloads against the mock hub on 127.0.0.1, with waits in virtual time.
#include <gtest/gtest.h>
#include <openssl/sha.h>
#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <thread>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "speech/models/HFTreeLister.h"
#include "speech/models/ModelHub.h"
#include "speech/runtime/DownloadError.h"
#include "speech/runtime/Errors.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/mock-hub/MockHub.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
using quillory::testing::ScopedEnv;

// A file that can't be read yields the text "<missing>" instead of an exception, so a comparison
// with the expected bytes fails and shows why.
std::string readAll(const fs::path& path) {
  std::error_code ec;
  return quillory::files::readFile(path, ec).value_or("<missing>");
}

// The bytes run a, h, o, v, c and so on, and repeat only after 26, because 7 and 26 share no
// factor. A resume that joins the file at a wrong offset therefore shows up, unless it is off by a
// multiple of 26. Only lower-case letters occur, so the '!' and 'X' that other tests write in are
// sure to be damage.
std::string pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7) % 26);
  return bytes;
}

// This has to give the same ETag the mock hub serves: the first 32 characters of the hex digest,
// with the quotes as part of the value. Tests store it as a validator and expect it back in
// If-Range, so a change on one side alone breaks the resume tests.
std::string mockEtag(std::string_view bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  return "\"" + ModelHub::hexString(digest, sizeof digest).substr(0, 32) + "\"";
}

// Advances virtual time while a transfer runs, so the stall watchdog sees windows pass.
class TimeMachine {
 public:
  // The thread starts at once and holds the sleeper by reference, so the sleeper must outlive this
  // object. Each round adds `step` virtual seconds for about 20 ms of real time.
  TimeMachine(VirtualSleeper& sleeper, double step)
      : thread_([&sleeper, step](std::stop_token stop) {
          while (!stop.stop_requested()) {
            sleeper.advance(step);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
        }) {}

 private:
  // The jthread's destructor asks for a stop and joins, so leaving the scope ends the clock. The
  // loop sees the request after its current nap at the latest.
  std::jthread thread_;
};

class HubDownloadTest : public ::testing::Test {
 protected:
  // Both setters store plain pointers to fixture members in process-wide state, so TearDown has to
  // take them out again before the members are destroyed.
  void SetUp() override {
    ModelHub::setSleeper(&sleeper);
    ModelHub::setSession(&session);
  }
  // Null puts the built-in sleeper and session back. Offline mode is reset too, because a test
  // that switches it on would otherwise make the downloads of later tests fail.
  void TearDown() override {
    ModelHub::setSession(nullptr);
    ModelHub::setSleeper(nullptr);
    ModelHub::setOfflineMode(false);
  }

  std::vector<std::string> requestPaths() {
    std::vector<std::string> paths;
    for (const auto& r : hub.requests()) paths.push_back(r["path"].get<std::string>());
    return paths;
  }
  // The requests that were answered with bytes: on the CDN or the relative resolve-cache address
  // the hub redirects to.
  nlohmann::json served() {
    auto out = nlohmann::json::array();
    for (const auto& r : hub.requests()) {
      // A request to the hub that is answered with a redirect matches neither condition, so a
      // redirected download counts once here, at the address that sent the bytes.
      if (r["server"] == "cdn" || r["path"].get<std::string>().find("/resolve-cache/") != std::string::npos) {
        out.push_back(r);
      }
    }
    return out;
  }
  // Counts how often a file was asked for at the hub, whatever the answer was. The closing slash
  // in "/resolve/" keeps the "/resolve-cache/" addresses out, so a followed redirect isn't counted
  // twice.
  size_t resolveCount() {
    size_t n = 0;
    for (const auto& p : requestPaths()) n += p.find("/resolve/") != std::string::npos;
    return n;
  }
  std::vector<std::string> warnings() {
    std::vector<std::string> out;
    for (const auto& r : capture.sink().records()) {
      if (r.level == quillory::LogLevel::Warning) out.push_back(r.message);
    }
    return out;
  }
  // This looks for a part of a message in everything captured since the test began, so a match may
  // stem from an earlier step of the same test.
  bool logged(std::string_view text) {
    for (const auto& m : capture.sink().messages()) {
      if (m.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // Proxy settings of the machine running the tests must not come between the session and the mock
  // on the loopback address.
  ScopedEnv https{"https_proxy", std::nullopt};
  ScopedEnv http{"http_proxy", std::nullopt};
  // A fixed token makes the expected Authorization header known and keeps the tests independent of
  // a token set on the machine.
  ScopedEnv token{"HF_TOKEN", "secret-token"};
  quillory::testing::MockHub hub;
  // Members are built in the order they are declared: the hub has to exist before its address can
  // be put into the environment, and before the session below can take its certificate authority.
  ScopedEnv registry{"REGISTRY_URL", hub.baseUrl()};
  VirtualSleeper sleeper;
  quillory::files::PrivateTempDir cache{"hub-download-test"};
  quillory::ScopedLogCapture capture;
  // There is no proxy, and the mock's own certificate authority is passed in so that its https
  // addresses can be verified. As the last member it is destroyed first, while the hub still runs.
  CurlSession session{std::nullopt, hub.certificateAuthority()};
};

// Half the file and a matching validator are on disk, so the transfer should ask for the second
// half only and make the request conditional on the validator.
TEST_F(HubDownloadTest, ResumesWithRangeAndValidator) {
  const auto body = pattern(1000);
  hub.addFile("O/r", "big.bin", body);
  const auto partial = cache.path() / "big.bin.partial";
  const auto validator = cache.path() / "big.bin.partial.etag";
  quillory::files::writeAtomically(partial, body.substr(0, 500));
  // The stored validator ends in a newline, yet the If-Range header is expected without one, so
  // reading it back has to strip the line end.
  quillory::files::writeAtomically(validator, mockEtag(body) + "\n");
  HttpRequest request;
  request.url = hub.baseUrl() + "/O/r/resolve/main/big.bin";
  ModelHub::authorize(request);
  std::vector<std::int64_t> progress;
  // The 1 after the file description is the attempt number, which the log line checked below
  // repeats. The token was attached by authorize beforehand, since the request is built by the
  // caller.
  const auto result = ModelHub::downloadWithResume(request, partial, validator, RemoteFile{"big.bin", 1000, std::nullopt}, 1,
                                                   DownloadConfig::defaults(), &session,
                                                   [&](std::int64_t w, std::int64_t) { progress.push_back(w); });
  EXPECT_EQ(readAll(result), body);
  // The validator only describes an unfinished part, so it has to be gone once the file is
  // complete.
  EXPECT_FALSE(fs::exists(validator));
  const auto requests = served();  // a large file comes from the CDN the hub redirects to
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["server"], "cdn");
  EXPECT_EQ(requests[0]["headers"]["range"], "bytes=500-");
  EXPECT_EQ(requests[0]["headers"]["if-range"], mockEtag(body));
  EXPECT_FALSE(requests[0]["headers"].contains("authorization"));  // the token never leaves the hub's origin
  EXPECT_EQ(hub.requests()[0]["headers"]["authorization"], "Bearer secret-token");  // the hub itself gets it
  ASSERT_FALSE(progress.empty());
  // Progress counts the bytes of the whole file: the last report is 1000, although only 500 bytes
  // were transferred.
  EXPECT_EQ(progress.back(), 1000);
  EXPECT_TRUE(logged("Resuming big.bin from byte 500 (attempt 1)"));

  // A validator the server no longer knows: the whole file comes again and replaces the part,
  // also one longer than the file now is (its size not listed).
  for (const auto& [kept, listedSize] : {std::pair{500, 1000}, std::pair{1500, -1}}) {
    // The letter z repeated can't pass for the pattern, so any kept byte that survives breaks the
    // comparison. With 1500 bytes kept, the listed size of -1 stands for unknown, and the length
    // alone can't show that the part is too long.
    quillory::files::writeAtomically(partial, std::string(static_cast<size_t>(kept), 'z'));
    quillory::files::writeAtomically(validator, "\"stale\"");
    EXPECT_EQ(readAll(ModelHub::downloadWithResume(request, partial, validator, RemoteFile{"big.bin", listedSize, std::nullopt},
                                                   1, DownloadConfig::defaults(), &session, {})),
              body)
        << kept;
  }

  // A complete partial file that checks out needs no request at all.
  quillory::files::writeAtomically(validator, "\"any\"");
  // The log is emptied first, so that finding it empty afterwards speaks of the next call alone.
  hub.control({{"clear_requests", true}});
  // The loop above left all 1000 bytes in place, which equals the listed size. The validator just
  // written matches nothing on the hub, and that must not matter here.
  ModelHub::downloadWithResume(request, partial, validator, RemoteFile{"big.bin", 1000, std::nullopt}, 1, DownloadConfig::defaults(), &session, {});
  EXPECT_TRUE(hub.requests().empty());
}

// The files outside the cache hold a valid first half and its matching validator. Following a link
// would thus lead to a perfectly good resume, and the missing Range header is what proves that the
// link was not used.
TEST_F(HubDownloadTest, LinksInThePartialsPlaceAreNeverFollowed) {
  const auto body = pattern(1000);
  hub.addFile("O/r", "big.bin", body);
  quillory::files::PrivateTempDir elsewhere{"hub-download-outside"};
  const auto outsideData = elsewhere.path() / "victim";
  const auto outsideEtag = elsewhere.path() / "etag";
  quillory::files::writeAtomically(outsideData, body.substr(0, 500));
  quillory::files::writeAtomically(outsideEtag, mockEtag(body));
  const auto partial = cache.path() / "big.bin.partial";
  const auto validator = cache.path() / "big.bin.partial.etag";
  HttpRequest request;
  request.url = hub.baseUrl() + "/O/r/resolve/main/big.bin";

  // A partial file that is a link out of the cache, a validator that is one, and both: the
  // links go, the file outside stays as it was, and the whole file comes again.
  for (const auto& [linkPartial, linkValidator] : {std::pair{true, false}, {false, true}, {true, true}}) {
    hub.control({{"clear_requests", true}});
    // Removing a link deletes the link and not its target. In the first round there is nothing to
    // remove, which is no error.
    fs::remove(partial);
    fs::remove(validator);
    if (linkPartial) fs::create_symlink(outsideData, partial);
    else quillory::files::writeAtomically(partial, body.substr(0, 500));
    if (linkValidator) fs::create_symlink(outsideEtag, validator);
    else quillory::files::writeAtomically(validator, mockEtag(body));
    const auto result = ModelHub::downloadWithResume(request, partial, validator, RemoteFile{"big.bin", 1000, std::nullopt}, 1,
                                                     DownloadConfig::defaults(), &session, {});
    // The result itself must be a regular file. Had the bytes been written through the link, the
    // content check alone would still pass.
    EXPECT_FALSE(fs::is_symlink(result)) << linkPartial << linkValidator;
    EXPECT_EQ(readAll(result), body);
    EXPECT_EQ(readAll(outsideData), body.substr(0, 500));
    EXPECT_EQ(readAll(outsideEtag), mockEtag(body));
    const auto requests = served();
    ASSERT_EQ(requests.size(), 1u);
    // This holds also when only the validator was a link: the genuine first half is then given up,
    // because nothing trustworthy says which version it belongs to.
    EXPECT_FALSE(requests[0]["headers"].contains("range"));
  }
}

// The whole file is on disk but its size is unknown, so the first attempt asks for bytes from 1000
// on, while the last one is 999. The server can't satisfy that range, and the second attempt must
// start without one.
TEST_F(HubDownloadTest, RejectedRangeStartsOverOnTheNextAttempt) {
  const auto body = pattern(1000);
  hub.addFile("O/r", "big.bin", body);
  const auto partial = cache.path() / "big.bin.partial";
  const auto validator = cache.path() / "big.bin.partial.etag";
  quillory::files::writeAtomically(partial, body);
  quillory::files::writeAtomically(validator, mockEtag(body));
  HttpRequest request;
  request.url = hub.baseUrl() + "/O/r/resolve/main/big.bin";
  // The retry wrapper is needed here because one call to downloadWithResume makes one attempt. The
  // failure of the first has to count as transient, or the wrapper would pass it on instead of
  // calling again.
  const auto result = ModelHub::withDownloadRetry<fs::path>(
      "big.bin", 4, 1.0, ModelHub::logger(),
      [&](int n) {
        return ModelHub::downloadWithResume(request, partial, validator, RemoteFile{"big.bin", -1, std::nullopt}, n, DownloadConfig::defaults(),
                                            &session, {});
      });
  EXPECT_EQ(readAll(result), body);
  const auto requests = served();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["headers"]["range"], "bytes=1000-");
  EXPECT_FALSE(requests[1]["headers"].contains("range"));
  // One failure means one wait, the base of 1.0 s times 2 to the power 0.
  EXPECT_EQ(sleeper.sleeps(), std::vector<double>{1.0});
}

TEST_F(HubDownloadTest, StatusesRetriesAndBackOff) {
  hub.addFile("O/r", "small.json", "{\"a\":1}");
  const auto url = hub.baseUrl() + "/O/r/resolve/main/small.json";
  struct Case {
    const char* name;
    nlohmann::json rule;
    // An empty value means that the fetch has to succeed in the end.
    std::optional<DownloadError::Kind> error;
    size_t requests;
    // The exact waits in virtual seconds. With a base of 1, four failed attempts wait 1, 2 and 4,
    // and nothing follows the last one. A wait the server asks for replaces the back-off when it
    // is at least as long: 10 wins over 1, and a bucket that resets in 55 gives 56, as a second is
    // added.
    std::vector<double> sleeps;
  } cases[] = {
      {"404 fails at once", {{"match", "small"}, {"status", 404}}, DownloadError::Kind::downloadFailed, 1, {}},
      {"500 four times", {{"match", "small"}, {"status", 500}}, DownloadError::Kind::downloadFailed, 4, {1, 2, 4}},
      {"429 honours Retry-After",
       {{"match", "small"}, {"status", 429}, {"times", 1}, {"headers", {{"Retry-After", "10"}}}},
       std::nullopt, 2, {10}},
      {"a long Retry-After is waited out",
       {{"match", "small"}, {"status", 503}, {"times", 1}, {"headers", {{"Retry-After", "100"}}}},
       std::nullopt, 2, {100}},
      {"a wait beyond the bound fails at once",
       {{"match", "small"}, {"status", 429}, {"headers", {{"Retry-After", "900"}}}},
       DownloadError::Kind::rateLimited, 1, {}},
      {"429 honours the reset of an exhausted RateLimit bucket",
       {{"match", "small"},
        {"status", 429},
        {"times", 1},
        {"headers", {{"RateLimit", "\"api\";r=0;t=55"}, {"RateLimit-Policy", "\"fixed window\";\"api\";q=500;w=300"}}}},
       std::nullopt, 2, {56}},
      {"HTML page is an invalid artifact",
       {{"match", "small"}, {"status", 200}, {"times", 1}, {"body", "<!DOCTYPE html><p>oops</p>"}, {"content_type", "text/plain"}},
       std::nullopt, 2, {1}},
      {"HTML content type", {{"match", "small"}, {"status", 200}, {"content_type", "text/html; charset=utf-8"}, {"body", "x"}},
       DownloadError::Kind::invalidArtifact, 4, {1, 2, 4}},
  };
  for (const auto& c : cases) {
    VirtualSleeper local;
    // Each case gets a sleeper of its own, so the recorded waits start out empty.
    ModelHub::setSleeper(&local);
    // The new rule replaces those of the case before, and the cleared log makes the count below
    // that of this case alone.
    hub.control({{"rules", nlohmann::json::array({c.rule})}, {"clear_requests", true}});
    std::optional<DownloadError::Kind> error;
    try {
      // A fetch that throws skips this comparison and is judged by its error kind below. One that
      // returns leaves `error` empty.
      EXPECT_EQ(ModelHub::fetchFile(url, "small.json", 4, 1.0), "{\"a\":1}") << c.name;
    } catch (const DownloadError& e) {
      error = e.kind();
    }
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_EQ(resolveCount(), c.requests) << c.name;
    EXPECT_EQ(local.sleeps(), c.sleeps) << c.name;
  }
  // The sleeper of the last case is gone with its scope, so the fixture's has to be installed
  // again before anything else asks for one.
  ModelHub::setSleeper(&sleeper);
  EXPECT_TRUE(logged("Retrying in 10.0s (server Retry-After)."));

  hub.control({{"rules", nlohmann::json::array({{{"match", "small"}, {"status", 500}}})}, {"clear_requests", true}});
  // With a single attempt allowed, the first failure is final, even for a status that would
  // otherwise be tried again.
  EXPECT_THROW(ModelHub::fetchFile(url, "small.json", 1, 1.0), DownloadError);
  EXPECT_EQ(resolveCount(), 1u);
  // Unlike fetchFile, this call returns an error status to the caller and doesn't throw.
  const auto [body, response] = ModelHub::fetchWithAuth(url);
  EXPECT_EQ(response.status, 500);
}

TEST_F(HubDownloadTest, StalledAndCutTransfersResume) {
  const auto body = pattern(5000);
  hub.addFile("O/r", "w.bin", body);
  // Runs one download under a single fault rule and returns what ended up on disk. The rules used
  // below carry a count of one, so the second transfer runs undisturbed and can finish the file.
  const auto fetch = [&](const nlohmann::json& rule) {
    hub.control({{"rules", nlohmann::json::array({rule})}, {"clear_requests", true}});
    RemoteFile file{"w.bin", 5000, std::nullopt};
    ConcurrentProgress progress(ProgressReporter{}, 5000, 1);
    DownloadConfig config;
    // A transfer counts as stalled when fewer than 1000 bytes arrive within a window of 120
    // virtual seconds.
    config.minStallBytes = 1000;
    config.stallWindow = 120;
    TimeMachine clock(sleeper, 2);  // a 120 s window passes in about 1.2 s of real time
    // A new folder for each call, or the second call would find the file finished by the first and
    // transfer nothing.
    static int run = 0;
    const auto folder = cache.path() / ("run" + std::to_string(++run));
    ModelHub::VerifiedFiles verified(folder);
    ModelHub::downloadRemoteFile(file, 0, Repo::vad, folder, "x", 1, "main", config, &session, progress, verified);
    return readAll(folder / "w.bin");
  };
  // The remote path of the repository is taken from the catalogue: serve it there.
  hub.addFile("Tarnvale/silero-vad-coreml", "w.bin", body);

  // The mock goes quiet after 100 bytes. That is below the 1000 a window asks for, so the watchdog
  // cancels the transfer and the next one goes on at byte 100.
  EXPECT_EQ(fetch({{"match", "w.bin"}, {"times", 1}, {"stall_after", 100}, {"stall_seconds", 10}}), body);
  auto paths = served();
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[1]["headers"]["range"], "bytes=100-");
  EXPECT_TRUE(logged("Download of w.bin stalled (<1000 bytes in 120s); cancelling for retry."));

  // Here the connection ends early, with 300 of 5000 bytes sent. No window has to pass, but the
  // part must be kept just the same.
  EXPECT_EQ(fetch({{"match", "w.bin"}, {"times", 1}, {"truncate_after", 300}}), body);
  paths = served();
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[1]["headers"]["range"], "bytes=300-");
}

// A small repository with compiled models, served in pages of two entries.
void addParakeetV2(const quillory::testing::MockHub& hub) {
  const std::string repo = "Tarnvale/parakeet-tdt-0.6b-v2-coreml";
  const std::string model("\x08\x07", 2);
  for (const char* name : {"Preprocessor", "Encoder", "Decoder", "JointDecision"}) {
    hub.addFile(repo, std::string(name) + ".mlmodelc/model.onnx", model);
  }
  hub.addFile(repo, "Encoder.mlmodelc/weights/w.bin", pattern(3000));
  hub.addFile(repo, "parakeet_vocab.json", "{\"0\":\"a\"}");
  hub.addFile(repo, "config.json", "{}");
  // The hub now holds eight files, of which a download should take seven: four models, the
  // weights, the vocabulary and the configuration. The count of seven in the tests below rests on
  // this.
  hub.addFile(repo, "notes.md", "not taken");
  // Small pages make every test that uses this repository follow the links from one listing page
  // to the next.
  hub.control({{"page_size", 2}});
}

TEST_F(HubDownloadTest, RepositoryDownloadFetchesWhatIsMissing) {
  addParakeetV2(hub);
  std::vector<DownloadProgress> progress;
  ModelHub::download(Repo::parakeetV2, cache.path(), std::nullopt, {}, DownloadConfig::defaults(),
                     [&](const DownloadProgress& p) { progress.push_back(p); });
  const auto folder = cache.path() / "parakeet-tdt-0.6b-v2";
  EXPECT_EQ(readAll(folder / "Encoder.mlmodelc/weights/w.bin"), pattern(3000));
  EXPECT_TRUE(fs::exists(folder / "config.json"));
  EXPECT_TRUE(fs::exists(folder / "parakeet_vocab.json"));
  EXPECT_FALSE(fs::exists(folder / "notes.md"));
  // This download leaves no revision marker behind, in contrast to that of the pinned repository
  // tested further down.
  EXPECT_FALSE(fs::exists(folder / ".sonwick-revision"));
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), (DownloadProgress{0, DownloadPhase::listing()}));
  // Downloading fills only the first half of the scale here, so 0.5 is the last value even with
  // all 7 files done. A folder download, by contrast, runs up to 1.0.
  EXPECT_EQ(progress.back(), (DownloadProgress{0.5, DownloadPhase::downloading(7, 7)}));
  for (const auto& p : progress) EXPECT_LE(p.fractionCompleted, 0.5);
  EXPECT_EQ(resolveCount(), 7u);

  // Everything present: only the listing is asked for.
  hub.control({{"clear_requests", true}});
  progress.clear();
  ModelHub::download(Repo::parakeetV2, cache.path(), std::nullopt, {}, DownloadConfig::defaults(),
                     [&](const DownloadProgress& p) { progress.push_back(p); });
  EXPECT_EQ(resolveCount(), 0u);
  // The one report left is that of the listing phase.
  EXPECT_EQ(progress.size(), 1u);

  // A local file shorter than published is fetched again.
  quillory::files::writeAtomically(folder / "Encoder.mlmodelc/weights/w.bin", "short");
  // The earlier run has already recorded the folder as checked. The size is still compared on a
  // later run, so a short file is noticed without hashing it.
  ModelHub::download(Repo::parakeetV2, cache.path());
  EXPECT_EQ(readAll(folder / "Encoder.mlmodelc/weights/w.bin"), pattern(3000));
  EXPECT_TRUE(logged("Re-downloading Encoder.mlmodelc/weights/w.bin: 5 bytes on disk, 3000 published"));

  // A required name the hub does not hold.
  try {
    ModelHub::download(Repo::parakeetV2, cache.path(), std::nullopt, {"Missing.mlmodelc"});
    // Reached only if the download returned although a required name is absent.
    FAIL();
  } catch (const DownloadError& e) {
    EXPECT_EQ(e.kind(), DownloadError::Kind::modelNotFound);
    EXPECT_EQ(e.path(), "Missing.mlmodelc");
  }

  ModelHub::setOfflineMode(true);
  // All files are on disk by now, yet offline mode must still refuse the call, and must do so
  // before a request goes out. The cleared log shows the latter.
  hub.control({{"clear_requests", true}});
  EXPECT_THROW(ModelHub::download(Repo::parakeetV2, cache.path()), DownloadError);
  EXPECT_TRUE(hub.requests().empty());
}

// The whole digest in hex, as a listing publishes it, where mockEtag keeps only the first 32
// characters.
std::string sha256(std::string_view bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  return ModelHub::hexString(digest, sizeof digest);
}

// A file on the hub larger than the ring a hashed download writes and hashes it through (8 MiB),
// so that it goes round the ring more than once; listed with its SHA-256 and without.
struct RingSizedFile {
  // A signed type, so that the case tables can derive offsets such as size - 1 from it and compare
  // them with -1.
  int size;
  std::string body;
  fs::path partial, validator;
  HttpRequest request;
  // Both carry the same name and size and differ only in the published hash, so a difference in
  // behaviour between them comes from the hash.
  RemoteFile listed, unlisted;
};

RingSizedFile addRingSizedFile(const quillory::testing::MockHub& hub, const fs::path& folder) {
  // This makes 8,913,019 bytes. The ring holds 8,388,608, so the last 524,411 bytes fall into its
  // second round. The extra 123 keep the end of the file off a round block size.
  constexpr int size = (17 << 19) + 123;
  auto body = pattern(size);
  hub.addFile("O/r", "big.bin", body);
  HttpRequest request;
  request.url = hub.baseUrl() + "/O/r/resolve/main/big.bin";
  RemoteFile listed{"big.bin", size, RemoteFile::ContentID{RemoteFile::ContentID::Kind::lfsSHA256, sha256(body)}};
  return {size,    std::move(body), folder / "big.bin.partial", folder / "big.bin.partial.etag",
          request, listed,          RemoteFile{"big.bin", size, std::nullopt}};
}

// A CDN that flips one byte: the file is hashed as it is written (the listing's SHA-256, or the
// resolve reply's X-Linked-Etag when there is no listing), fetched once more, then refused with
// its name; a resumed file is hashed whole, the part kept from before included.
TEST_F(HubDownloadTest, DownloadsAreCheckedAgainstThePublishedHash) {
  const auto [size, body, partial, validator, request, listed, unlisted] = addRingSizedFile(hub, cache.path());
  const struct {
    const char* name;
    RemoteFile file;
    // When absent, the download starts from nothing.
    std::optional<std::string> keptPart;  // a partial file to resume
    // The offset of the byte to flip. A negative value means that no rule is set and the hub sends
    // the file as it is.
    int flipAt;
    // How many transfers are damaged. With -1 every one is, so the second try fails as well.
    int times;
    // One transfer when the hash fits and two when it doesn't at first. There is never a third.
    size_t transfers;
    bool fails;
  } cases[] = {
      {"one bad transfer is fetched again", listed, std::nullopt, 100, 1, 2, false},
      {"the first byte", listed, std::nullopt, 0, 1, 2, false},
      {"the last byte", listed, std::nullopt, size - 1, 1, 2, false},
      {"a byte in the ring's second round", listed, std::nullopt, (8 << 20) + 5, 1, 2, false},
      {"twice bad fails", listed, std::nullopt, 100, -1, 2, true},
      {"the reply's hash without a listing", unlisted, std::nullopt, size / 2, -1, 2, true},
      {"a bad byte after the resume point", listed, body.substr(0, 1000), 1000, 1, 2, false},
      {"a bad byte in the part kept from before", listed, std::string("X") + body.substr(1, 999), -1, 0, 2, false},
      {"a good resume", listed, body.substr(0, 1000), -1, 0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(partial);
    fs::remove(validator);
    if (c.keptPart) {
      quillory::files::writeAtomically(partial, *c.keptPart);
      // The validator fits the file on the hub even when the kept part is damaged. The server will
      // therefore agree to the resume, and only the hash over the whole file can reveal the bad
      // byte.
      quillory::files::writeAtomically(validator, mockEtag(body));
    }
    auto rules = nlohmann::json::array();
    if (c.flipAt >= 0) rules.push_back({{"match", "big.bin"}, {"flip_byte", c.flipAt}, {"times", c.times}});
    hub.control({{"rules", rules}, {"clear_requests", true}});
    std::optional<DownloadError> error;
    try {
      EXPECT_EQ(readAll(ModelHub::downloadVerified(request, c.file, partial, DownloadConfig::defaults(), &session, {}, {})),
                body);
    } catch (const DownloadError& e) {
      error = e;
    }
    EXPECT_EQ(served().size(), c.transfers);
    ASSERT_EQ(error.has_value(), c.fails);
    if (error) {
      EXPECT_EQ(error->kind(), DownloadError::Kind::contentMismatch);
      EXPECT_NE(std::string(error->what()).find("big.bin"), std::string::npos) << error->what();
      // A refused file must not stay behind as a part, or a later run would resume from bytes
      // known to be wrong.
      EXPECT_FALSE(fs::exists(partial));
    }
  }
}

// A write that fails (here: past the file size the process may write) ends the download with
// that error, with or without the hash, half way or in the last bytes, and leaves every byte
// written before it in the partial file, so the next attempt resumes after them.
TEST_F(HubDownloadTest, AFailedWriteEndsTheDownloadAndKeepsWhatCameBefore) {
  const auto [size, body, partial, validator, request, listed, unlisted] = addRingSizedFile(hub, cache.path());
  const struct {
    const char* name;
    RemoteFile file;
    // The two limits are 1,049,576 bytes, well inside the file, and 8,912,019, just 1000 bytes
    // short of its end.
    int limit;  // the bytes the process may write
  } cases[] = {
      {"hashed, half way", listed, (1 << 20) + 1000},
      {"hashed, in the last block", listed, size - 1000},
      {"not hashed, half way", unlisted, (1 << 20) + 1000},
      {"not hashed, in the last write", unlisted, size - 1000},
  };
  // By default this signal ends the process when a write crosses the limit. Once it is ignored,
  // the write fails with EFBIG instead, which is the error under test.
  const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before ended with a complete file in this place, which would leave nothing to
    // write.
    ModelHub::discardPartial(partial);
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit capped = before;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again without privileges.
    capped.rlim_cur = static_cast<rlim_t>(c.limit);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &capped), 0);
    std::error_code error;
    try {
      ModelHub::downloadWithResume(request, partial, validator, c.file, 1, DownloadConfig::defaults(), &session, {});
    } catch (const std::system_error& e) {
      error = e.code();
    }
    // The limit applies to every file the process writes, so it is lifted before the checks and
    // before the second attempt.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    EXPECT_EQ(error, std::error_code(EFBIG, std::generic_category()));
    // The write that crosses the limit still stores the bytes that fit, so the part ends exactly
    // at the limit and not at the end of an earlier block.
    EXPECT_EQ(readAll(partial), body.substr(0, c.limit));
    hub.control({{"clear_requests", true}});
    EXPECT_EQ(readAll(ModelHub::downloadWithResume(request, partial, validator, c.file, 2, DownloadConfig::defaults(),
                                                   &session, {})),
              body);
    ASSERT_EQ(served().size(), 1u);
    EXPECT_EQ(served()[0]["headers"]["range"], "bytes=" + std::to_string(c.limit) + "-");
  }
  std::signal(SIGXFSZ, ignored);
}

// A cache that predates hashing is checked once: a file whose bytes went bad is fetched again,
// and the record spares the next run the hashing.
TEST_F(HubDownloadTest, CachedFilesAreCheckedOnceAgainstThePublishedHash) {
  addParakeetV2(hub);
  const auto folder = cache.path() / "parakeet-tdt-0.6b-v2";
  const auto weights = folder / "Encoder.mlmodelc/weights/w.bin";
  ModelHub::download(Repo::parakeetV2, cache.path());
  ASSERT_TRUE(ModelHub::VerifiedFiles::recorded(folder));

  // Without the record the folder looks like one filled before files were hashed.
  fs::remove(folder / std::string(ModelHub::verifiedRecordName));
  std::string damaged = pattern(3000);
  // The length stays 3000, so a comparison of sizes finds nothing and only the hash can tell.
  damaged[10] = '!';
  quillory::files::writeAtomically(weights, damaged);
  hub.control({{"clear_requests", true}});
  ModelHub::download(Repo::parakeetV2, cache.path());
  EXPECT_EQ(readAll(weights), pattern(3000));
  // Just the damaged file is fetched. The other six pass their check and stay.
  EXPECT_EQ(resolveCount(), 1u);
  EXPECT_TRUE(logged("Re-downloading Encoder.mlmodelc/weights/w.bin: its content does not match"));

  // Checked and recorded: a change on disk now goes unseen, as no file is hashed twice.
  quillory::files::writeAtomically(weights, damaged);
  hub.control({{"clear_requests", true}});
  ModelHub::download(Repo::parakeetV2, cache.path());
  EXPECT_EQ(resolveCount(), 0u);
}

TEST_F(HubDownloadTest, ADownloadKeepsToTheCommitTheHubReportsAndWaitsOutItsRateLimit) {
  addParakeetV2(hub);
  const std::string repo = "Tarnvale/parakeet-tdt-0.6b-v2-coreml";
  const std::string commit = "1111111111111111111111111111111111111111";
  // The rule refuses the first listing request with an exhausted bucket, so the download has to
  // wait before it knows the commit.
  hub.control({{"commit", {{repo, commit}}},
               {"rules", nlohmann::json::array({{{"match", "/api/models/"},
                                                 {"status", 429},
                                                 {"times", 1},
                                                 {"headers", {{"RateLimit", "\"api\";r=0;t=55"}}}}})}});
  std::vector<DownloadProgress> progress;
  ModelHub::download(Repo::parakeetV2, cache.path(), std::nullopt, {}, DownloadConfig::defaults(),
                     [&](const DownloadProgress& p) { progress.push_back(p); });
  // The bucket resets in 55 s and a second is added. The wait is virtual, so the test doesn't
  // really spend it.
  EXPECT_EQ(sleeper.sleeps(), std::vector<double>{56.0});
  ASSERT_GE(progress.size(), 2u);
  // The first report announces the listing. The wait comes right after it, so a caller can show
  // why nothing moves.
  EXPECT_EQ(progress[1], (DownloadProgress{0, DownloadPhase::waiting(56)}));

  // The first listing is asked at the branch (its next pages are the hub's own links); every
  // later listing and every file at the commit it named.
  std::vector<std::string> listings, files;
  for (const auto& path : requestPaths()) {
    // Addresses with a cursor are further pages of a listing already begun. They are left out
    // because the hub chose them and not the code under test.
    if (path.find("/api/models/") != std::string::npos && path.find("cursor=") == std::string::npos) {
      listings.push_back(path);
    }
    if (path.find("/resolve/") != std::string::npos) files.push_back(path);
  }
  ASSERT_GE(listings.size(), 3u);
  EXPECT_EQ(listings[0], "/api/models/" + repo + "/tree/main");  // refused with 429, then asked again
  EXPECT_EQ(listings[1], "/api/models/" + repo + "/tree/main");
  for (size_t i = 2; i < listings.size(); ++i) {
    EXPECT_NE(listings[i].find("/tree/" + commit + "/"), std::string::npos) << listings[i];
  }
  EXPECT_EQ(files.size(), 7u);
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
  for (const auto& f : files) EXPECT_EQ(f.rfind("/" + repo + "/resolve/" + commit + "/", 0), 0u) << f;
  EXPECT_EQ(readAll(cache.path() / "parakeet-tdt-0.6b-v2/Encoder.mlmodelc/weights/w.bin"), pattern(3000));
}

TEST_F(HubDownloadTest, PinnedRevisionReconcilesAnUnmarkedFolder) {
  // The diarizer repository is pinned to a commit; the mock serves any revision.
  const std::string repo = "Tarnvale/speaker-diarization-coreml";
  const std::string model("\x08\x07", 2);
  hub.addFile(repo, "pyannote_segmentation.mlmodelc/model.onnx", model);
  hub.addFile(repo, "wespeaker_v2.mlmodelc/model.onnx", model);
  const auto folder = cache.path() / "speaker-diarization";
  // Three states side by side: a file that matches the hub, one with other content, and one the
  // hub doesn't have. There is no marker, so the folder's revision is unknown and each file has to
  // be judged by itself.
  quillory::files::writeAtomically(folder / "pyannote_segmentation.mlmodelc/model.onnx", model);
  quillory::files::writeAtomically(folder / "wespeaker_v2.mlmodelc/model.onnx", "stale");
  quillory::files::writeAtomically(folder / "leftover.txt", "x");
  ModelHub::download(Repo::diarizer, cache.path());
  EXPECT_EQ(readAll(folder / ".sonwick-revision"), "df2625ac79a7ac6b65ad868fee6d80f320da4232\n");
  EXPECT_EQ(readAll(folder / "wespeaker_v2.mlmodelc/model.onnx"), model);
  // Reconciling also removes what the pinned revision doesn't contain.
  EXPECT_FALSE(fs::exists(folder / "leftover.txt"));
  EXPECT_EQ(resolveCount(), 1u);  // only the file that failed verification
}

TEST_F(HubDownloadTest, FolderDownloadRunsAWindowOfFiles) {
  const std::string repo = "Tarnvale/nemotron-speech-streaming-en-0.6b-coreml";
  // The sizes run from 100 to 105, so files mixed up by parallel transfers would differ in length
  // too.
  for (int i = 0; i < 6; ++i) hub.addFile(repo, "voices/v" + std::to_string(i) + ".bin", pattern(100 + i));
  hub.addFile(repo, "voices/skip/me.bin", "x");
  hub.addFile(repo, "voices/empty.bin", "");
  // A window of 0 must still complete the download and not wait forever for a free place.
  for (int window : {0, 4}) {
    const auto to = cache.path() / ("w" + std::to_string(window));
    DownloadConfig config;
    config.maxConcurrentFiles = window;
    std::vector<DownloadProgress> progress;
    // With several files in flight, reports may come from different threads, so the vector needs a
    // lock.
    std::mutex mutex;
    ModelHub::downloadSubdirectory(
        Repo::nemotronStreaming560, "voices", to, config,
        [&](const DownloadProgress& p) {
          std::lock_guard lock(mutex);
          progress.push_back(p);
        },
        [](std::string_view path) { return path == "voices/skip"; });
    for (int i = 0; i < 6; ++i) EXPECT_EQ(readAll(to / "voices" / ("v" + std::to_string(i) + ".bin")), pattern(100 + i));
    EXPECT_TRUE(fs::exists(to / "voices/empty.bin"));
    // The filter is asked about the folder's own path, and refusing that leaves out everything
    // below it.
    EXPECT_FALSE(fs::exists(to / "voices/skip"));
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back().fractionCompleted, 1.0);
    // Six voices and the empty file make seven. The file in the skipped folder isn't part of the
    // total.
    EXPECT_EQ(progress.back().phase, DownloadPhase::downloading(7, 7));
  }
  EXPECT_TRUE(logged("Downloaded 5/7 voices files"));
}

TEST_F(HubDownloadTest, ListingPagesThroughTheHub) {
  for (int i = 0; i < 5; ++i) hub.addFile("O/r", "f" + std::to_string(i) + ".json", "{}");
  hub.control({{"page_size", 2}});
  const auto files = HFTreeLister::listTree("O/r", "main", "", [](std::string_view, bool) { return true; },
                                            HFTreeLister::sharedFetch());
  EXPECT_EQ(files.size(), 5u);
  // Five entries in pages of two make pages of 2, 2 and 1.
  EXPECT_EQ(hub.requests().size(), 3u);
  // The hub now gives a page as its own successor. The listing must notice the repeated address
  // and end with the two entries it has, where it would otherwise loop without end.
  hub.control({{"rules", nlohmann::json::array({{{"match", "/api/models/"}, {"repeat_link", true}}})}});
  EXPECT_EQ(HFTreeLister::listTree("O/r", "main", "", [](std::string_view, bool) { return true; },
                                   HFTreeLister::sharedFetch())
                .size(),
            2u);
  EXPECT_TRUE(logged("stopping after 1 page(s)."));
}

}  // namespace
}  // namespace sonwick
