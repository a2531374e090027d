// The command-model card: its form and footer by the clean-up provider, the OpenAI fields, the
// OpenRouter rows' names from the catalogue, and one catalogue refresh when the list is stale.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include "app/cloud/CloudTestFixture.h"
#include "app/cloud/OpenRouterCatalog.h"
#include "app/cloud/SecretStore.h"
#include "app/dictation/SettingsModel.h"
#include "app/settings/CommandModelSettingsModel.h"
#include "platform/defaults/MemorySettingsStore.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/offscreen-views/OffscreenViews.h"

namespace quillory {
namespace {

class CommandModelSettingsTest : protected testing::OffscreenViews, public testing::CloudTestFixture {
 protected:
  CommandModelSettingsTest() : OffscreenViews("settings") {}
  MemorySettingsStore defaults;
  MemorySecretStore keychain;
  SettingsModel settings{defaults, keychain, scheduler, nullptr};
  OpenRouterCatalog catalog{session, hosts(), folder.path()};
  CommandModelSettingsModel card{settings, catalog};
};

TEST_F(CommandModelSettingsTest, TheFormFollowsTheCleanupProvider) {
  EXPECT_FALSE(card.usesOpenRouter());
  EXPECT_TRUE(card.footer().startsWith("Uses your OpenAI key and base URL, like cleanup."));
  EXPECT_EQ(card.commandModel(), "gpt-4.1-mini");
  EXPECT_EQ(card.commandRetryModel(), "gpt-4.1");
  card.setCommandModel("");  // an empty field stores an empty string; the view shows the placeholder
  card.setCommandRetryModel("gpt-5");
  EXPECT_EQ(defaults.stringValue("commandModel"), "");
  EXPECT_EQ(defaults.stringValue("commandRetryModel"), "gpt-5");

  QSignalSpy changed(&card, &CommandModelSettingsModel::changed);
  settings.setCleanupProvider(AIProvider::openRouter);
  EXPECT_GE(changed.count(), 1);
  EXPECT_TRUE(card.usesOpenRouter());
  EXPECT_EQ(card.footer(),
            "Uses your OpenRouter key, like cleanup. Following a free-text instruction needs a capable model; "
            "\"lite\" models often hand the text back unchanged.");
}

TEST_F(CommandModelSettingsTest, RowsNameTheModelsAndTheCatalogueIsRefreshedOnceWhenStale) {
  servers.openRouterModels = QJsonArray{QJsonObject{{"id", "openai/gpt-5.6-luna"}, {"name", "OpenAI: Luna"}}};
  settings.setOpenRouterCommandRetryModel("");
  // Before the catalogue knows the model, its identifier stands in; an empty one shows the default.
  EXPECT_EQ(card.openRouterModelSubtitle(), "openai/gpt-5.6-luna");
  EXPECT_EQ(card.openRouterRetrySubtitle(), "openai/gpt-5.6-luna-pro");

  QSignalSpy changed(&card, &CommandModelSettingsModel::changed);
  card.refreshCatalogIfStale();
  card.refreshCatalogIfStale();  // while one runs: none more
  ASSERT_TRUE(testing::runUntil([&] { return !catalog.models().empty() && !catalog.isLoading(); }));
  card.refreshCatalogIfStale();  // fresh: none
  testing::runUntil([] { return false; }, 50);
  EXPECT_EQ(servers.http.requests().size(), 1);
  EXPECT_GE(changed.count(), 1);
  EXPECT_EQ(card.openRouterModelSubtitle(), "OpenAI: Luna");
  settings.setOpenRouterCommandModel("x/unknown");
  EXPECT_EQ(card.openRouterModelSubtitle(), "x/unknown");
}

}  // namespace
}  // namespace quillory
