#include "speech/models/ModelRegistry.h"

#include <gtest/gtest.h>

#include "platform/log/Logger.h"
#include "speech/models/ModelHub.h"
#include "speech/runtime/DownloadError.h"
#include "speech/runtime/RetryPolicy.h"
#include "tests/support/TestEnvironment.h"

namespace sonwick {
namespace {

using quillory::testing::ScopedEnv;

struct CleanEnvironment {
  ScopedEnv registry{"REGISTRY_URL", std::nullopt};
  ScopedEnv modelRegistry{"MODEL_REGISTRY_URL", std::nullopt};
  ScopedEnv https{"https_proxy", std::nullopt};
  ScopedEnv http{"http_proxy", std::nullopt};
  ScopedEnv httpsUpper{"HTTPS_PROXY", std::nullopt};
  ScopedEnv t1{"HF_TOKEN", std::nullopt};
  ScopedEnv t2{"HUGGING_FACE_HUB_TOKEN", std::nullopt};
  ScopedEnv t3{"HUGGINGFACEHUB_API_TOKEN", std::nullopt};
};

TEST(ModelRegistryTest, BaseAddressFromEnvironment) {
  CleanEnvironment clean;
  EXPECT_EQ(ModelRegistry::baseURL(), ModelRegistry::publicHubEndpoint);
  ScopedEnv model("MODEL_REGISTRY_URL", "http://model.example");
  EXPECT_EQ(ModelRegistry::baseURL(), "http://model.example");
  // A mirror written with a trailing "/" gives the same addresses.
  ScopedEnv registry("REGISTRY_URL", "http://registry.example//");
  EXPECT_EQ(ModelRegistry::baseURL(), "http://registry.example");
  EXPECT_EQ(ModelRegistry::resolveModel("A/b", "f", "main"), "http://registry.example/A/b/resolve/main/f");
  EXPECT_EQ(ModelRegistry::apiModels("A/b", "tree/main"), "http://registry.example/api/models/A/b/tree/main");
}

TEST(ModelRegistryTest, RevisionsAndPathSegmentsAreEscaped) {
  CleanEnvironment clean;
  ScopedEnv registry("REGISTRY_URL", "https://hub.example");
  // The revision is one segment; each path segment is escaped on its own.
  EXPECT_EQ(ModelRegistry::resolveModel("A/b", "My Folder/x#y/p%20q.json", "refs/pr/1"),
            "https://hub.example/A/b/resolve/refs%2Fpr%2F1/My%20Folder/x%23y/p%2520q.json");
  EXPECT_EQ(ModelRegistry::encodedPath("a+b/c d"), "a%2Bb/c%20d");
}

TEST(ModelRegistryTest, OverridesAndBuilders) {
  CleanEnvironment clean;
  ScopedEnv registry("REGISTRY_URL", "B://h");
  ModelRegistry::setRepoOverrides({{"A", "M"}, {"A/b", "N/x"}});
  ModelRegistry::setRevisionOverrides({{"A", "r1"}});
  EXPECT_EQ(ModelRegistry::effectiveRepo("A/b/c"), "N/x/c");
  EXPECT_EQ(ModelRegistry::effectiveRepo("A/b"), "N/x");
  EXPECT_EQ(ModelRegistry::effectiveRepo("A/z"), "M/z");
  EXPECT_EQ(ModelRegistry::effectiveRepo("AB/c"), "AB/c");
  EXPECT_EQ(ModelRegistry::effectiveRepo("A/bc"), "M/bc");
  EXPECT_EQ(ModelRegistry::effectiveRevision("A/b", "main"), "r1");
  EXPECT_EQ(ModelRegistry::effectiveRevision("B/c", "main"), "main");
  EXPECT_EQ(ModelRegistry::apiModels("A/b", "tree/main"), "B://h/api/models/N/x/tree/main");
  ModelRegistry::setRepoOverrides({});
  ModelRegistry::setRevisionOverrides({});
  EXPECT_EQ(ModelRegistry::resolveModel("A/b", "sub/file.json", "main"), "B://h/A/b/resolve/main/sub/file.json");
  EXPECT_EQ(ModelRegistry::resolveDataset("d/s", "x.txt", "v1"), "B://h/datasets/d/s/resolve/v1/x.txt");
  {
    ScopedEnv bad("REGISTRY_URL", "not a url");
    EXPECT_THROW(ModelRegistry::apiModels("A/b", "x"), ModelRegistry::Error);
    EXPECT_EQ(ModelRegistry::resolveDatasetBase("d", "main"), "not a url/datasets/d/resolve/main");
  }
}

TEST(ModelRegistryTest, ProxiesAreReadWithoutLeakingCredentials) {
  CleanEnvironment clean;
  quillory::ScopedLogCapture capture;
  {
    ScopedEnv https("https_proxy", "http://proxy.example:3128");
    const auto settings = ModelRegistry::proxyDictionary();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->https, std::make_pair(std::string("proxy.example"), 3128));
    EXPECT_FALSE(settings->http);
    EXPECT_EQ(capture.sink().messages(), std::vector<std::string>{"Configured HTTPS proxy: proxy.example:3128"});
  }
  capture.sink().clear();
  {
    ScopedEnv https("https_proxy", "http://user:secret@proxy.example");
    EXPECT_FALSE(ModelRegistry::proxyDictionary());
    const auto messages = capture.sink().messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Invalid HTTPS proxy URL: http://***@proxy.example");
  }
  for (const char* odd : {"http:/user:secret@proxy.example", "http:///user:secret@proxy.example"}) {
    capture.sink().clear();
    ScopedEnv https("https_proxy", odd);
    EXPECT_FALSE(ModelRegistry::proxyDictionary());
    const auto messages = capture.sink().messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].find("secret"), std::string::npos) << messages[0];
  }
  {
    ScopedEnv upper("HTTPS_PROXY", "http://proxy.example:3128");
    EXPECT_FALSE(ModelRegistry::proxyDictionary());
  }
}

TEST(HubRequestsTest, TokenLookupAndWhereItMayGo) {
  CleanEnvironment clean;
  EXPECT_FALSE(ModelHub::hubAccessToken());
  ScopedEnv second("HUGGING_FACE_HUB_TOKEN", "two");
  ScopedEnv third("HUGGINGFACEHUB_API_TOKEN", "three");
  EXPECT_EQ(ModelHub::hubAccessToken(), "two");
  // An empty or blank value counts as unset; a token is trimmed and loses its line breaks.
  for (const char* empty : {"", "  \t", "\r\n"}) {
    ScopedEnv first("HF_TOKEN", empty);
    EXPECT_EQ(ModelHub::hubAccessToken(), "two") << empty;
  }
  ScopedEnv first("HF_TOKEN", "  hf_se\r\ncret \n");
  EXPECT_EQ(ModelHub::hubAccessToken(), "hf_secret");

  ScopedEnv hub("REGISTRY_URL", "https://hub.example");
  HttpRequest request;
  request.url = "https://hub.example/A/b/resolve/main/x";
  ModelHub::authorize(request);
  EXPECT_EQ(request.header("Authorization"), "Bearer hf_secret");
  EXPECT_TRUE(ModelHub::mayCarryHubToken("https://HUB.example:443/x"));
  EXPECT_FALSE(ModelHub::mayCarryHubToken("https://cdn.example/x"));
  EXPECT_FALSE(ModelHub::mayCarryHubToken("https://hub.example:8443/x"));
  EXPECT_FALSE(ModelHub::mayCarryHubToken("http://hub.example/x"));
  {
    ScopedEnv plain("REGISTRY_URL", "http://hub.example");
    EXPECT_FALSE(ModelHub::mayCarryHubToken("http://hub.example/x"));
  }
}

TEST(HubRequestsTest, HtmlTest) {
  EXPECT_TRUE(ModelHub::looksLikeHTML("\n\n  <!DOCTYPE HTML><html>"));
  EXPECT_FALSE(ModelHub::looksLikeHTML("<?xml version=\"1.0\"?><plist/>"));  // an XML file is a file
  EXPECT_TRUE(ModelHub::looksLikeHTML("<html>\xe2\x82"));
  EXPECT_FALSE(ModelHub::looksLikeHTML("[{\"path\":\"a\"}]"));
  EXPECT_FALSE(ModelHub::looksLikeHTML(std::string(600, ' ') + "<html>"));
}

TEST(HubRequestsTest, RetryAfter) {
  const auto at = [](std::string value) {
    HttpResponse response;
    response.headers = {{"Retry-After", std::move(value)}};
    return response;
  };
  const auto now = std::chrono::system_clock::from_time_t(1'800'000'000);
  EXPECT_EQ(ModelHub::retryAfterInterval(at("120"), now), 120.0);
  EXPECT_EQ(ModelHub::retryAfterInterval(at("1.5"), now), 1.5);
  EXPECT_EQ(ModelHub::retryAfterInterval(at("-5"), now), 0.0);
  EXPECT_EQ(ModelHub::retryAfterInterval(at("Fri, 15 Jan 2027 08:00:10 GMT"), now), 10.0);
  EXPECT_EQ(ModelHub::retryAfterInterval(at("Fri, 15 Jan 2027 07:00:00 GMT"), now), 0.0);
  EXPECT_FALSE(ModelHub::retryAfterInterval(at("soon"), now));
  EXPECT_FALSE(ModelHub::retryAfterInterval(HttpResponse{}, now));
}

TEST(HubRequestsTest, RequestedWaitReadsTheRateLimitOfA429) {
  const auto answer = [](int status, std::vector<std::pair<std::string, std::string>> headers) {
    HttpResponse response;
    response.status = status;
    response.headers = std::move(headers);
    return response;
  };
  EXPECT_EQ(ModelHub::hubRequestedWait(answer(429, {{"RateLimit", "\"api\";r=0;t=55"}})), 56.0);
  EXPECT_EQ(ModelHub::hubRequestedWait(answer(429, {{"RateLimit", "\"api\";r=0;t=55"}, {"Retry-After", "5"}})), 56.0);
  // A bucket that is not used up, or another status, leaves it to Retry-After.
  EXPECT_EQ(ModelHub::hubRequestedWait(answer(429, {{"RateLimit", "\"api\";r=3;t=55"}, {"Retry-After", "5"}})), 5.0);
  EXPECT_EQ(ModelHub::hubRequestedWait(answer(503, {{"RateLimit", "\"api\";r=0;t=55"}})), std::nullopt);
  EXPECT_EQ(ModelHub::hubRequestedWait(answer(429, {{"RateLimit", "\"api\";r=0;t=soon"}})), std::nullopt);

  try {
    ModelHub::throwRateLimited(answer(429, {{"RateLimit", "\"api\";r=0;t=55"},
                                            {"RateLimit-Policy", "\"fixed window\";\"api\";q=500;w=300"}}),
                               "listing files");
    FAIL();
  } catch (const RetryPolicy::RetryAfterHint& hint) {
    EXPECT_EQ(hint.retryAfter(), 56.0);
    try {
      std::rethrow_exception(hint.underlying());
    } catch (const DownloadError& e) {
      EXPECT_EQ(e.message(), "Rate limited while listing files (HTTP 429); the hub allows 500 requests per 300 s");
    }
  }
}

}  // namespace
}  // namespace sonwick
