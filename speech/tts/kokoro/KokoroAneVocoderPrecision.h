#pragma once
// The precision of the vocoder model a Kokoro store loads: float16 reads "KokoroVocoder.mlmodelc",
// float32 the separately downloaded "KokoroVocoder_v2.mlmodelc".
#include <array>
#include <optional>
#include <string_view>

namespace sonwick {

enum class KokoroAneVocoderPrecision { float16, float32 };

namespace kokoroAneVocoderPrecision {

inline constexpr std::array<KokoroAneVocoderPrecision, 2> allCases = {KokoroAneVocoderPrecision::float16,
                                                                      KokoroAneVocoderPrecision::float32};
inline std::string_view rawValue(KokoroAneVocoderPrecision precision) {
  return precision == KokoroAneVocoderPrecision::float32 ? "float32" : "float16";
}
inline std::optional<KokoroAneVocoderPrecision> fromRawValue(std::string_view text) {
  for (const auto precision : allCases) {
    if (rawValue(precision) == text) return precision;
  }
  return std::nullopt;
}

}  // namespace kokoroAneVocoderPrecision

}  // namespace sonwick
