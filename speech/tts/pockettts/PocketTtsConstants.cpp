/*
 * Maps each language to its raw name, repository folder, layer count and default temperature, and
 * checks a caller's temperature. The raw names are the base: the reverse lookup compares against
 * them, and most folder names are built from them.
 */
#include "speech/tts/pockettts/PocketTtsConstants.h"

#include "speech/runtime/ArgumentRange.h"

namespace sonwick {

std::string_view rawValue(PocketTtsLanguage language) {
  switch (language) {
    case PocketTtsLanguage::english: return "english";
    case PocketTtsLanguage::english2026Apr: return "english_2026-04";
    case PocketTtsLanguage::french24L: return "french_24l";
    case PocketTtsLanguage::german: return "german";
    case PocketTtsLanguage::german24L: return "german_24l";
    case PocketTtsLanguage::italian: return "italian";
    case PocketTtsLanguage::italian24L: return "italian_24l";
    case PocketTtsLanguage::portuguese: return "portuguese";
    case PocketTtsLanguage::portuguese24L: return "portuguese_24l";
    case PocketTtsLanguage::spanish: return "spanish";
    case PocketTtsLanguage::spanish24L: return "spanish_24l";
  }
  // Reached only by a value that is none of the enumerators.
  return {};
}

// Searches allPocketTtsLanguages, so a language missing from that array is not found even if
// rawValue knows it.
std::optional<PocketTtsLanguage> pocketTtsLanguage(std::string_view raw) {
  for (PocketTtsLanguage language : allPocketTtsLanguages) {
    if (rawValue(language) == raw) return language;
  }
  return std::nullopt;
}

std::string repoSubdirectory(PocketTtsLanguage language) {
  // The two English packs swapped folders when the newer one was published.
  if (language == PocketTtsLanguage::english) return "v2.1/english_2026-10";
  // Both English cases must come before the general rule, which would otherwise build each folder
  // from the raw name.
  if (language == PocketTtsLanguage::english2026Apr) return "v2.1/english";
  return "v2.1/" + std::string(rawValue(language));
}

int transformerLayers(PocketTtsLanguage language) {
  switch (language) {
    case PocketTtsLanguage::french24L:
    case PocketTtsLanguage::german24L:
    case PocketTtsLanguage::italian24L:
    case PocketTtsLanguage::portuguese24L:
    case PocketTtsLanguage::spanish24L: return 24;
    // A new 24-layer language needs its own case above, or it is taken for a 6-layer one.
    default: return 6;
  }
}

float defaultTemperature(PocketTtsLanguage language) {
  return language == PocketTtsLanguage::english ? 0.3f : PocketTtsConstants::temperature;
}

void checkTemperature(std::optional<float> temperature) {
  // No temperature given is accepted.
  if (!temperature) return;
  if (const auto refusal = ArgumentRange::atLeast(0).outside("PocketTTS temperature", *temperature)) {
    throw PocketTTSError::processingFailed(*refusal);
  }
}

}  // namespace sonwick
