// The API keys page's model over the real keyring (a GNOME Keyring of the test's own on a private
// bus): a typed key is found by the desktop's keyring tool and nowhere on disk or in the log, and
// with the keyring stopped, saving says so.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "app/audio/MainThread.h"
#include "app/cloud/KeychainSecretStore.h"
#include "app/dictation/SettingsModel.h"
#include "app/settings/APISettingsModel.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/defaults/FileSettingsStore.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/keychain/secret-service/SecretServiceKeychain.h"
#include "platform/log/Logger.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/desktop/PrivateKeyring.h"

namespace quillory {
namespace {

using testing::commandOutput;

TEST(APISettingsModelDesktop, KeysGoToTheKeyringOnlyAndAMissingKeyringIsNamed) {
  static int argc = 1;
  static char name[] = "api-keys-desktop-test";
  static char* argv[] = {name, nullptr};
  // The test program may already run one (the other desktop tests need a display's).
  std::unique_ptr<QCoreApplication> app;
  if (QCoreApplication::instance() == nullptr) app = std::make_unique<QCoreApplication>(argc, argv);
  files::PrivateTempDir home{"quillory-api-keys"};
  testing::PrivateKeyring keyring(home.path());
  ASSERT_EQ(keyring.problem(), "");

  const std::string key = "sk-proj-DesktopKey0123456789";
  ScopedLogCapture capture;
  VirtualScheduler scheduler;
  FileSettingsStore defaults(home.path() / "config" / "settings.json");
  SecretServiceKeychain keychain;
  KeychainSecretStore secrets(keychain, qtMainThread());
  SettingsModel settings(defaults, secrets, scheduler);
  APISettingsModel page(settings);
  ASSERT_TRUE(testing::waitUntil([&] { return page.keyringMessage().isEmpty(); }, 20));

  page.setApiKey(QString::fromStdString(key + "\n"));
  page.setBaseURL("https://llm.example.com/v1");
  page.leave();
  const std::string lookup = "secret-tool lookup service com.brindle.app account openai-api-key";
  ASSERT_TRUE(testing::waitUntil([&] { return commandOutput(lookup) == key; }, 20)) << commandOutput(lookup);
  // The settings file holds what was typed beside the key, but not the key.
  EXPECT_NE(commandOutput("grep -l llm.example.com " + (home.path() / "config" / "settings.json").string()), "");
  EXPECT_EQ(commandOutput("grep -rl --binary-files=text '" + key + "' " + home.path().string()), "");
  for (const auto& line : capture.sink().messages()) EXPECT_EQ(line.find(key), std::string::npos) << line;

  keyring.stop();
  page.setOpenRouterKey("sk-or-v1-AfterTheKeyringStopped");
  ASSERT_TRUE(testing::waitUntil([&] { return !page.keyringMessage().isEmpty(); }, 30));
  EXPECT_TRUE(page.keyringMessage().startsWith("No secret service is available")) << page.keyringMessage().toStdString();
  EXPECT_EQ(page.openRouterKey(), "sk-or-v1-AfterTheKeyringStopped");  // still used while the program runs
}

}  // namespace
}  // namespace quillory
