/*
 * Converts the engine's enumerations to text and back, and picks the voices, repository and
 * language that go with them. Reading text has no table of its own: it searches the listed cases
 * through rawValue, so both directions stay in step. Returned views and spans point at static data
 * and stay valid. The returns after the switches serve only values outside the enumeration.
 */
#include "speech/tts/paradee/ParadeeConstants.h"

namespace sonwick::Paradee {
namespace {

// Returns the first case whose rawValue equals `raw`, or nullopt. A new enumerator is found only
// once it is also in the array passed as `cases`.
template <class Enum, std::size_t N>
std::optional<Enum> fromRaw(const std::array<Enum, N>& cases, std::string_view raw) {
  for (const Enum c : cases) {
    if (rawValue(c) == raw) return c;
  }
  return std::nullopt;
}

constexpr ParadeeVoice versionOneVoices[] = {ParadeeVoice::afHeart};
// Same order as the start of allVoices, so a voice's position in any version's list equals its
// voiceIndex.
constexpr ParadeeVoice versionTwoVoices[] = {ParadeeVoice::afHeart, ParadeeVoice::bfIsabella, ParadeeVoice::amPuck,
                                             ParadeeVoice::bmFable};

}  // namespace

std::string_view rawValue(ParadeeVersion version) {
  switch (version) {
    case ParadeeVersion::v10: return "1.0";
    case ParadeeVersion::v12: return "1.2";
    case ParadeeVersion::v13: return "1.3";
  }
  return "";
}

// Anything other than int8 reads as fp32, so a third variant would need its own branch here and in
// repo.
std::string_view rawValue(ParadeeVariant variant) { return variant == ParadeeVariant::int8 ? "int8" : "fp32"; }

std::string_view rawValue(ParadeeLanguage language) {
  switch (language) {
    case ParadeeLanguage::americanEnglish: return "en-us";
    case ParadeeLanguage::britishEnglish: return "en-gb";
    case ParadeeLanguage::hindi: return "hi";
    case ParadeeLanguage::french: return "fr";
    case ParadeeLanguage::spanish: return "es";
  }
  return "";
}

std::string_view rawValue(ParadeeVoice voice) {
  // Indexed by voiceIndex, so the names must follow the order of ParadeeVoice: bmFable is 3 and
  // gives "bm_fable". A voice added without a name would read past the end.
  static constexpr std::string_view names[] = {"af_heart", "bf_isabella", "am_puck", "bm_fable",
                                               "hf_alpha", "hm_omega",    "ff_siwis", "em_alex"};
  return names[voiceIndex(voice)];
}

std::optional<ParadeeVersion> versionFromRawValue(std::string_view raw) { return fromRaw(allVersions, raw); }
std::optional<ParadeeVariant> variantFromRawValue(std::string_view raw) { return fromRaw(allVariants, raw); }
std::optional<ParadeeLanguage> languageFromRawValue(std::string_view raw) { return fromRaw(allLanguages, raw); }
std::optional<ParadeeVoice> voiceFromRawValue(std::string_view raw) { return fromRaw(allVoices, raw); }

std::span<const ParadeeVoice> voices(ParadeeVersion version) {
  switch (version) {
    case ParadeeVersion::v10: return versionOneVoices;
    case ParadeeVersion::v12: return versionTwoVoices;
    // The newest version offers all eight voices, against one for v10 and four for v12.
    case ParadeeVersion::v13: return allVoices;
  }
  return {};
}

std::string_view subdirectory(ParadeeVariant variant) { return rawValue(variant); }

Repo repo(ParadeeVariant variant, ParadeeVersion version) {
  const bool int8 = variant == ParadeeVariant::int8;
  switch (version) {
    case ParadeeVersion::v10: return int8 ? Repo::paradeeInt8 : Repo::paradeeFp32;
    case ParadeeVersion::v12: return int8 ? Repo::paradeeV12Int8 : Repo::paradeeV12Fp32;
    case ParadeeVersion::v13: return int8 ? Repo::paradeeV13Int8 : Repo::paradeeV13Fp32;
  }
  return Repo::paradeeInt8;
}

// isBritish relies on this mapping, so a new voice needs a case here; otherwise it would count as
// American English.
ParadeeLanguage language(ParadeeVoice voice) {
  switch (voice) {
    case ParadeeVoice::afHeart:
    case ParadeeVoice::amPuck: return ParadeeLanguage::americanEnglish;
    case ParadeeVoice::bfIsabella:
    case ParadeeVoice::bmFable: return ParadeeLanguage::britishEnglish;
    case ParadeeVoice::hfAlpha:
    case ParadeeVoice::hmOmega: return ParadeeLanguage::hindi;
    case ParadeeVoice::ffSiwis: return ParadeeLanguage::french;
    case ParadeeVoice::emAlex: return ParadeeLanguage::spanish;
  }
  return ParadeeLanguage::americanEnglish;
}

}  // namespace sonwick::Paradee
