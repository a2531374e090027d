#pragma once
// The Kokoro engine's fixed numbers, file names, default voices and voice catalogues; the
// language variant an engine instance serves and which pipeline it runs.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/models/Repo.h"

namespace sonwick {

namespace KokoroAneConstants {

inline constexpr int sampleRate = 24000;
inline constexpr int maxPhonemeLength = 510;  // Unicode scalars one model run takes
inline constexpr int maxInputTokens = 512;    // the phonemes plus the start and end ids
inline constexpr std::int32_t bosTokenId = 0;
inline constexpr std::int32_t eosTokenId = 0;
inline constexpr int voicePackRows = 510;
inline constexpr int voicePackCols = 256;
inline constexpr int maxAcousticFrames = 2000;
inline constexpr int samplesPerFrame = 600;  // one acoustic frame: 25 ms at 24 kHz
inline constexpr float defaultSpeed = 1.0F;
// The speed reaches the models as a half-precision value: it must be one of its positive values.
inline constexpr float minSpeed = 5.9604645e-8F, maxSpeed = 65504.0F;
inline constexpr std::int32_t vocabularySize = 178;  // rows of the models' phoneme embedding: ids 0 ..< this

inline constexpr std::string_view defaultVoice = "af_heart";
inline constexpr std::string_view defaultVoiceMandarin = "zf_001";
inline constexpr std::string_view defaultVoiceJapanese = "jf_alpha";
inline constexpr std::string_view defaultVoiceSpanish = "ef_dora";
inline constexpr std::string_view defaultVoiceFrench = "ff_siwis";

inline constexpr std::string_view g2pRemoteRepo = "Tarnvale/kokoro-82m-coreml";
inline constexpr std::string_view g2pSubdir = "g2p";
inline constexpr std::string_view g2pRemoteSubdir = "ANE-zh/assets";
inline constexpr std::string_view g2pPinyinSingleFile = "pinyin_single.bin", g2pPinyinSingleRemoteFile = "pinyin_single.bin";
inline constexpr std::string_view g2pPinyinPhrasesFile = "pinyin_phrases.bin",
                                  g2pPinyinPhrasesRemoteFile = "pinyin_phrases.bin";
inline constexpr std::string_view jiebaHmmStartFile = "jieba_hmm_start.bin", jiebaHmmStartRemoteFile = "jieba_hmm_start.bin";
inline constexpr std::string_view jiebaHmmTransFile = "jieba_hmm_trans.bin", jiebaHmmTransRemoteFile = "jieba_hmm_trans.bin";
inline constexpr std::string_view jiebaHmmEmitFile = "jieba_hmm_emit.bin", jiebaHmmEmitRemoteFile = "jieba_hmm_emit.bin";
inline constexpr std::string_view g2pwSubdir = "g2pw";
inline constexpr std::string_view g2pwRemoteSubdir = "ANE-zh/g2pw";
inline constexpr std::string_view g2pwModelBundle = "g2pw.mlmodelc";
inline constexpr std::string_view g2pwVocabFile = "vocab.txt", g2pwVocabRemoteFile = "vocab.txt";
inline constexpr std::string_view g2pwPolyphonicCharsFile = "POLYPHONIC_CHARS.txt",
                                  g2pwPolyphonicCharsRemoteFile = "POLYPHONIC_CHARS.txt";
inline constexpr std::string_view japaneseG2PRemoteSubdir = "ANE-ja/assets";
inline constexpr std::string_view japaneseSystemDictionaryFile = "sys.dic";
inline constexpr std::string_view japaneseUnknownDictionaryFile = "unk.dic";
inline constexpr std::string_view japaneseCharCategoryFile = "char.bin";
inline constexpr std::string_view japaneseConnectionMatrixFile = "matrix.bin";
inline constexpr std::string_view japaneseWordListFile = "ja_words.txt";
inline constexpr std::array<std::string_view, 5> japaneseG2PFiles = {
    japaneseSystemDictionaryFile, japaneseUnknownDictionaryFile, japaneseCharCategoryFile,
    japaneseConnectionMatrixFile, japaneseWordListFile};
inline constexpr std::string_view frenchLexiconCacheFile = "fr_lexicon_cache.json";
inline constexpr std::string_view spanishLexiconCacheFile = "es_lexicon_cache.json";

// The voice catalogues, in catalogue order (errors list them so).
const std::vector<std::string>& englishVoices();
const std::vector<std::string>& mandarinVoices();
const std::vector<std::string>& japaneseVoices();
const std::vector<std::string>& spanishVoices();
const std::vector<std::string>& frenchVoices();

}  // namespace KokoroAneConstants

enum class KokoroAneVariant { english, mandarin, japanese, spanish, french };

namespace kokoroAneVariant {

inline constexpr std::array<KokoroAneVariant, 5> allCases = {KokoroAneVariant::english, KokoroAneVariant::mandarin,
                                                             KokoroAneVariant::japanese, KokoroAneVariant::spanish,
                                                             KokoroAneVariant::french};
std::string_view rawValue(KokoroAneVariant variant);
// Exactly the five raw values, case included.
std::optional<KokoroAneVariant> fromRawValue(std::string_view text);
Repo repo(KokoroAneVariant variant);
std::string_view defaultVoice(KokoroAneVariant variant);
const std::vector<std::string>& knownVoices(KokoroAneVariant variant);
// Mandarin and Japanese keep their voice files in "voices/" of the repository folder.
bool useVoicesSubdir(KokoroAneVariant variant);

}  // namespace kokoroAneVariant

// `legacy` runs the seven staged models; `v3` the bucketed pipeline with its pinned assets.
enum class KokoroAneVersion { legacy, v3 };

namespace kokoroAneVersion {

inline constexpr std::array<KokoroAneVersion, 2> allCases = {KokoroAneVersion::legacy, KokoroAneVersion::v3};
std::string_view rawValue(KokoroAneVersion version);
std::optional<KokoroAneVersion> fromRawValue(std::string_view text);

}  // namespace kokoroAneVersion

}  // namespace sonwick
