#pragma once
// libsecret's functions as the keychain calls them: looked up in the library when first called
// (see LazyLibrary), so a program starts without libsecret and the GIO it is built on, and opens
// them on the thread that first reads or stores a secret. Called as
// `libsecret::secret_value_new(...)`, with libsecret's own prototypes; a missing library throws
// `LibraryUnavailable`.
#include <libsecret/secret.h>

#include "platform/library/LazyLibrary.h"

namespace quillory::libsecret {

const LazyLibrary& secretLibrary();

#define QUILLORY_SECRET_FUNCTION(name) inline const LazyFunction<decltype(::name)> name{secretLibrary, #name};
QUILLORY_SECRET_FUNCTION(secret_value_get)
QUILLORY_SECRET_FUNCTION(secret_value_new)
QUILLORY_SECRET_FUNCTION(secret_value_unref)
QUILLORY_SECRET_FUNCTION(secret_service_search_sync)
QUILLORY_SECRET_FUNCTION(secret_item_get_locked)
QUILLORY_SECRET_FUNCTION(secret_item_get_secret)
#undef QUILLORY_SECRET_FUNCTION
// The attribute list ends with a null: the declarations' mark of that cannot go into a template
// argument, so these prototypes are written out.
inline const LazyFunction<GHashTable*(const SecretSchema*, ...)> secret_attributes_build{secretLibrary,
                                                                                      "secret_attributes_build"};
inline const LazyFunction<gboolean(const SecretSchema*, GCancellable*, GError**, ...)> secret_password_clear_sync{
    secretLibrary, "secret_password_clear_sync"};
inline const LazyFunction<SecretValue*(const SecretSchema*, GCancellable*, GError**, ...)>
    secret_password_lookup_binary_sync{secretLibrary, "secret_password_lookup_binary_sync"};
inline const LazyFunction<gboolean(const SecretSchema*, const gchar*, const gchar*, SecretValue*, GCancellable*,
                                   GError**, ...)>
    secret_password_store_binary_sync{secretLibrary, "secret_password_store_binary_sync"};

}  // namespace quillory::libsecret
