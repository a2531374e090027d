/*
 * Checks the model record on its own first (decoding a reply, captions, search), then the catalog
 * against the fixture's mock server, cache folder and hand-moved clock. The catalog tests write a
 * cache file of a chosen age, build a catalog over that folder, trigger a refresh and compare
 * list, error and file afterwards. Loads finish through the event loop, so each test has to spin
 * it before looking at results.
 */
#include "app/cloud/OpenRouterCatalog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/cloud/CloudTestFixture.h"
#include "platform/files/AtomicFile.h"

namespace quillory {
namespace {

using ::testing::ElementsAre;
using testing::MockReply;
using testing::runUntil;

OpenRouterModel model(std::string id, std::string name) {
  OpenRouterModel m;
  m.id = std::move(id);
  m.name = std::move(name);
  m.inputModalities = {"text"};
  return m;
}

TEST(OpenRouterModelTest, ReplyEntriesBecomeModels) {
  const auto models = decodeOpenRouterModels(R"({"data":[
      {"id":"b/only-id"},
      {"id":"a/full","name":"Alpha","context_length":128000,
       "architecture":{"input_modalities":["text","audio"]},
       "pricing":{"prompt":"0.0000025","completion":"0.00001"},"extra":true},
      {"id":"c","name":"alpha","architecture":{"input_modalities":null},"context_length":null,
       "pricing":{"prompt":" 0.1","completion":"-1"}},
      {"id":"d","name":"Empty","architecture":{"input_modalities":[]},"pricing":{"prompt":"1e-6"}}]})");
  ASSERT_TRUE(models);
  ASSERT_EQ(models->size(), 4u);
  // "Alpha" and "alpha" compare equal, so they keep their order in the reply: a/full came before
  // c.
  EXPECT_EQ((*models)[0].name, "Alpha");  // sorted by name, case-insensitively and stably
  EXPECT_EQ((*models)[1].name, "alpha");
  EXPECT_EQ((*models)[2].name, "b/only-id");
  EXPECT_EQ((*models)[3].name, "Empty");
  const auto& full = (*models)[0];
  EXPECT_EQ(full.contextLength, 128000);
  EXPECT_THAT(full.inputModalities, ElementsAre("text", "audio"));
  EXPECT_EQ(full.priceText(), "$2.50 in \xC2\xB7 $10.00 out");
  // A null field counts as absent here: the modalities fall back to text and the context length
  // stays unset.
  const auto& odd = (*models)[1];
  EXPECT_THAT(odd.inputModalities, ElementsAre("text"));
  EXPECT_FALSE(odd.contextLength);
  EXPECT_FALSE(odd.promptPrice);  // a leading blank makes no number
  EXPECT_EQ(odd.completionPrice, -1);
  EXPECT_EQ(odd.priceText(), "Price varies");
  // An empty list that was really sent replaces the text default, unlike null.
  EXPECT_TRUE((*models)[3].inputModalities.empty());
  EXPECT_EQ((*models)[3].promptPrice, 1e-6);
  EXPECT_FALSE((*models)[3].completionPrice);

  // One bad entry rejects the whole reply. The cases are a price sent as a number, a fractional
  // context length, a missing id, a missing "data" list and a body that is not JSON.
  for (const char* broken : {R"({"data":[{"id":"x","pricing":{"prompt":0.1}}]})",
                             R"({"data":[{"id":"x","context_length":1.5}]})", R"({"data":[{"name":"x"}]})",
                             R"({"models":[]})", "<html>"}) {
    EXPECT_FALSE(decodeOpenRouterModels(broken)) << broken;
  }
}

TEST(OpenRouterModelTest, CaptionsAndSearch) {
  auto m = model("openai/gpt-4o-mini", "GPT-4o mini");
  // The values sit at the edges of the rounding: 999 / 1000 is 0 in whole numbers, 9.96 prints as
  // "10.0" and loses its ".0", and 10.5 rounds up to 11.
  const std::vector<std::pair<std::optional<std::int64_t>, std::optional<std::string>>> contexts{
      {std::nullopt, std::nullopt}, {0, std::nullopt},     {999, "0K context"},
      {8192, "8K context"},         {128000, "128K context"}, {1000000, "1M context"},
      {1048576, "1M context"},      {1500000, "1.5M context"}, {9960000, "10M context"},
      {10500000, "11M context"}};
  for (const auto& [length, text] : contexts) {
    m.contextLength = length;
    EXPECT_EQ(m.contextText(), text) << length.value_or(-1);
  }
  // 0.0000000999 is 0.0999 per million, which rounds to 0.10 and so gets two decimals; 99.996
  // rounds to 100 and gets none.
  const std::vector<std::pair<double, std::string>> prices{
      {0.000003, "3.00"}, {0.00015, "150"},     {0.00000005, "0.050"}, {0.0000000999, "0.10"},
      {0.000099996, "100"}, {0, "0.000"},       {0.0006, "600"}};
  for (const auto& [price, text] : prices) EXPECT_EQ(OpenRouterModel::perMillionText(price), text) << price;
  m.promptPrice = 0;
  m.completionPrice = 0;
  EXPECT_EQ(m.priceText(), "Free");
  // One positive price is enough to leave "Free", and the zero price is then written out too.
  m.completionPrice = 0.0006;
  EXPECT_EQ(m.priceText(), "$0.000 in \xC2\xB7 $600 out");

  // Outer blanks are dropped and the pieces may occur in any order, but each must occur: "max" is
  // in neither id nor name.
  EXPECT_TRUE(m.matches("  GPT mini \t"));
  EXPECT_TRUE(m.matches("mini gpt"));
  EXPECT_TRUE(m.matches(""));
  EXPECT_FALSE(m.matches("gpt max"));
}

class OpenRouterCatalogTest : public testing::CloudTestFixture {
 protected:
  // Each call builds a new catalog over the same folder, so a second call acts as the next start
  // of the application.
  std::unique_ptr<OpenRouterCatalog> catalog() {
    return std::make_unique<OpenRouterCatalog>(session, hosts(), folder.path());
  }
  // Call this only when a request is expected. Waiting for isLoading() alone could pass before
  // anything was sent, so the first wait also wants a request beyond those counted by earlier
  // loads.
  void load(OpenRouterCatalog& c, bool force) {
    c.refresh(force);
    runUntil([&] { return !c.isLoading() && servers.http.requests().size() > requestsBefore; }, 5000);
    runUntil([&] { return !c.isLoading(); });
    requestsBefore = servers.http.requests().size();
  }
  void writeCache(Date date, int count) {
    json::Json list = json::Json::array();
    for (int i = 0; i < count; ++i) list.push_back(model("m" + std::to_string(i), "Model " + std::to_string(i)).toJson());
    files::writeAtomically(folder.path() / "openrouter-models.json",
                           json::Json{{"models", list}, {"updatedAt", toIso8601(date)}}.dump());
  }
  qsizetype requestsBefore = 0;
};

TEST_F(OpenRouterCatalogTest, StartsFromTheCacheAndRefreshesWhenStale) {
  // Five hours is below the maxAge of 21600 seconds, seven hours further down is above it.
  writeCache(scheduler.wallNow() - std::chrono::hours(5), 300);
  auto c = catalog();
  ASSERT_EQ(c->models().size(), 300u);
  EXPECT_EQ(c->models()[0].id, "m0");  // stored order
  EXPECT_FALSE(c->isStale());
  c->refresh(false);
  // The condition never holds, so this just runs the event loop for a while, giving an unwanted
  // request the chance to show up.
  runUntil([] { return false; }, 50);
  EXPECT_EQ(servers.http.requests().size(), 0);

  writeCache(scheduler.wallNow() - std::chrono::hours(7), 3);
  servers.openRouterModels = QJsonArray{QJsonObject{{"id", "x/audio"}, {"name", "Listener"},
                                                    {"architecture", QJsonObject{{"input_modalities", QJsonArray{"text", "audio"}}}}},
                                        QJsonObject{{"id", "y/text"}, {"name", "Writer"}}};
  auto stale = catalog();
  EXPECT_TRUE(stale->isStale());
  load(*stale, false);
  ASSERT_EQ(stale->models().size(), 2u);
  EXPECT_FALSE(stale->error());
  EXPECT_FALSE(stale->isStale());
  EXPECT_TRUE(servers.http.requests().at(0).header("authorization").isEmpty());
  EXPECT_EQ(stale->choices(true, "").size(), 1u);
  EXPECT_EQ(stale->choices(false, "writ").at(0).id, "y/text");
  EXPECT_EQ(stale->displayName("x/audio"), "Listener");
  EXPECT_EQ(stale->displayName("unknown/id"), "unknown/id");

  // The next start reads what was saved.
  auto next = catalog();
  EXPECT_EQ(next->models(), stale->models());
  // The file keeps the time in whole seconds, so the time in memory is cut to seconds before
  // comparing.
  EXPECT_EQ(next->updatedAt(), std::chrono::time_point_cast<std::chrono::seconds>(*stale->updatedAt()));
}

TEST_F(OpenRouterCatalogTest, FailedLoadsKeepTheListAndTheCache) {
  writeCache(scheduler.wallNow() - std::chrono::hours(7), 2);
  std::error_code ignored;
  const auto before = *files::readFile(folder.path() / "openrouter-models.json", ignored);
  auto c = catalog();
  // A refused request, a well-formed but empty list and an unreadable one each have their own
  // message. Only its start is compared, which leaves room for details after it.
  const std::vector<std::pair<MockReply, std::string>> cases{
      {MockReply::json(429, R"({"error":"slow down"})"), "OpenRouter did not return its model list."},
      {MockReply::json(200, R"({"data":[]})"), "OpenRouter returned an empty model list."},
      {MockReply::json(200, R"({"data":"nope"})"), "OpenRouter's model list could not be read."},
  };
  for (const auto& [reply, message] : cases) {
    servers.http.once("GET", "/api/v1/models", reply);
    load(*c, true);
    EXPECT_THAT(c->error().value_or(""), ::testing::StartsWith(message));
    EXPECT_EQ(c->models().size(), 2u);
    // Still stale means a failed load did not count as an update, so the next unforced refresh
    // tries again.
    EXPECT_TRUE(c->isStale());
  }
  EXPECT_EQ(*files::readFile(folder.path() / "openrouter-models.json", ignored), before);
}

TEST_F(OpenRouterCatalogTest, OneLoadAtATimeAndATimeOut) {
  MockReply hang;
  hang.hang = true;
  servers.http.once("GET", "/api/v1/models", hang);
  auto c = catalog();
  c->refresh(false);
  ASSERT_TRUE(runUntil([&] { return servers.http.requests().size() == 1; }));
  EXPECT_TRUE(c->isLoading());
  // Even a forced refresh must not open a second connection while the first load hangs.
  c->refresh(true);
  runUntil([] { return false; }, 50);
  EXPECT_EQ(servers.http.connectionCount(), 1);
  // One second past kTimeoutSeconds, reached by moving the clock instead of waiting.
  scheduler.advance(Seconds(31));
  EXPECT_FALSE(c->isLoading());
  EXPECT_EQ(c->error(), "The request timed out.");
}

}  // namespace
}  // namespace quillory
