#pragma once
// Certificate authorities the user adds to the system's, as OpenSSL programs take them: the PEM
// file SSL_CERT_FILE names (a company proxy that inspects TLS, a self-hosted endpoint). Qt's TLS
// backend reads only the system's certificate folders, so the program adds them itself, before
// its first connection. Main thread.
#include <filesystem>
#include <optional>

namespace quillory {

// Adds the authorities of `file` (none: of SSL_CERT_FILE, when set) to those every connection of
// the program trusts; returns how many were added (0: no such file, or no certificate in it).
int trustAuthoritiesFromFile(std::optional<std::filesystem::path> file = std::nullopt);

}  // namespace quillory
