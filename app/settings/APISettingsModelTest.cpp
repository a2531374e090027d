#include "app/settings/APISettingsModel.h"

#include <gtest/gtest.h>

#include "app/cloud/SecretStore.h"
#include "app/dictation/SettingsModel.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/defaults/MemorySettingsStore.h"

namespace quillory {
namespace {

struct APISettingsModelTest : ::testing::Test {
  MemorySettingsStore defaults;
  MemorySecretStore keychain;
  VirtualScheduler scheduler;
};

TEST_F(APISettingsModelTest, KeysAreKeptAsTypedUntilThePageGoes) {
  SettingsModel settings(defaults, keychain, scheduler);
  APISettingsModel page(settings);
  page.setApiKey("sk-pasted\n");
  page.setOpenRouterKey(" sk-or-v1-x ");
  EXPECT_EQ(keychain.stored(kOpenAIKeyAccount), "sk-pasted\n");
  page.leave();
  EXPECT_EQ(page.apiKey(), "sk-pasted");
  EXPECT_EQ(keychain.stored(kOpenAIKeyAccount), "sk-pasted");
  EXPECT_EQ(keychain.stored(kOpenRouterKeyAccount), "sk-or-v1-x");
  EXPECT_FALSE(defaults.contains(kOpenAIKeyAccount));  // never in the settings file

  page.setApiKey("");
  EXPECT_FALSE(keychain.items.count(kOpenAIKeyAccount));
}

TEST_F(APISettingsModelTest, ResetShowsForAnyAddressButTheExactDefault) {
  SettingsModel settings(defaults, keychain, scheduler);
  APISettingsModel page(settings);
  EXPECT_FALSE(page.showsReset());
  const QString base = page.defaultBaseURL();
  for (const QString& typed : {base + "/", base + " ", QString(), QStringLiteral("http://localhost:8080/v1")}) {
    page.setBaseURL(typed);
    EXPECT_TRUE(page.showsReset()) << typed.toStdString();
    EXPECT_EQ(defaults.stringValue("baseURL"), typed.toStdString());  // stored as typed
  }
  page.resetBaseURL();
  EXPECT_FALSE(page.showsReset());
  EXPECT_EQ(page.baseURL(), base);
}

// What the page says about the keyring: waiting for it while it is locked, then nothing, and the
// reason when a key could not be kept.
TEST_F(APISettingsModelTest, TheKeyringsStateIsShown) {
  keychain.holding = true;
  SettingsModel settings(defaults, keychain, scheduler);
  APISettingsModel page(settings);
  int changes = 0;
  QObject::connect(&page, &APISettingsModel::changed, [&] { ++changes; });
  EXPECT_TRUE(page.keyringMessage().startsWith("Waiting for the keyring"));
  keychain.items[kOpenAIKeyAccount] = "sk-stored";
  keychain.answer();
  EXPECT_GT(changes, 0);
  EXPECT_EQ(page.keyringMessage(), "");
  EXPECT_EQ(page.apiKey(), "sk-stored");

  keychain.unavailable = "No secret service is available, so the secret was not stored.";
  page.setOpenRouterKey("sk-or-v1-new");
  EXPECT_EQ(page.keyringMessage().toStdString(), *keychain.unavailable);
}

// The program's start asks a locked keyring nothing; the page asks it to unlock when shown, and
// offers the unlock again after a dismissed prompt.
TEST_F(APISettingsModelTest, TheUnlockAsksALockedKeyringOnce) {
  keychain.items[kOpenAIKeyAccount] = "sk-stored";
  keychain.locked = true;
  keychain.unlockAccepted = false;
  SettingsModel settings(defaults, keychain, scheduler);
  APISettingsModel page(settings);
  EXPECT_EQ(keychain.prompts, 0);
  page.unlock();
  EXPECT_EQ(keychain.prompts, 1);
  EXPECT_TRUE(page.locked());
  EXPECT_EQ(page.apiKey(), "");
  EXPECT_NE(page.keyringMessage(), "");

  keychain.unlockAccepted = true;
  page.unlock();
  EXPECT_EQ(keychain.prompts, 2);
  EXPECT_FALSE(page.locked());
  EXPECT_EQ(page.apiKey(), "sk-stored");
  EXPECT_EQ(page.keyringMessage(), "");
  page.unlock();  // nothing locked: no prompt
  EXPECT_EQ(keychain.prompts, 2);
}

}  // namespace
}  // namespace quillory
