/*
 * Maps each pipeline stage to its text name and to its model's file name, and text back to a
 * stage. The reverse lookup runs through rawValue, so the two directions cannot disagree. A new
 * stage needs an entry in both switches and in `allCases`.
 */
#include "speech/tts/kokoro/KokoroAneStage.h"

#include "speech/models/ModelNames.h"

namespace sonwick::kokoroAneStage {

std::string_view rawValue(KokoroAneStage stage) {
  switch (stage) {
    case KokoroAneStage::albert: return "albert";
    case KokoroAneStage::postAlbert: return "postAlbert";
    case KokoroAneStage::alignment: return "alignment";
    case KokoroAneStage::prosody: return "prosody";
    case KokoroAneStage::noise: return "noise";
    case KokoroAneStage::vocoder: return "vocoder";
    case KokoroAneStage::tail: return "tail";
  }
  // Reached only by a value outside the enumeration, such as one made by a cast.
  return "albert";
}

std::optional<KokoroAneStage> fromRawValue(std::string_view text) {
  // The match is exact, case included: "postAlbert" is found, "postalbert" gives nothing.
  for (const auto stage : allCases) {
    if (rawValue(stage) == text) return stage;
  }
  return std::nullopt;
}

std::string_view bundleName(KokoroAneStage stage) {
  namespace names = ModelNames::KokoroAne;
  switch (stage) {
    case KokoroAneStage::albert: return names::albert;
    case KokoroAneStage::postAlbert: return names::postAlbert;
    case KokoroAneStage::alignment: return names::alignment;
    case KokoroAneStage::prosody: return names::prosody;
    case KokoroAneStage::noise: return names::noise;
    case KokoroAneStage::vocoder: return names::vocoder;
    case KokoroAneStage::tail: return names::tail;
  }
  return names::albert;
}

}  // namespace sonwick::kokoroAneStage
