/*
 * Tests run the secret and login functions against an in-memory keychain and an Autostart entry,
 * checking both what the calls return and the state they leave behind.
 */
#include "app/shell/Secrets.h"

#include <gtest/gtest.h>

#include "platform/desktop/Autostart.h"
#include "platform/keychain/MemoryKeychain.h"
#include "tests/support/TestEnvironment.h"

namespace quillory {
namespace {

TEST(SecretsTest, SaveReadAndRemove) {
  MemoryKeychain keychain;
  EXPECT_EQ(readSecret(keychain, kOpenAIKeyAccount), "");  // never saved: empty, no error
  saveSecret(keychain, "sk-one", kOpenAIKeyAccount);
  saveSecret(keychain, "sk-two", kOpenAIKeyAccount);
  EXPECT_EQ(readSecret(keychain, kOpenAIKeyAccount), "sk-two");
  EXPECT_EQ(keychain.itemCount(), 1u);
  // An empty value takes the remove branch. Reading gives "" for a missing item and for an empty
  // one alike, so only the item count of 0 proves the removal.
  saveSecret(keychain, "", kOpenAIKeyAccount);
  EXPECT_EQ(readSecret(keychain, kOpenAIKeyAccount), "");
  EXPECT_EQ(keychain.itemCount(), 0u);

  // The byte FF never occurs in UTF-8, so the read turns it into U+FFFD, encoded as EF BF BD, and
  // keeps "ab".
  keychain.save(SecretKey{kSecretService, kCloudSessionAccount}, std::string("ab\xff", 3));
  EXPECT_EQ(readSecret(keychain, kCloudSessionAccount), "ab\xEF\xBF\xBD");
}

TEST(SecretsTest, AKeyThatCannotBeSavedIsReported) {
  MemoryKeychain keychain;
  keychain.setAvailable(false);
  EXPECT_THROW(saveSecret(keychain, "sk-one", kOpenRouterKeyAccount), KeychainError);
  // The same unavailable keychain makes a save throw, while a read gives "" whether it meets a
  // KeychainError or no item.
  EXPECT_EQ(readSecret(keychain, kOpenRouterKeyAccount), "");
}

TEST(SecretsTest, LaunchAtLoginChangesOnlyWhatDiffers) {
  testing::ScopedHome home;
  Autostart autostart("quillory", "Quillory", "/usr/bin/quillory");
  setLaunchAtLogin(autostart, true);
  EXPECT_EQ(autostart.status(), Autostart::Status::Enabled);
  setLaunchAtLogin(autostart, true);
  setLaunchAtLogin(autostart, false);
  EXPECT_EQ(autostart.status(), Autostart::Status::NotRegistered);
  // The status is already NotRegistered, so the call returns before it reaches disable().
  EXPECT_NO_THROW(setLaunchAtLogin(autostart, false));
}

}  // namespace
}  // namespace quillory
