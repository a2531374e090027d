// The privacy page's sentences for each route, provider and cloud state, and the recent requests
// with their clearing.
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QSignalSpy>

#include "app/cloud/CloudAccount.h"
#include "app/cloud/NetworkSession.h"
#include "app/dictation/ControllerRig.h"
#include "app/notes-model/DateForm.h"
#include "app/settings/PrivacySettingsModel.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/mock-servers/MockServers.h"
#include "tests/support/offscreen-views/OffscreenViews.h"

namespace quillory {
namespace {

// The fixture is itself the controller rig, so tests reach its doubles and the log as their own
// members and change settings through model(). The page is made at first use and then kept, so a
// signal spy and later reads watch the same object.
class PrivacySettingsTest : public ::testing::Test, protected testing::OffscreenViews, public testing::ControllerRig {
 protected:
  PrivacySettingsTest() : OffscreenViews("settings"), ControllerRig("quillory-privacy-settings") {}
  PrivacySettingsModel& page() {
    if (!page_) {
      // Kept as a statement of its own: inside the call below, the order of evaluating arguments
      // is unspecified, and *log could be read before model() had made it.
      AppModel& app = model();  // makes the request log
      // A fixed time zone and locale keep the expected dates the same on every machine.
      page_ = std::make_unique<PrivacySettingsModel>(app, *log, Calendar("UTC", "en_US"));
    }
    return *page_;
  }
  // Declared in the derived class, so it is destroyed before the rig whose model and log it refers
  // to.
  std::unique_ptr<PrivacySettingsModel> page_;
};

TEST_F(PrivacySettingsTest, WhereWordsGoFollowsRouteAndProviders) {
  onDevice.installed.insert("whisper-small");
  model().setLocalModelID("whisper-small");
  model().setCleanupModel("gpt-4.1-nano");
  // Made after the setup calls, so that only the later setters are counted.
  QSignalSpy changed(&page(), &PrivacySettingsModel::changed);
  EXPECT_FALSE(page().isCloudActive());

  model().setTranscriptionRoute(TranscriptionRoute::cloud);
  EXPECT_EQ(page().routeFooter(), "Processing is Cloud: each recording is sent to the service above.");
  EXPECT_EQ(page().speechSummary(), "OpenAI · gpt-4o-mini-transcribe");
  EXPECT_EQ(page().rewriteSummary(), "OpenAI · gpt-4.1-nano · Command bar: gpt-4.1-mini");
  model().setCleanupProvider(AIProvider::openRouter);
  model().setOpenRouterCleanupModel("google/gemini-lite");
  // The command bar's model was not set here: it changed along with the clean-up provider.
  EXPECT_EQ(page().rewriteSummary(), "OpenRouter · google/gemini-lite · Command bar: openai/gpt-5.6-luna");
  EXPECT_GE(changed.count(), 3);  // each change of a setting redraws the page

  model().setTranscriptionRoute(TranscriptionRoute::hybrid);
  model().setTranscriptionProvider(AIProvider::openRouter);
  // An empty id takes the "no model chosen" branch, seen below as the second half of the hybrid
  // sentence.
  model().setOpenRouterTranscriptionModel("");
  EXPECT_EQ(page().routeFooter(),
            "Processing is Hybrid: audio goes to the cloud only when the on-device engine can't run.");
  EXPECT_EQ(page().speechSummary(), "On this device first (Whisper Small), otherwise OpenRouter · no model chosen");

  model().setTranscriptionRoute(TranscriptionRoute::local);
  EXPECT_EQ(page().routeFooter(), "Processing is set to On device: audio and text stay here.");
  EXPECT_EQ(page().speechSummary(), "On this device · Whisper Small");
  EXPECT_EQ(page().rewriteSummary(), "Off — On device keeps text on this device too");
}

TEST_F(PrivacySettingsTest, WithTheOwnCloudServiceActive) {
  testing::MockServers servers;
  QNetworkAccessManager manager;
  NetworkSession session{manager, scheduler};
  // The same token goes to the mock server and into the keychain, so the refresh presents a
  // session the server knows.
  servers.cloudTokens.insert("session-1");
  keychain.items[CloudAccount::kSessionAccount] = "session-1";
  CloudAccount account(CloudClient::create(session, servers.http.origin().toStdString()), keychain);
  bool refreshed = false;
  account.refresh([&] { refreshed = true; });
  // The callback sets the flag while the event loop runs; without a finished refresh the rest of
  // the test would mean nothing, hence ASSERT.
  ASSERT_TRUE(testing::runUntil([&] { return refreshed; }));
  // The account and the switch are set before the first page() call, which also builds the model.
  cloudAccount = &account;
  defaults.set("useCloud", true);
  ASSERT_TRUE(page().isCloudActive());
  EXPECT_EQ(page().speechSummary(), "Quillory Cloud · " + QString::fromStdString(model().transcriptionTarget().model));
  EXPECT_EQ(page().rewriteSummary(), "Quillory Cloud, which picks the model for each job");
  model().setTranscriptionRoute(TranscriptionRoute::local);
  EXPECT_EQ(page().rewriteSummary(), "Off — On device keeps text on this device too");
  // The account, session and servers are locals that end with this test, before the fixture does.
  // The page goes first because it refers to the model, then the model, which was given the
  // account.
  page_.reset();
  model_.reset();
}

TEST_F(PrivacySettingsTest, RecentRequestsShowTheNewestTwentyAndClear) {
  EXPECT_TRUE(page().requestRows().isEmpty());  // "Nothing has been sent yet"
  EXPECT_TRUE(page().requestsFooter().startsWith("The last 50 requests from this device"));
  const Date date = decodeIsoDate("2026-12-16T04:39:00Z");
  // These 49 and the one below make 50, exactly the log's limit. All share one date, so the order
  // of rows can only come from the order of recording.
  for (int i = 0; i < 49; ++i) log->record({"OpenAI", "old-" + std::to_string(i), 2.5, true, true, {}}, date);
  log->record({"OpenRouter", "google/gemini-lite", 0, false, false, {}}, date);

  const QVariantList rows = page().requestRows();
  ASSERT_EQ(rows.size(), 20);
  const QVariantMap newest = rows.front().toMap();
  EXPECT_EQ(newest["title"], "google/gemini-lite");
  // The escape is the narrow no-break space that en_US puts before AM; a plain space would not
  // match.
  EXPECT_EQ(newest["summary"].toString(), "Dec 16, 2026 at 4:39\u202FAM · OpenRouter · text · failed");
  EXPECT_EQ(newest["icon"], "text.bubble.fill");
  EXPECT_TRUE(newest["failed"].toBool());
  // The second row is "old-48", the last one the loop recorded.
  const QVariantMap audio = rows.at(1).toMap();
  EXPECT_EQ(audio["summary"].toString(), "Dec 16, 2026 at 4:39\u202FAM · OpenAI · 3 s of audio");  // 2.5 s rounds away from zero
  EXPECT_EQ(audio["icon"], "waveform");
  EXPECT_FALSE(audio["failed"].toBool());

  page().clearRequests();
  EXPECT_TRUE(page().requestRows().isEmpty());
  EXPECT_TRUE(RequestLog(defaults).entries().empty());  // also after a restart
}

}  // namespace
}  // namespace quillory
