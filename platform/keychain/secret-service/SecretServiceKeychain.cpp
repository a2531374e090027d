#include "platform/keychain/secret-service/SecretServiceKeychain.h"

#include <memory>

#include "platform/gobject/GObjectLibrary.h"
#include "platform/gobject/GioLibrary.h"
#include "platform/keychain/secret-service/SecretLibrary.h"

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
  const bool noService = error != nullptr && (error->domain == gio::g_dbus_error_quark() ||
                                              error->domain == gio::g_io_error_quark() ||
                                              error->domain == G_SPAWN_ERROR);
  if (noService) throw KeychainError::noSecretService(detail);
  throw KeychainError(KeychainError::Kind::Failed,
                      "The keyring could not " + std::string(doing) + " the secret: " + detail);
}

// The calls block, and what they attach to the thread's main context stays in one of their own:
// the bus connection libsecret shares is made in it, so its "closed" signal, which ends the
// process, is never dispatched by the program's main loop (a keyring's bus that goes away, as a
// test's private one does, ends nothing).
class OwnMainContext {
 public:
  OwnMainContext() : context_(g_main_context_new()) { g_main_context_push_thread_default(context_); }
  ~OwnMainContext() {
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }
  OwnMainContext(const OwnMainContext&) = delete;
  OwnMainContext& operator=(const OwnMainContext&) = delete;

 private:
  GMainContext* context_;
};

// A call that needs libsecret, or the GIO it is built on: without them there is no service to
// talk to either.
template <typename Call>
auto withLibrary(Call call) {
  const OwnMainContext context;
  try {
    return call();
  } catch (const LibraryUnavailable& error) {
    throw KeychainError::noSecretService(error.what());
  }
}

struct ItemsDeleter {
  void operator()(GList* items) const {
    g_list_free_full(items, [](gpointer item) { gobject::g_object_unref(item); });
  }
};
using ItemList = std::unique_ptr<GList, ItemsDeleter>;

// The items of the key, locked ones too; none are unlocked, so no prompt is shown. Unlocked ones
// come with their secrets when `flags` holds SECRET_SEARCH_LOAD_SECRETS.

ItemList search(const SecretKey& key, SecretSearchFlags flags, GCancellable* cancellable, ErrorPtr& error) {
  GHashTable* attributes = libsecret::secret_attributes_build(schema(), "service", key.service.c_str(), "account",
                                                              key.account.c_str(), nullptr);
  GError* raw = nullptr;
  ItemList found{libsecret::secret_service_search_sync(nullptr, schema(), attributes,
                                                       static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | flags),
                                                       cancellable, &raw)};
  g_hash_table_unref(attributes);
  error.reset(raw);
  return found;
}

}  // namespace

bool SecretServiceKeychain::isLocked(const SecretKey& key) {
  ErrorPtr error;
  const ItemList found = search(key, SECRET_SEARCH_NONE, cancellable(), error);
  bool locked = false;
  for (GList* item = found.get(); item != nullptr; item = item->next) {
    locked = locked || libsecret::secret_item_get_locked(static_cast<SecretItem*>(item->data));
  }
  return !error && locked;
}

SecretServiceKeychain::SecretServiceKeychain() = default;

SecretServiceKeychain::~SecretServiceKeychain() {
  if (cancellable_ != nullptr) gobject::g_object_unref(cancellable_);
}

GCancellable* SecretServiceKeychain::cancellable() {
  std::lock_guard lock(cancelling_);
  if (cancellable_ == nullptr) {
    cancellable_ = gio::g_cancellable_new();
    if (interrupted_) gio::g_cancellable_cancel(cancellable_);
  }
  return cancellable_;
}

void SecretServiceKeychain::interrupt() {
  std::lock_guard lock(cancelling_);
  interrupted_ = true;
  if (cancellable_ != nullptr) gio::g_cancellable_cancel(cancellable_);
}

std::optional<std::string> SecretServiceKeychain::read(const SecretKey& key) {
  return withLibrary([&]() -> std::optional<std::string> {
    GError* raw = nullptr;
    SecretValue* value = libsecret::secret_password_lookup_binary_sync(
        schema(), cancellable(), &raw, "service", key.service.c_str(), "account", key.account.c_str(), nullptr);
    ErrorPtr error(raw);
    if (error) fail(error.get(), "read");
    // Not found, or found in a keyring the user did not unlock: the lookup tells them apart no more.
    if (value == nullptr) {
      if (isLocked(key)) throw KeychainError::locked();
      return std::nullopt;
    }
    gsize length = 0;
    const gchar* bytes = libsecret::secret_value_get(value, &length);
    std::string result(bytes, length);
    libsecret::secret_value_unref(value);
    return result;
  });
}

std::optional<std::string> SecretServiceKeychain::readWithoutPrompt(const SecretKey& key) {
  return withLibrary([&]() -> std::optional<std::string> {
    ErrorPtr error;
    const ItemList found = search(key, SECRET_SEARCH_LOAD_SECRETS, cancellable(), error);
    if (error) fail(error.get(), "read");
    bool locked = false;
    for (GList* entry = found.get(); entry != nullptr; entry = entry->next) {
      auto* item = static_cast<SecretItem*>(entry->data);
      if (libsecret::secret_item_get_locked(item)) {
        locked = true;
        continue;
      }
      SecretValue* value = libsecret::secret_item_get_secret(item);
      if (value == nullptr) continue;
      gsize length = 0;
      const gchar* bytes = libsecret::secret_value_get(value, &length);
      std::string result(bytes, length);
      libsecret::secret_value_unref(value);
      return result;
    }
    if (locked) throw KeychainError::locked();
    return std::nullopt;
  });
}

void SecretServiceKeychain::save(const SecretKey& key, std::string_view secret) {
  withLibrary([&] {
    GCancellable* waiting = cancellable();
    SecretValue* value =
        libsecret::secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
    const std::string label = "Quillory: " + key.account;
    GError* raw = nullptr;
    const gboolean stored = libsecret::secret_password_store_binary_sync(
        schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value, waiting, &raw, "service",
        key.service.c_str(), "account", key.account.c_str(), nullptr);
    libsecret::secret_value_unref(value);
    ErrorPtr error(raw);
    if (error || !stored) fail(error.get(), "save");
  });
}

void SecretServiceKeychain::remove(const SecretKey& key) {
  withLibrary([&] {
    GError* raw = nullptr;
    libsecret::secret_password_clear_sync(schema(), cancellable(), &raw, "service", key.service.c_str(),
                                          "account", key.account.c_str(), nullptr);
    ErrorPtr error(raw);
    if (error) fail(error.get(), "remove");
  });
}

}  // namespace quillory
