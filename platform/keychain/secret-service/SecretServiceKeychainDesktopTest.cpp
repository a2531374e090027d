// Runs the libsecret backend against a real GNOME Keyring on a private D-Bus session bus that
// this test starts and stops itself, with a fresh login keyring unlocked by a password on
// standard input.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/files/PrivateTempDir.h"
#include "platform/keychain/secret-service/SecretServiceKeychain.h"

namespace quillory {
namespace {

std::string runAndRead(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return {};
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) out += buffer;
  return out;
}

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
    const auto config = home / "bus.conf";
    std::ofstream(config) << R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=)" << home.string() << R"(</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
    std::istringstream started(runAndRead("dbus-daemon --fork --print-address=1 --print-pid=1 --config-file=" +
                                          config.string() + " 2>/dev/null"));
    std::string address;
    started >> address >> busPid_;
    ASSERT_FALSE(address.empty()) << "dbus-daemon did not start";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

    ASSERT_EQ(std::system("printf 'test-password' | gnome-keyring-daemon --unlock --components=secrets "
                          ">/dev/null 2>&1"),
              0);
    ASSERT_EQ(std::system("gdbus wait --session --timeout 20 org.freedesktop.secrets"), 0)
        << "the keyring did not appear on the bus";
  }

  void TearDown() override {
    // The keyring daemon leaves when its bus goes away.
    if (busPid_ > 0) ::kill(busPid_, SIGTERM);
  }

 private:
  files::PrivateTempDir folder_{"quillory-keyring"};
  pid_t busPid_ = 0;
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

}  // namespace
}  // namespace quillory
