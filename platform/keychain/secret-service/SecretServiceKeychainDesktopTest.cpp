// Runs the libsecret backend against a real GNOME Keyring on a private D-Bus session bus that
// this test starts and stops itself, with a fresh login keyring unlocked by a password.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/files/PrivateTempDir.h"
#include "platform/keychain/secret-service/SecretServiceKeychain.h"
#include "tests/desktop/PrivateKeyring.h"

namespace quillory {
namespace {

using testing::commandOutput;

class KeyringEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    keyring_ = std::make_unique<testing::PrivateKeyring>(folder_.path());
    ASSERT_EQ(keyring_->problem(), "");
  }
  void TearDown() override { keyring_.reset(); }

 private:
  files::PrivateTempDir folder_{"quillory-keyring"};
  std::unique_ptr<testing::PrivateKeyring> keyring_;
};

const auto* const kKeyring = ::testing::AddGlobalTestEnvironment(new KeyringEnvironment);

const SecretKey kOpenAI{"com.brindle.app", "openai-api-key"};
const SecretKey kSession{"com.brindle.app", "quillory-cloud-session"};

TEST(SecretServiceKeychainDesktop, SavesReplacesReadsAndRemoves) {
  SecretServiceKeychain keychain;
  EXPECT_EQ(keychain.read(kOpenAI), std::nullopt);
  keychain.save(kOpenAI, "sk-first");
  keychain.save(kOpenAI, "sk-second");
  keychain.save(kSession, "token");
  EXPECT_EQ(keychain.read(kOpenAI), "sk-second");
  EXPECT_EQ(keychain.read(kSession), "token");
  EXPECT_EQ(keychain.read({"other.service", kOpenAI.account}), std::nullopt);
  EXPECT_EQ(keychain.readWithoutPrompt(kOpenAI), "sk-second");
  EXPECT_EQ(keychain.readWithoutPrompt({"other.service", kOpenAI.account}), std::nullopt);

  keychain.remove(kOpenAI);
  EXPECT_EQ(keychain.read(kOpenAI), std::nullopt);
  keychain.remove(kOpenAI);  // already gone: no error
  EXPECT_EQ(keychain.read(kSession), "token");
}

TEST(SecretServiceKeychainDesktop, KeepsBytesThatAreNotUtf8) {
  SecretServiceKeychain keychain;
  const std::string bytes("ok\xff\xfe\0end", 8);
  keychain.save(kOpenAI, bytes);
  EXPECT_EQ(keychain.read(kOpenAI), bytes);
  keychain.remove(kOpenAI);
}

// The desktop's own keyring tools find what the program stores, and the program finds what they
// store, by the two attributes alone.
TEST(SecretServiceKeychainDesktop, SharesItemsWithTheDesktopsKeyringTools) {
  SecretServiceKeychain keychain;
  keychain.save(kOpenAI, "sk-from-quillory");
  EXPECT_EQ(commandOutput("secret-tool lookup service com.brindle.app account openai-api-key"),
            "sk-from-quillory");
  keychain.remove(kOpenAI);

  ASSERT_EQ(std::system("printf 'sk-from-the-tool' | secret-tool store --label=key "
                        "service com.brindle.app account openai-api-key"),
            0);
  EXPECT_EQ(keychain.read(kOpenAI), "sk-from-the-tool");
  keychain.remove(kOpenAI);
  EXPECT_EQ(commandOutput("secret-tool lookup service com.brindle.app account openai-api-key"), "");
}

// A key in a keyring locked again, whose unlock prompt cannot be shown here (no display), is no
// missing key, whether the read may prompt or not. It leaves the keyring locked (unlocking needs the prompt), so it stays the last test.
TEST(SecretServiceKeychainDesktop, AKeyInALockedKeyringIsToldFromAMissingOne) {
  SecretServiceKeychain keychain;
  keychain.save(kOpenAI, "sk-locked-away");
  const std::string collection = "/org/freedesktop/secrets/collection/login";
  ASSERT_EQ(std::system(("dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets "
                         "org.freedesktop.Secret.Service.Lock array:objpath:" + collection + " >/dev/null")
                            .c_str()),
            0);
  for (const bool prompting : {false, true}) {
    try {
      prompting ? keychain.read(kOpenAI) : keychain.readWithoutPrompt(kOpenAI);
      ADD_FAILURE() << "a locked key read as nothing or as a value";
    } catch (const KeychainError& error) {
      EXPECT_EQ(error.kind(), KeychainError::Kind::Locked) << error.what();
    }
  }
  EXPECT_EQ(keychain.read({"other.service", kOpenAI.account}), std::nullopt);
  EXPECT_EQ(keychain.readWithoutPrompt({"other.service", kOpenAI.account}), std::nullopt);
}

}  // namespace
}  // namespace quillory
