/*
 * Converts a provider to its display name and its stored key, and a key back to the provider; keys
 * match exactly, so the display name "OpenAI" gives nullopt.
 */
#include "app/cloud/AIProvider.h"

namespace quillory {

std::string_view providerName(AIProvider provider) {
  return provider == AIProvider::openRouter ? "OpenRouter" : "OpenAI";
}

std::string_view providerKey(AIProvider provider) {
  return provider == AIProvider::openRouter ? "openRouter" : "openAI";
}

std::optional<AIProvider> providerFromKey(std::string_view key) {
  if (key == "openAI") return AIProvider::openAI;
  if (key == "openRouter") return AIProvider::openRouter;
  return std::nullopt;
}

}  // namespace quillory
