#include "speech/models/HFTreeLister.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/log/Logger.h"
#include "speech/models/ModelHub.h"
#include "speech/runtime/DownloadError.h"
#include "speech/runtime/RetryPolicy.h"
#include "tests/support/TestEnvironment.h"

namespace sonwick {
namespace {

using quillory::testing::ScopedEnv;

// Stands in for the hub through the Fetch signature. Pages are keyed by the complete address, so a
// wrongly escaped or wrongly pinned address misses the map.
struct FakeHub {
  struct Page {
    // The defaults let a test give just a body; status 200, no link and no extra headers are then
    // assumed.
    Page(std::string b = {}, int s = 200, std::string l = {},
         std::vector<std::pair<std::string, std::string>> h = {})
        : body(std::move(b)), status(s), link(std::move(l)), headers(std::move(h)) {}
    std::string body;
    int status;
    std::string link;
    std::vector<std::pair<std::string, std::string>> headers;
  };
  std::map<std::string, Page> pages;
  // Holds each request in order, including repeated attempts and addresses without a page, so its
  // size counts attempts and not pages.
  std::vector<std::string> fetched;

  HFTreeLister::Fetch fetch() {
    // Captures this, so the returned function must not outlive the FakeHub.
    return [this](const std::string& url) {
      fetched.push_back(url);
      const auto it = pages.find(url);
      HttpResponse response;
      response.url = url;
      // An unknown address gets a 404, which listTree turns into an exception; a wrong request
      // therefore fails the test and does not pass as an empty folder.
      if (it == pages.end()) {
        response.status = 404;
        return std::make_pair(std::string(R"({"error":"not found"})"), response);
      }
      response.status = it->second.status;
      // Stored in lower case while nextPageURL asks for "Link", so the paging tests also depend on
      // header lookup ignoring case.
      if (!it->second.link.empty()) response.headers.emplace_back("link", it->second.link);
      for (const auto& header : it->second.headers) response.headers.push_back(header);
      return std::make_pair(it->second.body, response);
    };
  }
};

const auto all = [](std::string_view, bool) { return true; };

// The sleeper is a member, so it is registered with ModelHub for one test and unregistered in
// TearDown, before the object it points to is destroyed.
class HFTreeListerTest : public ::testing::Test {
 protected:
  void SetUp() override { ModelHub::setSleeper(&sleeper); }
  void TearDown() override { ModelHub::setSleeper(nullptr); }
  ScopedEnv registry{"REGISTRY_URL", "http://hub"};
  FakeHub hub;
  VirtualSleeper sleeper;
};

// The directory comes first on the page, so a/b/w.bin, two levels down, leads the result. The size
// "7" is text and leaves -1. An lfs key blocks the top-level oid even when it is a string or an
// empty object, so odd.bin and nolfs.bin have no content id. The symlink and the entry without a
// type are dropped.
TEST_F(HFTreeListerTest, WalksFoldersAndReadsIdentities) {
  hub.pages["http://hub/api/models/O/r/tree/main"] = {R"([
    {"type":"directory","path":"a"},
    {"type":"file","path":"x.json","size":5,"oid":"aaa"},
    {"type":"file","path":"big.bin","size":"7","oid":"top","lfs":{"oid":"inner"}},
    {"type":"file","path":"odd.bin","size":0,"oid":"top","lfs":"nope"},
    {"type":"file","path":"nolfs.bin","oid":"top","lfs":{}},
    {"type":"symlink","path":"s"},
    {"path":"no-type"}
  ])"};
  hub.pages["http://hub/api/models/O/r/tree/main/a"] = {R"([{"type":"directory","path":"a/b"}])"};
  hub.pages["http://hub/api/models/O/r/tree/main/a/b"] = {R"([{"type":"file","path":"a/b/w.bin","size":3}])"};
  const auto files = HFTreeLister::listTree("O/r", "main", "", all, hub.fetch());
  using K = RemoteFile::ContentID::Kind;
  const std::vector<RemoteFile> expected = {
      {"a/b/w.bin", 3, std::nullopt},
      {"x.json", 5, RemoteFile::ContentID{K::gitBlobSHA1, "aaa"}},
      {"big.bin", -1, RemoteFile::ContentID{K::lfsSHA256, "inner"}},
      {"odd.bin", 0, std::nullopt},
      {"nolfs.bin", -1, std::nullopt},
  };
  EXPECT_EQ(files, expected);
}

// The rejected folder is never requested, hence one fetch, and it is skipped without a message.
// The three warnings belong to the paths with "..", a leading slash and an empty component.
TEST_F(HFTreeListerTest, SkipsFoldersTheFilterRejectsAndUnsafePaths) {
  quillory::ScopedLogCapture capture;
  hub.pages["http://hub/api/models/O/r/tree/main"] = {R"([
    {"type":"directory","path":"skip"},
    {"type":"file","path":"../escape.bin","size":1},
    {"type":"file","path":"/abs.bin","size":1},
    {"type":"file","path":"a//b.bin","size":1},
    {"type":"file","path":"ok.bin","size":1}
  ])"};
  const auto files = HFTreeLister::listTree("O/r", "main", "",
                                            [](std::string_view path, bool) { return path != "skip"; }, hub.fetch());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].path, "ok.bin");
  EXPECT_EQ(hub.fetched.size(), 1u);
  EXPECT_EQ(capture.sink().messages().size(), 3u);
}

// The first page names p2 under both prev and REL="next", which checks that the first entry is
// passed over and that case is ignored. The second page links back to the first, so the walk stops
// after two requests and keeps both files.
TEST_F(HFTreeListerTest, FollowsLinksAndStopsOnRepeats) {
  quillory::ScopedLogCapture capture;
  hub.pages["http://hub/api/models/O/r/tree/main"] = {R"([{"type":"file","path":"1","size":1}])", 200,
                                                      R"(<http://hub/p2>; rel="prev", <http://hub/p2>; REL="next")"};
  hub.pages["http://hub/p2"] = {R"([{"type":"file","path":"2","size":1}])", 200,
                                "<http://hub/api/models/O/r/tree/main>; rel=next"};
  const auto files = HFTreeLister::listTree("O/r", "main", "", all, hub.fetch());
  EXPECT_EQ(files.size(), 2u);
  EXPECT_EQ(hub.fetched.size(), 2u);
  ASSERT_FALSE(capture.sink().messages().empty());
  EXPECT_EQ(capture.sink().messages().back(),
            "Pagination cursor for repo root repeats http://hub/api/models/O/r/tree/main; stopping after 2 page(s).");
}

// These responses carry no address of their own, so the absolute target is resolved against
// itself. "last next" matches as a list of words, and "nextpage" must not match by its beginning.
TEST_F(HFTreeListerTest, LinkHeaderRelations) {
  const auto next = [](std::string link) {
    HttpResponse response;
    response.headers = {{"Link", std::move(link)}};
    return HFTreeLister::nextPageURL(response);
  };
  EXPECT_EQ(next(R"(<http://a/1>; rel="prev", <http://a/2>; rel="next")"), "http://a/2");
  EXPECT_EQ(next(R"(<http://a/2>; rel="last next")"), "http://a/2");
  EXPECT_FALSE(next(R"(<http://a/2>; rel="nextpage")"));
  EXPECT_FALSE(next("no brackets"));
  EXPECT_FALSE(HFTreeLister::nextPageURL(HttpResponse{}));
}

// Each bad page has to surface as its own error kind, because callers decide by kind. The helper
// replaces the root page and returns the kind, or nothing if the listing unexpectedly succeeds.
TEST_F(HFTreeListerTest, PageFailures) {
  const auto fails = [&](FakeHub::Page page) -> std::optional<DownloadError::Kind> {
    hub.pages["http://hub/api/models/O/r/tree/main"] = page;
    try {
      HFTreeLister::listTree("O/r", "main", "", all, hub.fetch());
    } catch (const DownloadError& e) {
      return e.kind();
    }
    return std::nullopt;
  };
  EXPECT_EQ(fails({"[]", 503}), DownloadError::Kind::rateLimited);
  // Served with status 200, so the status test lets it through and the leading newlines must be
  // trimmed before '<' is seen.
  EXPECT_EQ(fails({"\n\n<!DOCTYPE html><p>busy</p>"}), DownloadError::Kind::htmlErrorResponse);
  // Valid JSON and an array, but its entry is a number and not an object.
  EXPECT_EQ(fails({R"([1])"}), DownloadError::Kind::invalidResponse);
  hub.pages["http://hub/api/models/O/r/tree/main"] = {"not json"};
  // Accepts an exception of whatever type, so the test does not fix the error kind for text that
  // is not JSON.
  EXPECT_ANY_THROW(HFTreeLister::listTree("O/r", "main", "", all, hub.fetch()));
  try {
    HFTreeLister::rejectHTMLListing("\n  <!DOCTYPE html>", "f");
    FAIL();
  } catch (const DownloadError& e) {
    // The snippet is taken after trimming, so the newline and the spaces in front are gone.
    EXPECT_EQ(e.snippet(), "<!DOCTYPE html>");
  }
  // A multi-byte character cut at byte 512 is no reason to refuse a JSON page.
  std::string page = "[" + std::string(510, ' ') + "\xc3\xa9]";
  // One bracket and 510 spaces fill bytes 0 to 510, so the first byte of the two-byte character is
  // byte 511, the last of the 512 examined, and its second byte is cut off. The UTF-8 check fails
  // and the markup test alone decides.
  EXPECT_NO_THROW(HFTreeLister::rejectHTMLListing(page, ""));
}

// Covers three outcomes of a transient status: a single 502 followed by success, a rate limit with
// a named reset, and a 500 that persists.
TEST_F(HFTreeListerTest, ServerErrorsAndRateLimitsAreTriedAgain) {
  const std::string root = "http://hub/api/models/O/r/tree/main";
  // A passing 502 page, then the listing: the walk goes on after the back-off.
  int calls = 0;
  auto flaky = [&](const std::string& url) {
    HttpResponse response;
    response.url = url;
    // The increment happens here, before the body is chosen below, so status and body belong to
    // the same attempt. The 502 carries markup on purpose: the status is judged first, so it
    // counts as a server error and not as an HTML page.
    response.status = ++calls == 1 ? 502 : 200;
    return std::make_pair(std::string(calls == 1 ? "<html>Bad gateway</html>" : R"([{"type":"file","path":"a","size":1}])"),
                          response);
  };
  EXPECT_EQ(HFTreeLister::listTree("O/r", "main", "", all, flaky).size(), 1u);
  // One failure gives one wait, and the first back-off is 1.0 second.
  EXPECT_EQ(sleeper.sleeps(), std::vector<double>{1.0});

  // A rate limit waits for the reset the hub names, and says so before it waits.
  calls = 0;
  std::vector<double> told;
  auto limited = [&](const std::string& url) {
    HttpResponse response;
    response.url = url;
    response.status = ++calls == 1 ? 429 : 200;
    // The header reports no requests left and a reset in 55 seconds. The wait expected below is
    // 56, one second past the reset.
    if (calls == 1) response.headers = {{"RateLimit", "\"api\";r=0;t=55"}};
    return std::make_pair(std::string(calls == 1 ? "" : "[]"), response);
  };
  HFTreeLister::Options options;
  options.onRequestedWait = [&](double seconds) { told.push_back(seconds); };
  EXPECT_TRUE(HFTreeLister::listTree("O/r", "main", "", all, limited, options).empty());
  EXPECT_EQ(told, std::vector<double>{56.0});
  ASSERT_FALSE(sleeper.sleeps().empty());
  // The sleeper still holds the 1.0 from the first part, so just the latest wait is compared.
  EXPECT_EQ(sleeper.sleeps().back(), 56.0);

  // Five hundreds that do not pass fail as a transient failure after four attempts.
  hub.pages[root] = {"", 500};
  try {
    HFTreeLister::listTree("O/r", "main", "", all, hub.fetch());
    FAIL();
  } catch (const DownloadError& e) {
    EXPECT_EQ(e.kind(), DownloadError::Kind::downloadFailed);
    // A persistent 500 keeps its transient nature after the attempts are used up, so an outer
    // retry can still recognise it.
    EXPECT_TRUE(RetryPolicy::isTransientNetworkError(std::make_exception_ptr(e)));
  }
  // The two earlier fetch functions bypass the hub, so the four recorded requests all come from
  // the persistent 500.
  EXPECT_EQ(hub.fetched.size(), 4u);
}

// Each case is one refusal and its full message. The "The hub says" ending appears where a reason
// came from X-Error-Message or from the JSON body, so the cases with neither end after the first
// sentence. The rejected token arrives as a 401 without an error code and must not be reported as
// a missing repository.
TEST_F(HFTreeListerTest, RefusalsSayWhyFromTheHubsErrorCode) {
  struct Case {
    int status;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string message;
  };
  const std::vector<Case> cases{
      {403, {{"X-Error-Code", "GatedRepo"}}, "",
       "O/r is gated: accept its conditions on the hub with your account and set HF_TOKEN to a token of that account."},
      {401, {{"X-Error-Code", "RepoNotFound"}}, R"({"error":"Repository not found"})",
       "O/r was not found on the hub, or it is private: set HF_TOKEN to a token with access to it. The hub says: "
       "Repository not found"},
      {404, {{"X-Error-Code", "RevisionNotFound"}}, "", "Revision main of O/r was not found on the hub."},
      {401, {{"X-Error-Message", "Invalid credentials in Authorization header"}}, "",
       "The hub refused the access token in HF_TOKEN (invalid credentials). The hub says: Invalid credentials in "
       "Authorization header"},
      {403, {}, "", "The hub refused access to O/r (HTTP 403)."},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so the count after the call belongs to this refusal alone.
    hub.fetched.clear();
    hub.pages["http://hub/api/models/O/r/tree/main"] = {c.body, c.status, "", c.headers};
    try {
      HFTreeLister::listTree("O/r", "main", "", all, hub.fetch());
      FAIL() << c.message;
    } catch (const DownloadError& e) {
      EXPECT_EQ(e.kind(), DownloadError::Kind::hubRefused);
      EXPECT_EQ(e.errorDescription(), c.message);
      EXPECT_FALSE(RetryPolicy::isTransientNetworkError(std::make_exception_ptr(e)));
    }
    EXPECT_EQ(hub.fetched.size(), 1u) << c.message;  // a refusal is not asked again
  }
  // Checked after the whole table: none of the refusals led to a wait.
  EXPECT_TRUE(sleeper.sleeps().empty());
}

// The root is requested by revision, with its slashes escaped, because the pinned commit is still
// empty. Its answer names the commit, and both nested folders exist in the map under that commit
// alone, so listing them by revision would give a 404. The folder name p%20q contains a literal
// percent sign, which has to be escaped again as p%2520q.
TEST_F(HFTreeListerTest, AddressesAreEscapedAndTheWalkIsPinnedToTheReportedCommit) {
  const std::string commit = "0123456789abcdef0123456789abcdef01234567";
  hub.pages["http://hub/api/models/O/r/tree/refs%2Fpr%2F1/My%20Folder"] = {
      R"([{"type":"directory","path":"My Folder/x#y"},{"type":"file","path":"My Folder/a","size":1}])", 200, "",
      {{"X-Repo-Commit", commit}}};
  hub.pages["http://hub/api/models/O/r/tree/" + commit + "/My%20Folder/x%23y"] = {
      R"([{"type":"directory","path":"My Folder/x#y/p%20q"}])"};
  hub.pages["http://hub/api/models/O/r/tree/" + commit + "/My%20Folder/x%23y/p%2520q"] = {
      R"([{"type":"file","path":"My Folder/x#y/p%20q/b","size":2}])"};
  std::string pinned;
  HFTreeLister::Options options;
  options.commit = &pinned;
  const auto files = HFTreeLister::listTree("O/r", "refs/pr/1", "My Folder", all, hub.fetch(), options);
  ASSERT_EQ(files.size(), 2u) << ::testing::PrintToString(hub.fetched);
  // The directory entry precedes the file a, so the nested file comes first.
  EXPECT_EQ(files[0].path, "My Folder/x#y/p%20q/b");
  EXPECT_EQ(pinned, commit);
  EXPECT_EQ(hub.fetched.size(), 3u);
}

// The mirror has a path prefix, and its page links to huggingface.co. The link must be followed at
// the mirror with /hf put in front and the cursor kept. The trailing slash in the setting must not
// produce a double slash.
TEST_F(HFTreeListerTest, PagesStayOnTheConfiguredHost) {
  quillory::ScopedLogCapture capture;
  ScopedEnv mirror{"REGISTRY_URL", "https://mirror.example/hf/"};
  hub.pages["https://mirror.example/hf/api/models/O/r/tree/main"] = {
      R"([{"type":"file","path":"1","size":1}])", 200,
      R"(<https://huggingface.co/api/models/O/r/tree/main?cursor=abc>; rel="next")"};
  hub.pages["https://mirror.example/hf/api/models/O/r/tree/main?cursor=abc"] = {R"([{"type":"file","path":"2","size":1}])"};
  EXPECT_EQ(HFTreeLister::listTree("O/r", "main", "", all, hub.fetch()).size(), 2u);
  ASSERT_FALSE(hub.fetched.empty());
  EXPECT_EQ(hub.fetched.back(), "https://mirror.example/hf/api/models/O/r/tree/main?cursor=abc");
  // An address already on the configured host comes back unchanged, so the prefix is not added
  // twice.
  EXPECT_EQ(HFTreeLister::onConfiguredHub("https://mirror.example/hf/api/x"), "https://mirror.example/hf/api/x");
}

TEST_F(HFTreeListerTest, WalkDepthIsBounded) {
  // A hub that nests a folder inside every folder forever.
  const auto fetch = [&](const std::string& url) {
    HttpResponse response;
    response.status = 200;
    const auto folder = url.substr(std::string("http://hub/api/models/O/r/tree/main").size());
    const std::string path = folder.empty() ? "d" : folder.substr(1) + "/d";
    return std::make_pair(R"([{"type":"directory","path":")" + path + R"("}])", response);
  };
  // Depths 0 to 32 are answered, which makes 33 listings, and the call for depth 33 throws.
  EXPECT_THROW(HFTreeLister::listTree("O/r", "main", "", all, fetch), DownloadError);
}

// Passes the real shared session, so the offline test inside fetchTreePage is what keeps the
// request from being sent. The error names the path without the host.
TEST_F(HFTreeListerTest, OfflineSendsNothing) {
  ModelHub::setOfflineMode(true);
  try {
    HFTreeLister::fetchTreePage("http://hub/api/models/O/r/tree/main", ModelHub::session());
    FAIL();
  } catch (const DownloadError& e) {
    EXPECT_EQ(e.operation(), "listTree(/api/models/O/r/tree/main)");
  }
  // The mode is kept outside the fixture, so it has to be switched back for the tests that follow.
  ModelHub::setOfflineMode(false);
}

// Fixes how the filters treat names, sub-folders and parent folders. Folders on the way to a
// wanted file must be accepted, or the walk would never reach it.
TEST(ListingFiltersTest, Predicates) {
  using namespace ModelHub;
  EXPECT_TRUE(isRequiredEntry("x/y", false, std::nullopt, {""}, {}));
  // The sub-folder S is taken off before the rest is compared with E.mlmodelc, and a file inside
  // that bundle counts as part of it.
  EXPECT_TRUE(isRequiredEntry("S/E.mlmodelc/w.bin", false, std::string("S"), {"E.mlmodelc"}, {}));
  // S/a is not itself required but leads to a/b.json, so the walk has to enter it.
  EXPECT_TRUE(isRequiredEntry("S/a", true, std::string("S"), {"a/b.json"}, {}));
  EXPECT_FALSE(isRequiredEntry("S/c.json", false, std::string("S"), {"a.json"}, {}));
  // The same path as the line before, now let in by the last list.
  EXPECT_TRUE(isRequiredEntry("S/c.json", false, std::string("S"), {"a.json"}, {"c.json"}));

  EXPECT_FALSE(isModelFileEntry("config.json", false, std::nullopt, {"E.mlmodelc/"}, false));
  // The final flag admits the root's config.json, but not weights.bin in the next check.
  EXPECT_TRUE(isModelFileEntry("config.json", false, std::nullopt, {"E.mlmodelc/"}, true));
  EXPECT_FALSE(isModelFileEntry("weights.bin", false, std::nullopt, {"E.mlmodelc/"}, true));
  EXPECT_TRUE(isModelFileEntry("S/weights.bin", false, std::string("S"), {"S/E.mlmodelc/"}, false));
  // A loose file in S passes above, while a file inside a bundle that was not asked for does not.
  EXPECT_FALSE(isModelFileEntry("S/X.mlmodelc/w.bin", false, std::string("S"), {"S/E.mlmodelc/"}, false));
  EXPECT_TRUE(isModelFileEntry("E.mlmodelc/model.onnx", false, std::nullopt, {"E.mlmodelc/"}, false));
  EXPECT_TRUE(isModelFileEntry("vocab.json", false, std::nullopt, {"vocab.json/"}, false));
  EXPECT_TRUE(isModelFileEntry("enc", true, std::nullopt, {"enc/E.mlmodelc/"}, false));
  EXPECT_FALSE(isModelFileEntry("other", true, std::nullopt, {"enc/E.mlmodelc/"}, false));

  EXPECT_TRUE(isWantedPath("a", true, {"a/b/c"}));
  EXPECT_TRUE(isWantedPath("a/b/c/d", false, {"a/b/c"}));
  // Matching goes by whole components: a/bc begins with the letters of a/b but does not lie below
  // it.
  EXPECT_FALSE(isWantedPath("a/bc", false, {"a/b"}));

  // The two bundles drop out by their extensions and x/vocab.json by its file name despite the
  // folder, which leaves c.json.
  EXPECT_EQ(filesOutsideBundles({"a.mlmodelc", "b.mlpackage", "x/vocab.json", "c.json"}, {"vocab.json"}),
            std::set<std::string>{"c.json"});
  // A path with a folder is left out altogether, not shortened to its first component b.
  EXPECT_EQ(topLevelNames({"a", "b/c"}), std::set<std::string>{"a"});
}

}  // namespace
}  // namespace sonwick
