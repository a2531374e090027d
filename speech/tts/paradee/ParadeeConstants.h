#pragma once
// What every part of the Paradee engine shares: the models' numbers, the weight variants and
// their repositories, the model versions with the voices each offers, the languages and the
// voices. Each enumeration has its raw text (`rawValue`), an exact, case-sensitive way back
// (`fromRawValue`) and its cases in declaration order (`allCases`).
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "speech/models/Repo.h"

namespace sonwick {

namespace ParadeeConstants {
inline constexpr int sampleRate = 24'000;
inline constexpr int samplesPerFrame = 600;  // 25 ms
inline constexpr int maxFrames = 4000;       // 100 s in one chunk
inline constexpr int maxPhonemeLength = 510;
inline constexpr int prosodyChannels = 224;
inline constexpr int textChannels = 512;
inline constexpr float defaultSpeed = 1.0F;
}  // namespace ParadeeConstants

enum class ParadeeVersion { v10, v12, v13 };
enum class ParadeeVariant { int8, fp32 };
enum class ParadeeLanguage { americanEnglish, britishEnglish, hindi, french, spanish };
// The position is the voice index the models receive.
enum class ParadeeVoice { afHeart, bfIsabella, amPuck, bmFable, hfAlpha, hmOmega, ffSiwis, emAlex };

namespace Paradee {

inline constexpr std::array<ParadeeVersion, 3> allVersions{ParadeeVersion::v10, ParadeeVersion::v12, ParadeeVersion::v13};
inline constexpr std::array<ParadeeVariant, 2> allVariants{ParadeeVariant::int8, ParadeeVariant::fp32};
inline constexpr std::array<ParadeeLanguage, 5> allLanguages{ParadeeLanguage::americanEnglish,
                                                             ParadeeLanguage::britishEnglish, ParadeeLanguage::hindi,
                                                             ParadeeLanguage::french, ParadeeLanguage::spanish};
inline constexpr std::array<ParadeeVoice, 8> allVoices{ParadeeVoice::afHeart, ParadeeVoice::bfIsabella,
                                                       ParadeeVoice::amPuck,  ParadeeVoice::bmFable,
                                                       ParadeeVoice::hfAlpha, ParadeeVoice::hmOmega,
                                                       ParadeeVoice::ffSiwis, ParadeeVoice::emAlex};

std::string_view rawValue(ParadeeVersion version);    // "1.0", "1.2", "1.3"
std::string_view rawValue(ParadeeVariant variant);    // "int8", "fp32"
std::string_view rawValue(ParadeeLanguage language);  // "en-us", "en-gb", "hi", "fr", "es"
std::string_view rawValue(ParadeeVoice voice);        // "af_heart", ...
std::optional<ParadeeVersion> versionFromRawValue(std::string_view raw);
std::optional<ParadeeVariant> variantFromRawValue(std::string_view raw);
std::optional<ParadeeLanguage> languageFromRawValue(std::string_view raw);
std::optional<ParadeeVoice> voiceFromRawValue(std::string_view raw);

// The voices a version's models know, in order.
std::span<const ParadeeVoice> voices(ParadeeVersion version);
// The variant's folder below each version: its raw value.
std::string_view subdirectory(ParadeeVariant variant);
Repo repo(ParadeeVariant variant, ParadeeVersion version = ParadeeVersion::v10);

inline int voiceIndex(ParadeeVoice voice) { return static_cast<int>(voice); }
ParadeeLanguage language(ParadeeVoice voice);
inline bool isBritish(ParadeeVoice voice) { return language(voice) == ParadeeLanguage::britishEnglish; }
inline bool isEnglish(ParadeeLanguage language) {
  return language == ParadeeLanguage::americanEnglish || language == ParadeeLanguage::britishEnglish;
}

}  // namespace Paradee

}  // namespace sonwick
