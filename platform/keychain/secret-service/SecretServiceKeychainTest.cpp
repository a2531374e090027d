#include <gtest/gtest.h>

#include "platform/files/PrivateTempDir.h"
#include "platform/keychain/secret-service/SecretServiceKeychain.h"
#include "tests/support/TestEnvironment.h"

namespace quillory {
namespace {

const SecretKey kOpenAI{"com.brindle.app", "openai-api-key"};

// A session bus that is not there: libsecret cannot reach any secret service.
TEST(SecretServiceKeychain, WithoutSecretServiceSavingFailsClearly) {
  files::PrivateTempDir dir;
  testing::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir.path() / "no-bus").string());
  testing::ScopedEnv display("DISPLAY", std::nullopt);
  SecretServiceKeychain keychain;
  try {
    keychain.save(kOpenAI, "sk-secret");
    FAIL() << "saving without a secret service must fail";
  } catch (const KeychainError& error) {
    EXPECT_EQ(error.kind(), KeychainError::Kind::NoSecretService);
    EXPECT_EQ(std::string(error.what()).rfind("No secret service is available", 0), 0u)
        << error.what();
    EXPECT_EQ(std::string(error.what()).find("sk-secret"), std::string::npos);
  }
  EXPECT_THROW(keychain.read(kOpenAI), KeychainError);
  EXPECT_THROW(keychain.remove(kOpenAI), KeychainError);
  // Nothing was written anywhere as a fallback.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// libsecret that cannot be opened: the same clear failure as without a service, and `interrupt`
// still safe.
TEST(SecretServiceKeychain, WithoutLibsecretEveryCallFailsAsWithoutASecretService) {
  if (testing::hiddenLibraries().empty()) GTEST_SKIP() << "run by the test ending in _without_libraries";
  SecretServiceKeychain keychain;
  try {
    keychain.save(kOpenAI, "sk-secret");
    FAIL() << "saving without libsecret must fail";
  } catch (const KeychainError& error) {
    EXPECT_EQ(error.kind(), KeychainError::Kind::NoSecretService);
    EXPECT_EQ(std::string(error.what()).rfind("No secret service is available", 0), 0u) << error.what();
    EXPECT_NE(std::string(error.what()).find(testing::hiddenLibraries()), std::string::npos) << error.what();
  }
  EXPECT_THROW(keychain.read(kOpenAI), KeychainError);
  keychain.interrupt();
  EXPECT_THROW(keychain.remove(kOpenAI), KeychainError);
}

}  // namespace
}  // namespace quillory
