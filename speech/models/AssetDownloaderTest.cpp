/*
 * Runs ensure and a CurlSession against a MockHub that serves files and records the requests it
 * gets. One test takes a file through data mode, the skip path and file mode in turn, each step
 * relying on the file left by the one before. Another checks that a 404 creates no file. The last
 * uses the session directly to follow redirects and compares the recorded headers of each hop.
 */
#include "speech/models/AssetDownloader.h"

#include <gtest/gtest.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "speech/runtime/Errors.h"
#include "tests/support/mock-hub/MockHub.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;

// Gives a marker instead of failing, so a comparison against expected text also reports an absent
// file.
std::string readOrMissing(const fs::path& path) {
  std::error_code ec;
  return quillory::files::readFile(path, ec).value_or("<missing>");
}

// The hub is declared before the session because the session is built with the hub's certificate
// authority; members are built in declaration order. GoogleTest makes a new fixture for each test,
// so files and recorded requests are not shared between them.
class AssetDownloaderTest : public ::testing::Test {
 protected:
  quillory::testing::MockHub hub;
  quillory::files::PrivateTempDir folder{"asset-test"};
  CurlSession session{std::nullopt, hub.certificateAuthority()};
  AppLogger logger{"KokoroAneResourceDownloader"};
  quillory::ScopedLogCapture capture;
};

TEST_F(AssetDownloaderTest, DataAndFileModes) {
  hub.addFile("O/r", "lexicon.json", "{\"a\":1}");
  const auto url = hub.baseUrl() + "/O/r/resolve/main/lexicon.json";
  AssetDownloader::Descriptor data{"lexicon", url, folder.path() / "cache/lexicon.json", true,
                                   AssetDownloader::TransferMode::data(AssetDownloader::defaultDataWriter())};
  // The test does not create the "cache" folder itself; ensure has to make the parent first.
  EXPECT_EQ(AssetDownloader::ensure(data, session, logger), data.destinationURL);
  EXPECT_EQ(readOrMissing(data.destinationURL), "{\"a\":1}");
  ASSERT_FALSE(capture.sink().messages().empty());
  EXPECT_EQ(capture.sink().messages().front(), "Downloading lexicon…");

  // Present and skipIfExists: no request, whatever the file holds.
  quillory::files::writeAtomically(data.destinationURL, "local");
  // Drops the request of the first download, so the empty list below speaks for the second call
  // alone.
  hub.control({{"clear_requests", true}});
  AssetDownloader::ensure(data, session, logger);
  EXPECT_TRUE(hub.requests().empty());
  EXPECT_EQ(readOrMissing(data.destinationURL), "local");

  // The file mode replaces what is there.
  AssetDownloader::Descriptor file{"lexicon", url, data.destinationURL, false,
                                   AssetDownloader::TransferMode::file(AssetDownloader::defaultFileMover())};
  // skipIfExists is false here, so "local" does not stop the download and the served text must
  // come back.
  AssetDownloader::ensure(file, session, logger);
  EXPECT_EQ(readOrMissing(data.destinationURL), "{\"a\":1}");
}

TEST_F(AssetDownloaderTest, BadStatusLeavesTheDestinationAlone) {
  AssetDownloader::Descriptor d{"voice.bin", hub.baseUrl() + "/O/r/resolve/main/none.bin", folder.path() / "voice.bin",
                                false, AssetDownloader::TransferMode::file(AssetDownloader::defaultFileMover())};
  try {
    AssetDownloader::ensure(d, session, logger);
    // Reached only if ensure returns normally; FAIL also leaves the test at once.
    FAIL();
  } catch (const AssetDownloader::Error& e) {
    EXPECT_STREQ(e.what(), "Unexpected response (status 404) while downloading voice.bin");
  }
  EXPECT_FALSE(fs::exists(d.destinationURL));
}

TEST_F(AssetDownloaderTest, SessionFollowsRedirectsAndKeepsCredentialsOnTheirOrigin) {
  hub.addFile("O/r", "a.txt", "A");
  hub.addFile("O/r", "w.bin", "W");
  // The hub answers "/moved" with a redirect to a.txt, which adds one hop in front of the usual
  // ones.
  hub.control({{"rules", nlohmann::json::array({{{"match", "/moved"}, {"redirect", "/O/r/resolve/main/a.txt"}}})}});
  HttpRequest request;
  request.url = hub.baseUrl() + "/moved";
  request.setHeader("Authorization", "Bearer secret");
  const auto [body, response] = session.data(request, {});
  EXPECT_EQ(body, "A");
  EXPECT_EQ(response.status, 200);
  auto requests = hub.requests();
  ASSERT_EQ(requests.size(), 3u);  // moved, resolve, and the relative address the hub sends small files to
  // These three hops stay on one origin, so the header must be present on each.
  for (const auto& r : requests) EXPECT_EQ(r["headers"]["authorization"], "Bearer secret");

  // A large file comes from the CDN, another origin: the credential stays behind.
  hub.control({{"clear_requests", true}});
  request.url = hub.baseUrl() + "/O/r/resolve/main/w.bin";
  EXPECT_EQ(session.data(request, {}).first, "W");
  requests = hub.requests();
  // One request to the hub and one to the CDN; the count starts from zero because the list was
  // cleared above.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["headers"]["authorization"], "Bearer secret");
  EXPECT_EQ(requests[1]["server"], "cdn");
  EXPECT_FALSE(requests[1]["headers"].contains("authorization"));

  // A line break inside a value would begin a second header line, so the session must refuse the
  // request with a DomainError.
  request.setHeader("X-Test", "a\r\nInjected: yes");
  EXPECT_THROW(session.data(request, {}), DomainError);
}

}  // namespace
}  // namespace sonwick
