/*
 * Keeps one process-wide set of secrets behind a mutex; rememberSecret adds to it and maskSecrets
 * replaces whatever it holds in a text.
 */
#include "app/cloud/SecretMask.h"

#include <mutex>
#include <set>

namespace quillory {
namespace {

struct Remembered {
  std::mutex lock;
  std::set<std::string, std::greater<>> secrets;  // longest first among shared prefixes
};

Remembered& remembered() {
  static Remembered shared;
  return shared;
}

}  // namespace

void rememberSecret(std::string_view secret) {
  if (secret.size() < kShortestMaskedSecret) return;
  auto& r = remembered();
  std::lock_guard guard(r.lock);
  r.secrets.emplace(secret);
}

std::string maskSecrets(std::string text) {
  static constexpr std::string_view kMask = "••••";
  auto& r = remembered();
  std::lock_guard guard(r.lock);
  for (const auto& secret : r.secrets) {
    // The search goes on behind the inserted mask, so each pass moves forward and the loop ends.
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + kMask.size())) {
      text.replace(at, secret.size(), kMask);
    }
  }
  return text;
}

}  // namespace quillory
