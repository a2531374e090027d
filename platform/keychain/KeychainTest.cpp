/*
 * Checks that the in-memory keychain replaces, separates and removes items by their key, and
 * reports an absent service through the error's kind.
 */
#include <gtest/gtest.h>

#include "platform/keychain/MemoryKeychain.h"

namespace quillory {
namespace {

const SecretKey kOpenAI{"com.brindle.app", "openai-api-key"};

TEST(MemoryKeychain, OneItemPerServiceAndAccount) {
  MemoryKeychain keychain;
  keychain.save(kOpenAI, "sk-first");
  keychain.save(kOpenAI, "sk-second");
  // The same account under another service is a separate item, hence a count of 2 after three
  // saves.
  keychain.save({"other.service", kOpenAI.account}, "elsewhere");
  EXPECT_EQ(keychain.itemCount(), 2u);
  EXPECT_EQ(keychain.read(kOpenAI), "sk-second");
  keychain.remove(kOpenAI);
  keychain.remove(kOpenAI);
  EXPECT_EQ(keychain.read(kOpenAI), std::nullopt);

  keychain.setAvailable(false);
  try {
    keychain.save(kOpenAI, "sk-x");
    FAIL() << "saving without a secret service must fail";
  } catch (const KeychainError& error) {
    EXPECT_EQ(error.kind(), KeychainError::Kind::NoSecretService);
  }
}

}  // namespace
}  // namespace quillory
