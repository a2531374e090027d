/*
 * Drives the OpenRouter picker, the model row and the model page against a mock server that
 * answers with a list of three models. The settings live in memory, and the view models a test
 * builds share the fixture's one settings model and one catalogue, so a load or choice made
 * through one is seen by another. Loading is asynchronous: a test asks for it, then runs the event
 * loop until the catalogue has models or an error. Expectations placed before that wait describe
 * the empty catalogue.
 */
#include "app/settings/OpenRouterModelPickerModel.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "app/cloud/CloudTestFixture.h"
#include "app/cloud/OpenRouterCatalog.h"
#include "app/cloud/SecretStore.h"
#include "app/dictation/SettingsModel.h"
#include "app/settings/ModelSettingsModel.h"
#include "app/settings/OpenRouterModelRowModel.h"
#include "platform/defaults/MemorySettingsStore.h"
#include "tests/support/offscreen-views/OffscreenViews.h"

namespace quillory {
namespace {

using testing::MockReply;
using testing::runUntil;

// The mock servers would make a plain Qt application; the page views of this program need a
// graphical one, made first.
class GraphicalApplication : public ::testing::Environment {
 public:
  // Environments are set up before the first test starts, so the graphical application exists by
  // the time a fixture builds its servers.
  void SetUp() override { views_ = std::make_unique<testing::OffscreenViews>("settings"); }
  // Taken down after the last test, while main still runs, instead of during static destruction.
  void TearDown() override { views_.reset(); }

 private:
  std::unique_ptr<testing::OffscreenViews> views_;
};
// Registered during static initialisation, ahead of RUN_ALL_TESTS. GoogleTest owns the environment
// and deletes it, so it must not be deleted here.
const auto* const kApplication = ::testing::AddGlobalTestEnvironment(new GraphicalApplication);

QJsonObject listed(const char* id, const char* name, QJsonArray modalities, const char* prompt = "0.000002",
                   int context = 128000) {
  return {{"id", id},
          {"name", name},
          {"context_length", context},
          {"architecture", QJsonObject{{"input_modalities", modalities}}},
          {"pricing", QJsonObject{{"prompt", prompt}, {"completion", "0.00001"}}}};
}

class OpenRouterPagesTest : public testing::CloudTestFixture {
 protected:
  // Runs after the catalogue member is built but before a test asks for a load, so the first
  // request already gets these three models: two that take audio, and one that takes text alone.
  OpenRouterPagesTest() {
    servers.openRouterModels = QJsonArray{
        listed("google/gemini-audio", "Gemini Flash", {"text", "audio"}),
        listed("qwen/qwen-omni", "Qwen Omni", {"audio"}, "0", 0),
        listed("openai/gpt-mini", "GPT Mini", {"text"}),
    };
  }
  // Loads the list through the page, as showing it does when the catalogue is stale.
  void loadThrough(OpenRouterModelPickerModel& page) {
    page.appear();
    // The wait ends on an error as well, so a failed load does not sit until the time limit. A
    // failing ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(runUntil([&] { return !catalog.models().empty() || catalog.error(); }));
  }
  // Reads one key from each row as text, so a whole column compares in one expectation. Booleans
  // become "true" and "false", and a missing key gives an empty string.
  static QStringList column(const QVariantList& rows, const char* key) {
    QStringList values;
    for (const auto& row : rows) values << row.toMap()[key].toString();
    return values;
  }

  // Members are built in declaration order: the settings model takes references to both stores, so
  // they have to stand before it.
  MemorySettingsStore defaults;
  MemorySecretStore keychain;
  SettingsModel settings{defaults, keychain, scheduler};
  OpenRouterCatalog catalog{session, hosts(), folder.path()};
};

TEST_F(OpenRouterPagesTest, EachJobListsItsModelsAndPickingStoresTheChoice) {
  OpenRouterModelPickerModel audio(settings, catalog, OpenRouterModelJob::transcription);
  EXPECT_EQ(audio.title(), "Audio models");
  EXPECT_EQ(openRouterCatalogStatus(catalog, OpenRouterModelJob::transcription), "Loading the catalogue…");
  loadThrough(audio);
  // GPT Mini is missing because it lists no audio input.
  EXPECT_EQ(column(audio.rows(), "title"), (QStringList{"Gemini Flash", "Qwen Omni"}));
  EXPECT_EQ(column(audio.rows(), "icon"), (QStringList{"waveform", "waveform"}));
  // Qwen Omni was listed with price "0" and context 0: a zero price is still shown, while a zero
  // context drops that part of the text.
  EXPECT_EQ(column(audio.rows(), "subtitle"),
            (QStringList{"$2.00 in · $10.00 out · 128K context", "$0.000 in · $10.00 out"}));
  EXPECT_EQ(openRouterCatalogStatus(catalog, OpenRouterModelJob::transcription), "2 models available");

  // Needs no load of its own, since the catalogue was filled through the other page.
  OpenRouterModelPickerModel chat(settings, catalog, OpenRouterModelJob::command);
  EXPECT_EQ(chat.title(), "Chat models");
  // The text-only model stands in the middle although the server lists it last, so the rows do not
  // follow the server's order.
  EXPECT_EQ(column(chat.rows(), "icon"), (QStringList{"waveform", "text.bubble.fill", "waveform"}));
  EXPECT_EQ(column(chat.rows(), "selected"), (QStringList{"false", "false", "false"}));  // default id not listed

  int closed = 0;
  QObject::connect(&audio, &OpenRouterModelPickerModel::picked, [&] { ++closed; });
  audio.pick("qwen/qwen-omni");
  audio.pick("qwen/qwen-omni");  // the same again: written again, closes again
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(defaults.stringValue("openRouterTranscriptionModel"), "qwen/qwen-omni");
  EXPECT_EQ(column(audio.rows(), "selected"), (QStringList{"false", "true"}));
  EXPECT_EQ(settings.values().openRouterCleanupModel, "");  // the other jobs keep theirs
}

TEST_F(OpenRouterPagesTest, SearchKeepsItsPromptAndTellsNoMatchFromNoModels) {
  OpenRouterModelPickerModel page(settings, catalog, OpenRouterModelJob::cleanup);
  // Before the load the query is empty too, so the title speaks of models, not of matches.
  EXPECT_EQ(page.emptyTitle(), "No models");
  loadThrough(page);
  EXPECT_EQ(page.searchPrompt(), "Search 3 models");
  // Finds "GPT Mini" although the case differs, the words are swapped and there are blanks around
  // them: each word is looked for on its own.
  page.setQuery("  MINI gpt ");
  EXPECT_EQ(column(page.rows(), "title"), QStringList{"GPT Mini"});
  // The prompt counts the models of the job, not the one row the query leaves.
  EXPECT_EQ(page.searchPrompt(), "Search 3 models");
  page.setQuery("mistral");
  EXPECT_TRUE(page.rows().isEmpty());
  EXPECT_EQ(page.emptyTitle(), "No matches");
  EXPECT_EQ(page.emptyMessage(), "Try a different name, or the vendor — \"google\", \"qwen\".");
}

TEST_F(OpenRouterPagesTest, AFailedRefreshKeepsTheListAndShowsWhy) {
  OpenRouterModelPickerModel page(settings, catalog, OpenRouterModelJob::cleanup);
  EXPECT_EQ(page.footer(), "Prices are per million tokens, as OpenRouter quotes them.");
  loadThrough(page);
  EXPECT_TRUE(page.footer().contains(" List updated ")) << page.footer().toStdString();
  // Counted after the first load, so that a further request would show as a difference.
  const auto requests = servers.http.requests().size();
  page.appear();  // fresh: no second request
  OpenRouterModelRowModel row(settings, catalog, OpenRouterModelJob::cleanup);
  row.appear();
  // The condition never holds, so this just keeps the event loop turning up to its limit, giving
  // an unwanted request time to reach the server before the count is compared.
  runUntil([] { return false; }, 50);
  EXPECT_EQ(servers.http.requests().size(), requests);

  // Fails the next list request alone; the refresh after it gets the normal list again.
  servers.http.once("GET", "/api/v1/models", MockReply::json(500, "{}"));
  page.refresh();
  // Waits for the error as well as for the end of loading, because not loading is also the state
  // before a refresh begins.
  ASSERT_TRUE(runUntil([&] { return !page.isLoading() && !page.error().isEmpty(); }));
  EXPECT_EQ(page.error(), "OpenRouter did not return its model list.");
  // The models of the earlier load stay on show beside the error.
  EXPECT_EQ(page.rows().size(), 3);
  page.refresh();  // the retry row
  // A load that succeeds clears the error of the one before.
  ASSERT_TRUE(runUntil([&] { return !page.isLoading() && page.error().isEmpty(); }));
}

TEST_F(OpenRouterPagesTest, TheModelRowNamesTheChoiceOrAsksForOne) {
  OpenRouterModelRowModel row(settings, catalog, OpenRouterModelJob::transcription);
  EXPECT_EQ(row.title(), "Choose a model");
  EXPECT_EQ(row.subtitle(), "Loading the catalogue…");
  EXPECT_EQ(row.chevronValue(), "Required");
  EXPECT_TRUE(row.needsKey());
  EXPECT_TRUE(row.explanation().startsWith("OpenRouter has no transcription endpoint"));

  settings.setOpenRouterTranscriptionModel("google/gemini-audio");
  EXPECT_EQ(row.title(), "google/gemini-audio");  // not known before the catalogue loads
  // Title and subtitle are both the id until the catalogue can supply a name.
  EXPECT_EQ(row.subtitle(), "google/gemini-audio");
  EXPECT_EQ(row.chevronValue(), "");
  row.appear();
  // The row loads the shared catalogue itself, without a picker being opened.
  ASSERT_TRUE(runUntil([&] { return !catalog.models().empty(); }));
  EXPECT_EQ(row.title(), "Gemini Flash");
  settings.setOpenRouterKey("   ");  // blanks count as a key
  EXPECT_FALSE(row.needsKey());
}

TEST_F(OpenRouterPagesTest, TheModelPageOffersSixOpenAIModelsAndTheProvider) {
  ModelSettingsModel page(settings, &catalog);
  const QVariantList rows = page.modelRows();
  ASSERT_EQ(rows.size(), 6);
  // A fresh page already has exactly one model marked, with nothing chosen by the user yet.
  EXPECT_EQ(column(rows, "selected").count("true"), 1);
  EXPECT_EQ(rows[0].toMap()["subtitle"], "Recommended for recorded speech and mixed languages · About $0.0045 / minute");
  EXPECT_EQ(rows[1].toMap()["icon"], "bolt.fill");
  EXPECT_EQ(rows[5].toMap()["subtitle"],
            "Speaker-aware model; this app returns plain text · $2.50 input / $10 output per 1M tokens");
  EXPECT_EQ(column(page.providerRows(), "subtitle"),
            (QStringList{"Purpose-built transcription models", "Any model that listens to audio"}));

  page.chooseModel("whisper-1");
  page.chooseProvider("openRouter");
  EXPECT_TRUE(page.usesOpenRouter());
  EXPECT_EQ(defaults.stringValue("transcriptionProvider"), "openRouter");
  page.chooseProvider("openAI");
  // Row 4, counted from zero, is whisper-1, chosen before the provider went to OpenRouter and
  // back.
  EXPECT_EQ(column(page.modelRows(), "selected").indexOf("true"), 4);  // the model is kept across
}

}  // namespace
}  // namespace quillory
