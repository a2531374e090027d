// Runs the libsecret backend against a real GNOME Keyring on a private D-Bus session bus that
// this test starts and stops itself, with a fresh login keyring unlocked by a password on
// standard input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/files/PrivateTempDir.h"
#include "platform/keychain/secret-service/SecretServiceKeychain.h"
#include "tests/desktop/PrivateSessionBus.h"

namespace quillory {
namespace {

using testing::commandOutput;

class PrivateKeyring : public ::testing::Environment {
 public:
  void SetUp() override {
    const auto& home = folder_.path();
    std::filesystem::create_directories(home / "run");
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    ::unsetenv("DISPLAY");

    // A bus without service activation, so only the keyring started here can answer.
    bus_ = std::make_unique<testing::PrivateSessionBus>(home / "bus");
    ASSERT_FALSE(bus_->address().empty()) << "dbus-daemon did not start";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_->address().c_str(), 1);

    ASSERT_EQ(std::system("printf 'test-password' | gnome-keyring-daemon --unlock --components=secrets "
                          ">/dev/null 2>&1"),
              0);
    ASSERT_EQ(std::system("gdbus wait --session --timeout 20 org.freedesktop.secrets"), 0)
        << "the keyring did not appear on the bus";
  }

  void TearDown() override { bus_.reset(); }

 private:
  files::PrivateTempDir folder_{"quillory-keyring"};
  std::unique_ptr<testing::PrivateSessionBus> bus_;
};

const auto* const kKeyring = ::testing::AddGlobalTestEnvironment(new PrivateKeyring);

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

}  // namespace
}  // namespace quillory
