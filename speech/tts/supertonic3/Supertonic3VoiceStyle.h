#pragma once
// Supertonic-3 voices: the ten shipped voice styles and the loader of a voice-style file, a JSON
// object with the conditioning tensors "style_ttl" (text encoder and vector estimator) and
// "style_dp" (duration predictor), each {"data": nested arrays, "dims": [...], "type": "..."}.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonwick {

enum class Supertonic3Voice { f1, f2, f3, f4, f5, m1, m2, m3, m4, m5 };

namespace Supertonic3Voices {

inline constexpr std::array<Supertonic3Voice, 10> allCases = {
    Supertonic3Voice::f1, Supertonic3Voice::f2, Supertonic3Voice::f3, Supertonic3Voice::f4, Supertonic3Voice::f5,
    Supertonic3Voice::m1, Supertonic3Voice::m2, Supertonic3Voice::m3, Supertonic3Voice::m4, Supertonic3Voice::m5};
inline constexpr Supertonic3Voice defaultVoice = Supertonic3Voice::m1;

std::string_view rawValue(Supertonic3Voice voice);           // "F1" ... "M5"
std::optional<Supertonic3Voice> fromRawValue(std::string_view raw);  // exact, upper case
std::optional<Supertonic3Voice> fromName(std::string_view name);     // upper-cased first
// The style file relative to the repository root: "voice_styles/" + raw value + ".json".
std::string fileName(Supertonic3Voice voice);

}  // namespace Supertonic3Voices

struct Supertonic3VoiceStyle {
  std::string name;  // the file's name without its last extension ("M1" for a shipped voice)
  std::vector<float> ttlValues;  // "style_ttl" flattened, row-major
  std::vector<int> ttlDims;      // 1, 50, 256 once loaded
  std::vector<float> dpValues;   // "style_dp" flattened, row-major
  std::vector<int> dpDims;       // 1, 8, 16 once loaded

  // voiceStyleLoadFailed for an unreadable or undecodable file (the reason of the latter starts
  // with "decode: "), voiceStyleShapeMismatch for dims other than the models' ("style_ttl" is
  // tested first). The value count is not checked here: shaping the tensor for a model does it.
  static Supertonic3VoiceStyle load(const std::filesystem::path& file);
};

}  // namespace sonwick
