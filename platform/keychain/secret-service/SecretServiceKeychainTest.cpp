#include <gtest/gtest.h>

#include "platform/files/PrivateTempDir.h"
#include "platform/keychain/secret-service/SecretServiceKeychain.h"
#include "tests/support/TestEnvironment.h"

namespace quillory {
namespace {

const SecretKey kOpenAI{"com.brindle.app", "openai-api-key"};

// Saving, reading and removing all fail as without a secret service, saying so and not the
// secret; returns the message of the save.
std::string failureWithoutService(SecretServiceKeychain& keychain) {
  std::string message;
  try {
    keychain.save(kOpenAI, "sk-secret");
    ADD_FAILURE() << "saving without a secret service must fail";
  } catch (const KeychainError& error) {
    EXPECT_EQ(error.kind(), KeychainError::Kind::NoSecretService);
    message = error.what();
    EXPECT_EQ(message.rfind("No secret service is available", 0), 0u) << message;
    EXPECT_EQ(message.find("sk-secret"), std::string::npos) << message;
  }
  EXPECT_THROW(keychain.read(kOpenAI), KeychainError);
  EXPECT_THROW(keychain.remove(kOpenAI), KeychainError);
  return message;
}

// A session bus that is not there: libsecret cannot reach any secret service.
TEST(SecretServiceKeychain, WithoutSecretServiceSavingFailsClearly) {
  files::PrivateTempDir dir;
  testing::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir.path() / "no-bus").string());
  testing::ScopedEnv display("DISPLAY", std::nullopt);
  SecretServiceKeychain keychain;
  failureWithoutService(keychain);
  // Nothing was written anywhere as a fallback.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// libsecret that cannot be opened: the same failure, naming the library, and `interrupt` still
// safe.
TEST(SecretServiceKeychain, WithoutLibsecretEveryCallFailsAsWithoutASecretService) {
  if (testing::hiddenLibraries().empty()) GTEST_SKIP() << "run by the test ending in _without_libraries";
  SecretServiceKeychain keychain;
  EXPECT_NE(failureWithoutService(keychain).find(testing::hiddenLibraries()), std::string::npos);
  keychain.interrupt();
  EXPECT_THROW(keychain.read(kOpenAI), KeychainError);
}

}  // namespace
}  // namespace quillory
