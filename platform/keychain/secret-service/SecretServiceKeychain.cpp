#include "platform/keychain/secret-service/SecretServiceKeychain.h"

#include <libsecret/secret.h>

#include <memory>

namespace quillory {
namespace {

// Items are found by their two attributes alone, whatever schema name stored them, so that the
// desktop's keyring tools (secret-tool, Seahorse, KWallet's bridge) see and manage the same items.
const SecretSchema* schema() {
  static const SecretSchema value = {
      "com.brindle.GenericPassword",
      SECRET_SCHEMA_DONT_MATCH_NAME,
      {
          {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
      },
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &value;
}

struct ErrorDeleter {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorDeleter>;

// Errors of the D-Bus connection or of the service's name mean there is no service to talk to;
// anything else is the service's own refusal.
[[noreturn]] void fail(const GError* error, std::string_view doing) {
  const std::string detail = error != nullptr ? error->message : "unknown error";
  const bool noService = error != nullptr && (error->domain == G_DBUS_ERROR ||
                                              error->domain == G_IO_ERROR ||
                                              error->domain == G_SPAWN_ERROR);
  if (noService) throw KeychainError::noSecretService(detail);
  throw KeychainError(KeychainError::Kind::Failed,
                      "The keyring could not " + std::string(doing) + " the secret: " + detail);
}

}  // namespace

SecretServiceKeychain::SecretServiceKeychain() : cancellable_(g_cancellable_new()) {}

SecretServiceKeychain::~SecretServiceKeychain() { g_object_unref(cancellable_); }

void SecretServiceKeychain::interrupt() { g_cancellable_cancel(cancellable_); }

std::optional<std::string> SecretServiceKeychain::read(const SecretKey& key) {
  GError* raw = nullptr;
  SecretValue* value = secret_password_lookup_binary_sync(schema(), cancellable_, &raw, "service",
                                                          key.service.c_str(), "account",
                                                          key.account.c_str(), nullptr);
  ErrorPtr error(raw);
  if (error) fail(error.get(), "read");
  if (value == nullptr) return std::nullopt;
  gsize length = 0;
  const gchar* bytes = secret_value_get(value, &length);
  std::string result(bytes, length);
  secret_value_unref(value);
  return result;
}

void SecretServiceKeychain::save(const SecretKey& key, std::string_view secret) {
  SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()),
                                        "text/plain");
  const std::string label = "Quillory: " + key.account;
  GError* raw = nullptr;
  const gboolean stored = secret_password_store_binary_sync(
      schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value, cancellable_, &raw, "service",
      key.service.c_str(), "account", key.account.c_str(), nullptr);
  secret_value_unref(value);
  ErrorPtr error(raw);
  if (error || !stored) fail(error.get(), "save");
}

void SecretServiceKeychain::remove(const SecretKey& key) {
  GError* raw = nullptr;
  secret_password_clear_sync(schema(), cancellable_, &raw, "service", key.service.c_str(), "account",
                             key.account.c_str(), nullptr);
  ErrorPtr error(raw);
  if (error) fail(error.get(), "remove");
}

}  // namespace quillory
