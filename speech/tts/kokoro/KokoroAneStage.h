#pragma once
// The seven stage models of the staged Kokoro pipeline, in chain order, with the file name of
// each compiled model in a variant's repository folder.
#include <array>
#include <optional>
#include <string_view>

namespace sonwick {

enum class KokoroAneStage { albert, postAlbert, alignment, prosody, noise, vocoder, tail };

namespace kokoroAneStage {

inline constexpr std::array<KokoroAneStage, 7> allCases = {
    KokoroAneStage::albert,  KokoroAneStage::postAlbert, KokoroAneStage::alignment, KokoroAneStage::prosody,
    KokoroAneStage::noise,   KokoroAneStage::vocoder,    KokoroAneStage::tail};

// "albert", "postAlbert", ...: the stage's name in errors.
std::string_view rawValue(KokoroAneStage stage);
std::optional<KokoroAneStage> fromRawValue(std::string_view text);
// "KokoroAlbert.mlmodelc", ..., "KokoroTail_v2.mlmodelc".
std::string_view bundleName(KokoroAneStage stage);

}  // namespace kokoroAneStage

}  // namespace sonwick
