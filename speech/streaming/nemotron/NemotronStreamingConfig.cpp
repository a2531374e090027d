/*
 * Turns a model folder's JSON metadata into configuration values and resolves language codes to
 * prompt ids. A private reader loads and checks the file once in its constructor; the two
 * factories then query it key by key, supplying a fallback wherever it returns nothing. Only an
 * unreadable file, bad JSON, a non-object top level or an extreme chunk length throws. The
 * multilingual factory derives some fallbacks from keys read earlier, so its reading order
 * matters. Prompt lookup works on the finished configuration and never touches the file.
 */
#include "speech/streaming/nemotron/NemotronStreamingConfig.h"

#include <cmath>
#include <limits>
#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"
#include "speech/asr/parakeet/ASRError.h"

namespace sonwick {
namespace {

using quillory::json::Json;

// A JSON number with an integral value that fits 64 bits.
std::optional<std::int64_t> integer(const Json& value) {
  if (value.is_number_integer()) {
    // Unsigned numbers count as integers too, and one above the signed maximum would change its
    // value in the conversion below.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) {
      return std::nullopt;
    }
    return value.get<std::int64_t>();
  }
  if (!value.is_number_float()) return std::nullopt;
  const double number = value.get<double>();
  // Accepts 56.0 but not 56.5. The 9.2e18 bounds lie just inside the 64-bit range, so the cast
  // that follows is always defined.
  if (!std::isfinite(number) || std::floor(number) != number || number < -9.2e18 || number > 9.2e18) return std::nullopt;
  return static_cast<std::int64_t>(number);
}

class MetadataReader {
 public:
  // The message pointer is stored, not copied, so it must outlive the reader; both factories pass
  // string literals.
  MetadataReader(const std::filesystem::path& file, const char* formatError) : formatError_(formatError) {
    std::error_code error;
    const auto content = quillory::files::readFile(file, error);
    if (!content) throw std::system_error(error, "Could not read " + file.string());
    auto parsed = quillory::json::parse(*content);
    if (!parsed) throw quillory::json::DecodeError("metadata.json is not valid JSON: " + file.string());
    if (!parsed->is_object()) throw ASRError::processingFailed(formatError_);
    json_ = std::move(*parsed);
  }

  std::optional<std::int64_t> find(const char* key) const {
    const auto it = json_.find(key);
    // An absent key and a value of the wrong type look the same to the caller, which is why
    // "16000" in quotes ends in the fallback.
    return it == json_.end() ? std::nullopt : integer(*it);
  }
  std::int64_t integerOr(const char* key, std::int64_t fallback) const { return find(key).value_or(fallback); }

  // All or nothing: one element that is not an integer discards the whole list, so a shape is
  // never a mix of file and fallback values. An empty array is a valid result and does not trigger
  // the fallback.
  std::optional<std::vector<std::int64_t>> integers(const char* key) const {
    const auto it = json_.find(key);
    if (it == json_.end() || !it->is_array()) return std::nullopt;
    std::vector<std::int64_t> values;
    for (const auto& element : *it) {
      const auto value = integer(element);
      if (!value) return std::nullopt;
      values.push_back(*value);
    }
    return values;
  }

  // As with lists, one bad value rejects the whole map, and an empty object yields an empty map.
  std::optional<std::map<std::string, std::int64_t>> integerMap(const char* key) const {
    const auto it = json_.find(key);
    if (it == json_.end() || !it->is_object()) return std::nullopt;
    std::map<std::string, std::int64_t> values;
    for (const auto& [name, element] : it->items()) {
      const auto value = integer(element);
      if (!value) return std::nullopt;
      values[name] = *value;
    }
    return values;
  }

  // Chunk lengths whose derived counts (x 160 samples, x 10 ms, + frames) would overflow.
  void requireSaneChunkFrames(std::int64_t frames) const {
    // 160 is the largest factor applied to a chunk length, so staying within this limit also
    // covers the product with 10 and the small addition. Negative lengths are bounded in the same
    // way.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 160;
    if (frames > limit || frames < -limit) throw ASRError::processingFailed(formatError_);
  }

 private:
  const char* formatError_;
  Json json_;
};

}  // namespace

// The fallbacks here are independent constants: a file holding just "chunk_mel_frames": 56 still
// gets 1120 ms and 121 total frames. They also differ from the struct's own defaults, which
// describe a 2240 ms chunk.
NemotronStreamingConfig NemotronStreamingConfig::from(const std::filesystem::path& metadataFile) {
  const MetadataReader m(metadataFile, "Invalid metadata.json format");
  NemotronStreamingConfig c;
  c.sampleRate = m.integerOr("sample_rate", 16000);
  c.melFeatures = m.integerOr("mel_features", 128);
  c.chunkMelFrames = m.integerOr("chunk_mel_frames", 112);
  m.requireSaneChunkFrames(c.chunkMelFrames);
  c.chunkMs = m.integerOr("chunk_ms", 1120);
  c.preEncodeCache = m.integerOr("pre_encode_cache", 9);
  c.totalMelFrames = m.integerOr("total_mel_frames", 121);
  c.vocabSize = m.integerOr("vocab_size", 1024);
  c.blankIdx = m.integerOr("blank_idx", 1024);
  c.encoderDim = m.integerOr("encoder_dim", 1024);
  c.decoderHidden = m.integerOr("decoder_hidden", 640);
  c.decoderLayers = m.integerOr("decoder_layers", 2);
  c.cacheChannelShape = m.integers("cache_channel_shape").value_or(std::vector<std::int64_t>{1, 24, 70, 1024});
  c.cacheTimeShape = m.integers("cache_time_shape").value_or(std::vector<std::int64_t>{1, 24, 1024, 8});
  return c;
}

NemotronMultilingualStreamingConfig NemotronMultilingualStreamingConfig::from(const std::filesystem::path& metadataFile) {
  const MetadataReader m(metadataFile, "Invalid multilingual metadata.json format");
  NemotronMultilingualStreamingConfig c;
  c.chunkMelFrames = m.integerOr("chunk_mel_frames", 112);
  // Must come before the derived fallbacks below, whose multiplication and addition could
  // otherwise overflow.
  m.requireSaneChunkFrames(c.chunkMelFrames);
  c.sampleRate = m.integerOr("sample_rate", 16000);
  c.melFeatures = m.integerOr("mel_features", 128);
  // With 56 chunk frames and no other keys this gives 560 ms, and the total below becomes 65.
  c.chunkMs = m.integerOr("chunk_ms", c.chunkMelFrames * 10);
  c.preEncodeCache = m.integerOr("pre_encode_cache", 9);
  c.totalMelFrames = m.integerOr("total_mel_frames", c.chunkMelFrames + 9);
  c.vocabSize = m.integerOr("vocab_size", 13087);
  // Needs the vocabulary size already read: "vocab_size": 500 alone makes the blank id 500.
  c.blankIdx = m.integerOr("blank_idx", c.vocabSize);
  c.encoderDim = m.integerOr("encoder_dim", 1024);
  c.decoderHidden = m.integerOr("decoder_hidden", 640);
  c.decoderLayers = m.integerOr("decoder_layers", 2);
  c.cacheChannelShape = m.integers("cache_channel_shape").value_or(std::vector<std::int64_t>{1, 24, 56, 1024});
  c.cacheTimeShape = m.integers("cache_time_shape").value_or(std::vector<std::int64_t>{1, 24, 1024, 8});
  c.numPrompts = m.integerOr("num_prompts", 128);
  c.defaultPromptId = m.integerOr("default_prompt_id", 101);
  c.promptDictionary = m.integerMap("prompt_dictionary").value_or(std::map<std::string, std::int64_t>{{"auto", 101}});
  const auto tags = m.integers("lang_tag_token_ids").value_or(std::vector<std::int64_t>{});
  // The set drops repeats, so [5, 5, 7] becomes 5 and 7.
  c.langTagTokenIds = std::set<std::int64_t>(tags.begin(), tags.end());
  return c;
}

std::int64_t NemotronMultilingualStreamingConfig::promptId(const std::optional<std::string>& languageCode) const {
  if (!languageCode || languageCode->empty()) return defaultPromptId;
  auto lookup = [&](const std::string& key) -> std::optional<std::int64_t> {
    const auto it = promptDictionary.find(key);
    return it == promptDictionary.end() ? std::nullopt : std::optional(it->second);
  };
  // The untouched code goes first, so a dictionary key that itself contains an underscore or
  // unusual case can still match.
  if (auto id = lookup(*languageCode)) return *id;
  std::string code = *languageCode;
  for (char& c : code) {
    if (c == '_') c = '-';
  }
  if (auto id = lookup(code)) return *id;

  // Leading dashes are skipped: "--de" is read as "de", while "---" has no language left and takes
  // the default.
  const auto start = code.find_first_not_of('-');
  if (start == std::string::npos) return defaultPromptId;
  const auto dash = code.find('-', start);
  const std::string first = code.substr(start, dash == std::string::npos ? std::string::npos : dash - start);
  // Everything after the first dash stays together, so "zh-hant-tw" is looked up as "zh-HANT-TW".
  const std::string second = dash == std::string::npos ? std::string() : code.substr(dash + 1);
  const std::string language = quillory::text::toLower(first);
  if (!second.empty()) {
    if (auto id = lookup(language + "-" + quillory::text::toUpper(second))) return *id;
  }
  // Drops the region as a last resort: "de-AT" finds "de" when no entry exists for Austria.
  return lookup(language).value_or(defaultPromptId);
}

}  // namespace sonwick
