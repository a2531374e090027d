#include <gtest/gtest.h>

#include "app/cloud/SecretMask.h"
#include "app/cloud/SecretStore.h"
#include "app/cloud/ServiceError.h"

namespace quillory {
namespace {

TEST(SecretMask, StoredSecretsNeverReachTheUsersText) {
  MemorySecretStore store;
  store.saveSecret("sk-proj-Quoted0123456789", "openai-api-key");
  store.items["quillory-cloud-session"] = "session-token-abcdef";
  store.readSecret("quillory-cloud-session", SecretStore::Unlock::never, {});  // read, not saved: remembered all the same
  store.saveSecret("short", "openrouter-api-key");
  store.saveSecret("Ab3xY9qZ", "quillory-cloud-login");  // the shortest masked
  store.saveSecret("Qz7wR2k", "quillory-cloud-device");  // one shorter

  struct Case {
    ServiceError error;
    std::string shown;
  } cases[] = {
      {ServiceError::server("Incorrect API key provided: sk-proj-Quoted0123456789. Check it."),
       "Incorrect API key provided: ••••. Check it."},
      {ServiceError::cloudServer("token session-token-abcdef expired (session-token-abcdef)"),
       "token •••• expired (••••)"},
      // A remembered secret inside a longer one is masked with it, not left as a tail.
      {ServiceError::transport("sk-proj-Quoted0123456789XYZ"), "••••XYZ"},
      // Too short to be a key: ordinary words stay.
      {ServiceError::decoding("a short reply"), "a short reply"},
      {ServiceError::decoding("Ab3xY9qZ then Qz7wR2k"), "•••• then Qz7wR2k"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error.description(), c.shown);
  // The error itself keeps the server's text, for the log.
  EXPECT_EQ(cases[0].error.message(), "Incorrect API key provided: sk-proj-Quoted0123456789. Check it.");
}

}  // namespace
}  // namespace quillory
