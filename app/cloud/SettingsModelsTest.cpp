/*
 * Tests the models behind three settings pages: cloud usage, transcription options and usage
 * statistics. The row builders are checked as plain functions on hand-made figures. The cloud page
 * runs against the mock server of the fixture, so its steps wait with runUntil() for answers that
 * arrive later. The options page runs on FakeHost, whose public fields let a test change the
 * host's state behind the page and see what the page then reports.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/cloud/CloudSettingsModel.h"
#include "app/cloud/CloudTestFixture.h"
#include "app/cloud/TranscriptionOptionsModel.h"
#include "app/cloud/UsageStatisticsModel.h"

namespace quillory {
namespace {

using ::testing::ElementsAre;
using testing::MockReply;
using testing::runUntil;

// Builds a usage record in seconds, the unit the rows turn into minutes. The import figures stay
// unset, so the default result has two rows.
CloudClient::Usage usage(double audio, double limit, std::int64_t rewrites = 0, std::int64_t rewriteLimit = 100) {
  CloudClient::Usage u;
  u.audioSeconds = audio;
  u.audioLimitSeconds = limit;
  u.rewrites = rewrites;
  u.rewriteLimit = rewriteLimit;
  return u;
}

TEST(CloudSettingsModelTest, UsageRowsShowMinutesAndBars) {
  // 90 seconds are 1.5 minutes and show as 1, since part minutes are dropped, while the bar uses
  // the exact 90 / 600 = 0.15. 120 of 100 rewrites would be 1.2; the bar stops at 1.0.
  EXPECT_THAT(cloudUsageRows(usage(90, 600, 120, 100)),
              ElementsAre(UsageRow{"1 of 10 dictation minutes", 0.15, false},
                          UsageRow{"120 of 100 rewrites", 1.0, true}));
  // A limit of zero must give an empty bar, not the result of a division by zero.
  EXPECT_THAT(cloudUsageRows(usage(0, 0, 0, 0)), ElementsAre(UsageRow{"0 of 0 dictation minutes", 0, false},
                                                             UsageRow{"0 of 0 rewrites", 0, false}));
  // 570 / 600 is 0.95, above the 0.9 at which the bar is still blue.
  EXPECT_TRUE(cloudUsageRows(usage(570, 600))[0].amber);
  EXPECT_FALSE(cloudUsageRows(usage(540, 600))[0].amber);  // exactly 0.9 stays blue
  auto withImport = usage(60, 600);
  withImport.importSeconds = 300;
  EXPECT_EQ(cloudUsageRows(withImport).size(), 2u);  // one import figure only: no import row
  withImport.importLimitSeconds = 3000;
  // With both figures the import row stands between dictation and rewrites: 300 s are 5 minutes,
  // 3000 s are 50, and 300 / 3000 = 0.1.
  const auto rows = cloudUsageRows(withImport);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], (UsageRow{"5 of 50 import minutes", 0.1, false}));
  // 1e30 seconds are more minutes than a 64-bit integer holds, so the count stops at the largest
  // value instead of overflowing in the conversion.
  EXPECT_EQ(cloudUsageRows(usage(1e30, 60))[0].text, "9223372036854775807 of 1 dictation minutes");
  // The rewrite row has a singular form; the dictation row just above keeps "minutes" even with a
  // limit of 1.
  EXPECT_EQ(cloudUsageRows(usage(0, 60, 1, 1))[1], (UsageRow{"1 of 1 rewrite", 1.0, true}));
}

class CloudSettingsPageTest : public testing::CloudTestFixture {};

TEST_F(CloudSettingsPageTest, FollowsTheAccount) {
  MemorySecretStore secrets;
  // The client is pointed at the mock server's own address. The account is declared before the
  // page, which refers to it, and so outlives it.
  CloudAccount account(CloudClient::create(session, servers.http.origin().toStdString()), secrets);
  bool useCloud = false;
  // The page holds no switch of its own: it reads and writes the setting through these two
  // functions.
  CloudSettingsModel page(account, [&] { return useCloud; }, [&](bool on) { useCloud = on; });
  EXPECT_FALSE(page.showUsage());
  EXPECT_FALSE(page.showError());
  page.setUseCloud(true);
  EXPECT_TRUE(useCloud);

  bool signedIn = false;
  // The session arrives through the callback, so the usage checks have to wait for it.
  account.ensureSession([&](Outcome<std::string>) { signedIn = true; });
  ASSERT_TRUE(runUntil([&] { return signedIn; }));
  EXPECT_TRUE(page.showUsage());
  EXPECT_EQ(page.usageRows().size(), 2);
  // The day and month are left open, but the year must be 2027.
  EXPECT_THAT(page.usageFooter().toStdString(),
              ::testing::MatchesRegex("They start again on .* 2027\\. The accurate model's minutes count twice\\."));

  int changes = 0;
  QObject::connect(&page, &CloudSettingsModel::changed, [&] { ++changes; });
  // The 503 answers a single status request. pageShown() uses it up, so the request made by
  // checkAgain() gets the server's normal reply and the error goes away.
  servers.http.once("GET", "/api/ai/status", MockReply::json(503, ""));
  page.pageShown();
  ASSERT_TRUE(runUntil([&] { return page.showError(); }));
  EXPECT_EQ(page.errorText(), "Quillory Cloud didn't answer (503). Try again in a moment.");
  // Only the fact of a change is checked, so the page may signal more than once for one request.
  EXPECT_GT(changes, 0);
  page.checkAgain();
  ASSERT_TRUE(runUntil([&] { return !page.showError(); }));
}

// Keeps the host's state in plain fields. `saves` counts writes of the transcription record only;
// the cleanup switch is stored apart from it and is not counted.
class FakeHost final : public TranscriptionOptionsHost {
 public:
  TranscriptionSettings transcriptionSettings() const override { return settings; }
  void setTranscriptionSettings(const TranscriptionSettings& s) override {
    settings = s;
    ++saves;
  }
  TranscriptionModel model() const override { return modelChoice; }
  AIProvider transcriptionProvider() const override { return provider; }
  bool autoCleanup() const override { return cleanup; }
  void setAutoCleanup(bool on) override { cleanup = on; }
  std::optional<double> lastTranscriptionConfidence() const override { return confidence; }
  bool canUseLiveTranscription() const override { return live; }
  bool transcriptionTargetIsOpenAI() const override { return openAIHost; }

  TranscriptionSettings settings;
  TranscriptionModel modelChoice = TranscriptionModel::fast;
  AIProvider provider = AIProvider::openAI;
  bool cleanup = false;
  std::optional<double> confidence;
  bool live = true;
  bool openAIHost = true;
  int saves = 0;
};

TEST(TranscriptionOptionsModelTest, CardsFollowProviderModelAndDelivery) {
  FakeHost host;
  TranscriptionOptionsModel page(host);
  EXPECT_FALSE(page.showLiveCard());
  EXPECT_TRUE(page.showRecordedAudioCard());
  EXPECT_TRUE(page.chunkingEnabled());
  EXPECT_TRUE(page.showTemperature());
  EXPECT_TRUE(page.confidenceEnabled());
  EXPECT_EQ(page.thresholdText(), "Speech threshold: 0.50");
  EXPECT_EQ(page.temperatureText(), "Temperature: 0.0");
  EXPECT_EQ(page.confidenceText(), "");

  // Row 2 is live delivery and row 0 the finished transcript; the live card follows the stored
  // choice.
  page.selectDelivery(2);
  EXPECT_TRUE(page.showLiveCard());
  EXPECT_EQ(page.deliveryRows()[2].toMap()["selected"], true);
  page.selectDelivery(0);
  EXPECT_FALSE(page.showLiveCard());
  const QVariantMap first = page.deliveryRows()[0].toMap();
  EXPECT_EQ(first["selected"], true);
  EXPECT_EQ(first["title"], "Finished transcript");
  // The fields are set directly, with no signal to the page, so the checks hold only if the page
  // asks the host on each call.
  host.provider = AIProvider::openRouter;
  host.live = false;
  EXPECT_FALSE(page.showRecordedAudioCard());
  EXPECT_TRUE(page.showLiveRouteNote());

  host.provider = AIProvider::openAI;
  host.modelChoice = TranscriptionModel::whisper;
  // Index 2 is custom chunking. Whisper hides the speech detection controls without discarding the
  // choice, which is why they are back below as soon as the diarization model is set.
  page.setChunkingIndex(2);
  EXPECT_FALSE(page.chunkingEnabled());
  EXPECT_FALSE(page.showSpeechDetection());
  EXPECT_TRUE(page.showTemperature());
  EXPECT_FALSE(page.confidenceEnabled());
  host.modelChoice = TranscriptionModel::diarize;
  EXPECT_TRUE(page.showDiarizeNote());
  EXPECT_TRUE(page.showSpeechDetection());
  EXPECT_FALSE(page.showTemperature());
  host.modelChoice = TranscriptionModel::transcribe;
  // The model itself takes a chunking choice, but a target that is not OpenAI's turns the control
  // off.
  host.openAIHost = false;
  EXPECT_FALSE(page.chunkingEnabled());
  EXPECT_FALSE(page.confidenceEnabled());
}

TEST(TranscriptionOptionsModelTest, ControlsWriteTheRecordAtOnce) {
  FakeHost host;
  TranscriptionOptionsModel page(host);
  page.selectDelivery(1);  // already selected: still written
  EXPECT_EQ(host.saves, 1);
  // Both values lie outside their ranges and are stored at the nearest bound: 2100 becomes 2000,
  // and 0 becomes 100.
  page.setPrefixPaddingMS(2100);
  page.setSilenceDurationMS(0);
  EXPECT_EQ(page.prefixPaddingText(), "Audio before speech: 2000 ms");
  EXPECT_EQ(page.silenceDurationText(), "Pause before splitting: 100 ms");
  EXPECT_FALSE(page.delayEnabled());  // gpt-live-transcribe takes no delay
  EXPECT_FALSE(page.showLegacyNote());
  // Index 1 is gpt-realtime-whisper, which does take a delay.
  page.setLiveModelIndex(1);
  EXPECT_TRUE(page.delayEnabled());
  EXPECT_TRUE(page.showLegacyNote());
  // A stored delay that is not in the list selects no entry (-1), and the next choice replaces it:
  // index 2 is "medium".
  host.settings.liveDelay = "eventually";
  EXPECT_EQ(page.delayIndex(), -1);
  page.setDelayIndex(2);
  EXPECT_EQ(host.settings.liveDelay, "medium");
  page.setContext("Cardiology");
  page.setAutoCleanup(true);
  EXPECT_EQ(host.settings.context, "Cardiology");
  EXPECT_TRUE(host.cleanup);
  // Three decimals are shown, so -0.1234 reads -0.123.
  host.confidence = -0.1234;
  EXPECT_EQ(page.confidenceText(), "Last mean log probability: -0.123");
}

TEST(UsageStatisticsModelTest, CountersTotalsAndPrices) {
  // An empty record still gives the full list of eight device rows with zero values, but no model
  // rows.
  UsageSnapshot fresh;
  const auto rows = deviceRows(fresh);
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[1], (ValueRow{"Recorded minutes", "0.0"}));
  EXPECT_EQ(rows[6], (ValueRow{"Estimated known cost (USD)", "$0.0000"}));
  EXPECT_TRUE(modelRows(fresh).empty());

  UsageSnapshot counts;
  counts.recordedSeconds = 330;
  // The escapes are the UTF-8 bytes of the middle dot. The space after them is needed: a hex
  // escape takes in every hex digit that follows, so it would swallow the "c" of "cleanup".
  counts.byModel["OpenAI \xC2\xB7 gpt-4o-transcribe \xC2\xB7 transcription"] = {2, 2, 600, 0.009, 0};
  counts.byModel["OpenAI \xC2\xB7 gpt-4o-transcribe \xC2\xB7 cleanup"] = {1, 0, 0, 0, 1};
  const auto models = modelRows(counts);
  ASSERT_EQ(models.size(), 2u);
  // The cleanup entry was added second and comes first, so the rows are in the order of their
  // labels and not of insertion.
  EXPECT_EQ(models[0].label, "OpenAI \xC2\xB7 gpt-4o-transcribe \xC2\xB7 cleanup");
  EXPECT_EQ(models[1].value, "2 requests \xC2\xB7 10.0 minutes \xC2\xB7 $0.0090 known estimate");
  // The device rows add up the models: 2 + 1 = 3 requests, 600 s = 10.0 minutes, and 0 + 1 = 1 in
  // the last row. The recorded minutes come from recordedSeconds instead: 330 / 60 = 5.5.
  const auto device = deviceRows(counts);
  EXPECT_EQ(device[1].value, "5.5");
  EXPECT_EQ(device[4].value, "10.0");
  EXPECT_EQ(device[2].value, "3");
  EXPECT_EQ(device[6].value, "$0.0090");
  EXPECT_EQ(device[7].value, "1");

  const auto prices = priceRows();
  ASSERT_EQ(prices.size(), 8u);
  EXPECT_EQ(prices[0], (ValueRow{"gpt-transcribe", "About $0.0045 / minute"}));
  EXPECT_EQ(prices[5], (ValueRow{"gpt-4o-transcribe-diarize", "$2.50 input / $10 output per 1M tokens"}));
  EXPECT_EQ(prices[7], (ValueRow{"gpt-realtime-whisper", "$0.017 / min"}));
}

}  // namespace
}  // namespace quillory
