/*
 * Holds the voice catalogues and maps each language variant to its name, model repository, default
 * voice, catalogue and voice folder layout. The mappings are plain switches with an English
 * fallback for values outside the enumeration. Parsing a name runs the other way by trying each
 * listed case against rawValue, so the two directions cannot disagree. A new variant therefore has
 * to be added to allCases as well as to the switches, or its name will not parse.
 */
#include "speech/tts/kokoro/KokoroAneConstants.h"

namespace sonwick {

namespace KokoroAneConstants {

// Built on the first call, which C++ makes thread-safe for a local static, and kept until the
// program ends, so callers may hold the reference. The list goes beyond English: it also contains
// every Japanese, Spanish and French voice listed below, so a name found here does not settle the
// variant.
const std::vector<std::string>& englishVoices() {
  static const std::vector<std::string> voices = {
      "af_alloy", "af_aoede", "af_bella", "af_heart", "af_jessica", "af_kore", "af_nicole", "af_nova",
      "af_river", "af_sarah", "af_sky", "am_adam", "am_echo", "am_eric", "am_fenrir", "am_liam", "am_michael",
      "am_onyx", "am_puck", "am_santa", "bf_alice", "bf_emma", "bf_isabella", "bf_lily", "bm_daniel",
      "bm_fable", "bm_george", "bm_lewis", "ef_dora", "em_alex", "em_santa", "ff_siwis", "hf_alpha",
      "hf_beta", "hm_omega", "hm_psi", "if_sara", "im_nicola", "jf_alpha", "jf_gongitsune", "jf_nezumi",
      "jf_tebukuro", "jm_kumo", "pf_dora", "pm_alex", "pm_santa", "zf_xiaobei", "zf_xiaoni", "zf_xiaoxiao",
      "zf_xiaoyi", "zm_yunjian", "zm_yunxi", "zm_yunxia", "zm_yunyang",
  };
  return voices;
}

// No name here is shared with the English catalogue, although some have the same af_, bf_, zf_ or
// zm_ prefix. A prefix alone therefore cannot tell which catalogue a voice belongs to.
const std::vector<std::string>& mandarinVoices() {
  static const std::vector<std::string> voices = {
      "af_maple", "af_sol", "bf_vale", "zf_001", "zf_002", "zf_003", "zf_004", "zf_005", "zf_006", "zf_007",
      "zf_008", "zf_017", "zf_018", "zf_019", "zf_021", "zf_022", "zf_023", "zf_024", "zf_026", "zf_027",
      "zf_028", "zf_032", "zf_036", "zf_038", "zf_039", "zf_040", "zf_042", "zf_043", "zf_044", "zf_046",
      "zf_047", "zf_048", "zf_049", "zf_051", "zf_059", "zf_060", "zf_067", "zf_070", "zf_071", "zf_072",
      "zf_073", "zf_074", "zf_075", "zf_076", "zf_077", "zf_078", "zf_079", "zf_083", "zf_084", "zf_085",
      "zf_086", "zf_087", "zf_088", "zf_090", "zf_092", "zf_093", "zf_094", "zf_099", "zm_009", "zm_010",
      "zm_011", "zm_012", "zm_013", "zm_014", "zm_015", "zm_016", "zm_020", "zm_025", "zm_029", "zm_030",
      "zm_031", "zm_033", "zm_034", "zm_035", "zm_037", "zm_041", "zm_045", "zm_050", "zm_052", "zm_053",
      "zm_054", "zm_055", "zm_056", "zm_057", "zm_058", "zm_061", "zm_062", "zm_063", "zm_064", "zm_065",
      "zm_066", "zm_068", "zm_069", "zm_080", "zm_081", "zm_082", "zm_089", "zm_091", "zm_095", "zm_096",
      "zm_097", "zm_098", "zm_100",
  };
  return voices;
}

// Repeats five entries of the English catalogue; a change to one of these names has to be made in
// both lists.
const std::vector<std::string>& japaneseVoices() {
  static const std::vector<std::string> voices = {"jf_alpha", "jf_gongitsune", "jf_nezumi", "jf_tebukuro", "jm_kumo"};
  return voices;
}

const std::vector<std::string>& spanishVoices() {
  static const std::vector<std::string> voices = {"ef_dora", "em_alex", "em_santa"};
  return voices;
}

const std::vector<std::string>& frenchVoices() {
  static const std::vector<std::string> voices = {"ff_siwis"};
  return voices;
}

}  // namespace KokoroAneConstants

namespace kokoroAneVariant {

// The views point at string literals, so they stay valid for the whole run.
std::string_view rawValue(KokoroAneVariant variant) {
  switch (variant) {
    case KokoroAneVariant::english: return "english";
    case KokoroAneVariant::mandarin: return "mandarin";
    case KokoroAneVariant::japanese: return "japanese";
    case KokoroAneVariant::spanish: return "spanish";
    case KokoroAneVariant::french: return "french";
  }
  return "english";
}

// Compares whole strings without trimming or case folding: "french" gives the variant, while
// "French" and an empty text give nullopt.
std::optional<KokoroAneVariant> fromRawValue(std::string_view text) {
  for (const KokoroAneVariant variant : allCases) {
    if (rawValue(variant) == text) return variant;
  }
  return std::nullopt;
}

// Spanish and French have no repository of their own and fall under default with English. A new
// variant would land there too, without a compiler warning about a missing case, because default
// covers it.
Repo repo(KokoroAneVariant variant) {
  switch (variant) {
    case KokoroAneVariant::mandarin: return Repo::kokoroAneZh;
    case KokoroAneVariant::japanese: return Repo::kokoroAneJa;
    default: return Repo::kokoroAne;
  }
}

// Each default must also be an entry of the same variant's catalogue, as "zf_001" is for Mandarin;
// renaming a voice means changing both.
std::string_view defaultVoice(KokoroAneVariant variant) {
  switch (variant) {
    case KokoroAneVariant::english: return KokoroAneConstants::defaultVoice;
    case KokoroAneVariant::mandarin: return KokoroAneConstants::defaultVoiceMandarin;
    case KokoroAneVariant::japanese: return KokoroAneConstants::defaultVoiceJapanese;
    case KokoroAneVariant::spanish: return KokoroAneConstants::defaultVoiceSpanish;
    case KokoroAneVariant::french: return KokoroAneConstants::defaultVoiceFrench;
  }
  return KokoroAneConstants::defaultVoice;
}

// Returns a reference to the shared static list, so no catalogue is copied.
const std::vector<std::string>& knownVoices(KokoroAneVariant variant) {
  switch (variant) {
    case KokoroAneVariant::english: return KokoroAneConstants::englishVoices();
    case KokoroAneVariant::mandarin: return KokoroAneConstants::mandarinVoices();
    case KokoroAneVariant::japanese: return KokoroAneConstants::japaneseVoices();
    case KokoroAneVariant::spanish: return KokoroAneConstants::spanishVoices();
    case KokoroAneVariant::french: return KokoroAneConstants::frenchVoices();
  }
  return KokoroAneConstants::englishVoices();
}

// The two variants named here are also the two with a repository of their own in repo(); the
// others share one folder layout.
bool useVoicesSubdir(KokoroAneVariant variant) {
  return variant == KokoroAneVariant::mandarin || variant == KokoroAneVariant::japanese;
}

}  // namespace kokoroAneVariant

namespace kokoroAneVersion {

// Any value other than v3 reads as "legacy", so a third version would need its own branch here
// before its name could be parsed back.
std::string_view rawValue(KokoroAneVersion version) { return version == KokoroAneVersion::v3 ? "v3" : "legacy"; }

std::optional<KokoroAneVersion> fromRawValue(std::string_view text) {
  for (const KokoroAneVersion version : allCases) {
    if (rawValue(version) == text) return version;
  }
  return std::nullopt;
}

}  // namespace kokoroAneVersion

}  // namespace sonwick
