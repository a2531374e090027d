#pragma once
// The Inflect engine's two sizes and fixed numbers: frame buckets of the synthesizer models, the
// encoder's token length, the latent widths, chunk length, defaults and the edge fade.
#include <array>
#include <optional>
#include <string_view>

namespace sonwick {

enum class InflectVariant { micro, nano };

namespace InflectVariants {
inline constexpr std::array<InflectVariant, 2> allCases{InflectVariant::micro, InflectVariant::nano};
// "micro" or "nano", also the variant's sub-folder of the repository.
std::string_view rawValue(InflectVariant variant);
// Exactly "micro" or "nano" (case-sensitive).
std::optional<InflectVariant> fromRawValue(std::string_view raw);
}  // namespace InflectVariants

namespace InflectConstants {
inline constexpr std::array<int, 8> frameBuckets{256, 384, 512, 640, 768, 896, 1024, 2048};
inline constexpr int maxFrames = 2048;
inline constexpr int sampleRate = 24000;
inline constexpr int hopLength = 256;
inline constexpr int encoderTokens = 512;
inline constexpr int maxPhonemeChunkChars = 240;
// Known symbols one chunk may hold: with a blank before, between and after them they fill at most
// the encoder's tokens.
inline constexpr int maxChunkIds = (encoderTokens - 1) / 2;
inline constexpr float defaultNoiseScale = 0.667F;
inline constexpr float defaultSpeed = 1.0F;
inline constexpr double edgeFadeMs = 5.0;
// 120 samples at 24 kHz.
inline constexpr int edgeFadeSamples = static_cast<int>(edgeFadeMs * sampleRate / 1000);
// Channels of the latent between the encoder and the synthesizer.
constexpr int interChannels(InflectVariant variant) { return variant == InflectVariant::micro ? 192 : 128; }
}  // namespace InflectConstants

}  // namespace sonwick
