#include "speech/models/HFTreeLister.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/log/Logger.h"
#include "speech/models/ModelHub.h"
#include "speech/runtime/DownloadError.h"
#include "tests/support/TestEnvironment.h"

namespace sonwick {
namespace {

using quillory::testing::ScopedEnv;

struct FakeHub {
  struct Page {
    Page(std::string b = {}, int s = 200, std::string l = {}) : body(std::move(b)), status(s), link(std::move(l)) {}
    std::string body;
    int status;
    std::string link;
  };
  std::map<std::string, Page> pages;
  std::vector<std::string> fetched;

  HFTreeLister::Fetch fetch() {
    return [this](const std::string& url) {
      fetched.push_back(url);
      const auto it = pages.find(url);
      HttpResponse response;
      response.url = url;
      if (it == pages.end()) {
        response.status = 404;
        return std::make_pair(std::string(R"({"error":"not found"})"), response);
      }
      response.status = it->second.status;
      if (!it->second.link.empty()) response.headers.emplace_back("link", it->second.link);
      return std::make_pair(it->second.body, response);
    };
  }
};

const auto all = [](std::string_view, bool) { return true; };

class HFTreeListerTest : public ::testing::Test {
 protected:
  ScopedEnv registry{"REGISTRY_URL", "http://hub"};
  FakeHub hub;
};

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

TEST_F(HFTreeListerTest, FollowsLinksAndStopsOnRepeats) {
  quillory::ScopedLogCapture capture;
  hub.pages["http://hub/api/models/O/r/tree/main"] = {R"([{"type":"file","path":"1","size":1}])", 200,
                                                      R"(<http://hub/p2>; rel="prev", <http://hub/p2>; REL="next")"};
  hub.pages["http://hub/p2"] = {R"([{"type":"file","path":"2","size":1}])", 200,
                                "<http://hub/api/models/O/r/tree/main>; rel=next"};
  const auto files = HFTreeLister::listTree("O/r", "main", "", all, hub.fetch());
  EXPECT_EQ(files.size(), 2u);
  EXPECT_EQ(hub.fetched.size(), 2u);
  EXPECT_EQ(capture.sink().messages().back(),
            "Pagination cursor for repo root repeats http://hub/api/models/O/r/tree/main; stopping after 2 page(s).");
}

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
  EXPECT_EQ(fails({"[]", 500}), std::nullopt);
  EXPECT_EQ(fails({"\n\n<!DOCTYPE html><p>busy</p>"}), DownloadError::Kind::htmlErrorResponse);
  EXPECT_EQ(fails({R"({"error":"Repository not found"})", 404}), DownloadError::Kind::invalidResponse);
  EXPECT_EQ(fails({R"([1])"}), DownloadError::Kind::invalidResponse);
  hub.pages["http://hub/api/models/O/r/tree/main"] = {"not json"};
  EXPECT_ANY_THROW(HFTreeLister::listTree("O/r", "main", "", all, hub.fetch()));
  try {
    HFTreeLister::rejectHTMLListing("\n  <!DOCTYPE html>", "f");
    FAIL();
  } catch (const DownloadError& e) {
    EXPECT_EQ(e.snippet(), "<!DOCTYPE html>");
  }
  // A multi-byte character cut at byte 512 is no reason to refuse a JSON page.
  std::string page = "[" + std::string(510, ' ') + "\xc3\xa9]";
  EXPECT_NO_THROW(HFTreeLister::rejectHTMLListing(page, ""));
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
  EXPECT_THROW(HFTreeLister::listTree("O/r", "main", "", all, fetch), DownloadError);
}

TEST_F(HFTreeListerTest, OfflineSendsNothing) {
  ModelHub::setOfflineMode(true);
  try {
    HFTreeLister::fetchTreePage("http://hub/api/models/O/r/tree/main", ModelHub::session());
    FAIL();
  } catch (const DownloadError& e) {
    EXPECT_EQ(e.operation(), "listTree(/api/models/O/r/tree/main)");
  }
  ModelHub::setOfflineMode(false);
}

TEST(ListingFiltersTest, Predicates) {
  using namespace ModelHub;
  EXPECT_TRUE(isRequiredEntry("x/y", false, std::nullopt, {""}, {}));
  EXPECT_TRUE(isRequiredEntry("S/E.mlmodelc/w.bin", false, std::string("S"), {"E.mlmodelc"}, {}));
  EXPECT_TRUE(isRequiredEntry("S/a", true, std::string("S"), {"a/b.json"}, {}));
  EXPECT_FALSE(isRequiredEntry("S/c.json", false, std::string("S"), {"a.json"}, {}));
  EXPECT_TRUE(isRequiredEntry("S/c.json", false, std::string("S"), {"a.json"}, {"c.json"}));

  EXPECT_FALSE(isModelFileEntry("config.json", false, std::nullopt, {"E.mlmodelc/"}, false));
  EXPECT_TRUE(isModelFileEntry("config.json", false, std::nullopt, {"E.mlmodelc/"}, true));
  EXPECT_FALSE(isModelFileEntry("weights.bin", false, std::nullopt, {"E.mlmodelc/"}, true));
  EXPECT_TRUE(isModelFileEntry("S/weights.bin", false, std::string("S"), {"S/E.mlmodelc/"}, false));
  EXPECT_FALSE(isModelFileEntry("S/X.mlmodelc/w.bin", false, std::string("S"), {"S/E.mlmodelc/"}, false));
  EXPECT_TRUE(isModelFileEntry("E.mlmodelc/model.onnx", false, std::nullopt, {"E.mlmodelc/"}, false));
  EXPECT_TRUE(isModelFileEntry("vocab.json", false, std::nullopt, {"vocab.json/"}, false));
  EXPECT_TRUE(isModelFileEntry("enc", true, std::nullopt, {"enc/E.mlmodelc/"}, false));
  EXPECT_FALSE(isModelFileEntry("other", true, std::nullopt, {"enc/E.mlmodelc/"}, false));

  EXPECT_TRUE(isWantedPath("a", true, {"a/b/c"}));
  EXPECT_TRUE(isWantedPath("a/b/c/d", false, {"a/b/c"}));
  EXPECT_FALSE(isWantedPath("a/bc", false, {"a/b"}));

  EXPECT_EQ(filesOutsideBundles({"a.mlmodelc", "b.mlpackage", "x/vocab.json", "c.json"}, {"vocab.json"}),
            std::set<std::string>{"c.json"});
  EXPECT_EQ(topLevelNames({"a", "b/c"}), std::set<std::string>{"a"});
}

}  // namespace
}  // namespace sonwick
