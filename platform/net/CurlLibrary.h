#pragma once
// libcurl's functions as the session and the URL helpers call them: looked up in the library when
// first called (see LazyLibrary), so a program that fetches and parses no URL through it never
// loads libcurl or the TLS, Kerberos, LDAP and SSH libraries it pulls in. Called as
// `lib::curl_easy_init()`, with libcurl's own prototypes (its type-checking macros are off in
// this area: CMakeLists.txt); a missing library throws `LibraryUnavailable`.
#include <curl/curl.h>

#include "platform/library/LazyLibrary.h"

namespace quillory::net::lib {

const LazyLibrary& curlLibrary();

#define QUILLORY_CURL_FUNCTION(name) inline const LazyFunction<decltype(::name)> name{curlLibrary, #name};
QUILLORY_CURL_FUNCTION(curl_easy_cleanup)
QUILLORY_CURL_FUNCTION(curl_easy_init)
QUILLORY_CURL_FUNCTION(curl_easy_perform)
QUILLORY_CURL_FUNCTION(curl_easy_setopt)
QUILLORY_CURL_FUNCTION(curl_easy_strerror)
QUILLORY_CURL_FUNCTION(curl_free)
QUILLORY_CURL_FUNCTION(curl_global_init)
QUILLORY_CURL_FUNCTION(curl_slist_append)
QUILLORY_CURL_FUNCTION(curl_slist_free_all)
QUILLORY_CURL_FUNCTION(curl_url)
QUILLORY_CURL_FUNCTION(curl_url_cleanup)
QUILLORY_CURL_FUNCTION(curl_url_get)
QUILLORY_CURL_FUNCTION(curl_url_set)
#undef QUILLORY_CURL_FUNCTION

}  // namespace quillory::net::lib
