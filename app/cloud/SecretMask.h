#pragma once
// Secrets the program holds (API keys, the cloud session token) never reach the screen: every
// secret read from or saved to a secret store is remembered for the life of the process, and
// texts from outside that are shown to the user (a server's error text, for one) pass through
// maskSecrets first. A server that quotes the key it refused shows "••••" in its place.
#include <string>
#include <string_view>

namespace quillory {

// Secrets shorter than this are not masked: they would hide ordinary words, and no service
// issues keys that short.
inline constexpr std::size_t kShortestMaskedSecret = 8;

void rememberSecret(std::string_view secret);
// `text` with every occurrence of a remembered secret replaced by "••••".
std::string maskSecrets(std::string text);

}  // namespace quillory
