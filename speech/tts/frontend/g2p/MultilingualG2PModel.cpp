/*
 * Turns a word into phoneme symbols by greedy decoding over bytes. The language table supplies the
 * tag, the encoder runs once over tag and word, the decoder runs again for each new token, and the
 * resulting bytes are cut into characters. The models load at first use under the instance's mutex
 * and are then kept, so a first call can fail in ways that later ones cannot.
 */
#include "speech/tts/frontend/g2p/MultilingualG2PModel.h"

#include "platform/text/Unicode.h"

namespace sonwick {

namespace multilingualG2PLanguage {

namespace {

struct Row {
  std::string_view code;
  std::string_view voices[2];
};

const Row& row(MultilingualG2PLanguage language) {
  // The enum value is the index, so the rows must keep the order of the enumerators. The views
  // point at string literals and stay valid for the whole run.
  static const Row rows[] = {
      {"eng-us", {"af", "am"}}, {"eng-uk", {"bf", "bm"}}, {"spa", {"ef", "em"}},
      {"fra", {"ff", "fm"}},    {"hin", {"hf", "hm"}},    {"ita", {"if", "im"}},
      {"jpn", {"jf", "jm"}},    {"por-bz", {"pf", "pm"}}, {"cmn", {"zf", "zm"}},
  };
  return rows[static_cast<int>(language)];
}

}  // namespace

std::string_view charsiuCode(MultilingualG2PLanguage language) { return row(language).code; }

std::string prefix(MultilingualG2PLanguage language) { return "<" + std::string(charsiuCode(language)) + ">: "; }

std::optional<MultilingualG2PLanguage> fromRawValue(std::string_view code) {
  for (auto language : allCases) {
    if (row(language).code == code) return language;
  }
  return std::nullopt;
}

std::optional<MultilingualG2PLanguage> fromKokoroVoice(std::string_view voice) {
  const auto bounds = quillory::text::graphemeBoundaries(voice);
  // The boundaries include both ends, so two characters give three entries: for "af_heart"
  // bounds[2] is 2 and the head is "af".
  if (bounds.size() < 3) return std::nullopt;
  const auto head = voice.substr(0, bounds[2]);
  for (auto language : allCases) {
    for (auto voicePrefix : row(language).voices) {
      if (voicePrefix == head) return language;
    }
  }
  return std::nullopt;
}

}  // namespace multilingualG2PLanguage

namespace {

using quillory::ml::MultiArray;

neuralG2P::SharedInstances<MultilingualG2PModel>& sharedMultilingualInstances() {
  static neuralG2P::SharedInstances<MultilingualG2PModel> instances;
  return instances;
}

std::string describe(MultilingualG2PError::Kind kind, const std::string& reason) {
  switch (kind) {
    case MultilingualG2PError::Kind::modelLoadFailed: return "Failed to load multilingual G2P CoreML model: " + reason;
    case MultilingualG2PError::Kind::encoderPredictionFailed: return "Multilingual G2P encoder prediction failed.";
    case MultilingualG2PError::Kind::decoderPredictionFailed: return "Multilingual G2P decoder prediction failed.";
  }
  return reason;
}

MultiArray int32Row(const std::vector<std::int32_t>& ids) {
  return MultiArray::fromInts({1, static_cast<std::int64_t>(ids.size())}, ids);
}

// A character can hold several code points; one that is neither a tab nor a space separator is
// enough to keep it.
bool onlySpacesAndTabs(std::string_view character) {
  for (char32_t c : quillory::text::scalars(character)) {
    if (c != U'\t' && !quillory::text::isSpaceSeparator(c)) return false;
  }
  return true;
}

}  // namespace

MultilingualG2PError::MultilingualG2PError(Kind kind, std::string reason)
    : kind_(kind), description_(describe(kind, reason)) {}

MultilingualG2PModel::MultilingualG2PModel(std::optional<std::filesystem::path> modelsDirectory,
                                           neuralG2P::Surroundings surroundings)
    : modelsDirectory_(std::move(modelsDirectory)), surroundings_(std::move(surroundings)) {}

std::shared_ptr<MultilingualG2PModel> MultilingualG2PModel::shared() { return shared(std::nullopt); }

std::shared_ptr<MultilingualG2PModel> MultilingualG2PModel::shared(
    const std::optional<std::filesystem::path>& directory) {
  return sharedMultilingualInstances().lookupOrCreate(directory);
}

void MultilingualG2PModel::ensureModelsAvailable() {
  std::lock_guard lock(mutex_);
  ensureLoadedLocked();
}

// The caller must hold mutex_, which is not recursive, so phonemize calls this and not
// ensureModelsAvailable. While either pointer is null the next call tries the load again.
void MultilingualG2PModel::ensureLoadedLocked() {
  if (encoder_ && decoder_) return;
  const auto folder = neuralG2P::kokoroFolder(modelsDirectory_);
  neuralG2P::loadPair(surroundings_, folder, "MultilingualG2PEncoder.mlmodelc", "MultilingualG2PDecoder.mlmodelc",
                      encoder_, decoder_, [](const std::string& reason) {
                        throw MultilingualG2PError(MultilingualG2PError::Kind::modelLoadFailed, reason);
                      });
  logger_.info("Loaded multilingual G2P CoreML models from " + folder.string());
}

std::optional<std::vector<std::string>> MultilingualG2PModel::phonemize(const std::string& word,
                                                                         MultilingualG2PLanguage language) {
  std::lock_guard lock(mutex_);
  try {
    ensureLoadedLocked();
  } catch (...) {
    // In CI any load error, not just a missing file, becomes an empty result; elsewhere the same
    // exception goes on to the caller.
    if (!surroundings_.hasEnvironmentVariable("CI")) throw;
    logger_.warning("Multilingual G2P unavailable in CI, returning nil for word: " + word);
    return std::nullopt;
  }
  if (!encoder_ || !decoder_) return std::nullopt;

  const std::string text = multilingualG2PLanguage::prefix(language) + word;
  std::vector<std::int32_t> ids;
  ids.reserve(text.size());
  // The bytes are read as unsigned, since a signed char could make those of "é" negative: C3 A9
  // gives the ids 198 and 172.
  for (unsigned char byte : text) ids.push_back(byte + byteOffset);
  const auto attention = int32Row(std::vector<std::int32_t>(ids.size(), 1));
  quillory::ml::DictionaryFeatureProvider encoderInputs;
  encoderInputs.set("input_ids", int32Row(ids));
  encoderInputs.set("attention_mask", attention);
  MultiArray hidden;
  try {
    auto out = encoder_->predict(encoderInputs).featureValue("last_hidden_state");
    // This throw is caught just below as well, so a missing output and a failed prediction reach
    // the caller as the same error.
    if (!out || !out->valid()) throw MultilingualG2PError(MultilingualG2PError::Kind::encoderPredictionFailed);
    hidden = *out;
  } catch (const std::exception&) {
    throw MultilingualG2PError(MultilingualG2PError::Kind::encoderPredictionFailed);
  }

  std::vector<std::int32_t> decoderIds{padTokenId};
  // Each step feeds the start token and all tokens so far: one id at step 0, 128 at step 127.
  // Reaching the cap is no error; the tokens written until then are used.
  for (int step = 0; step < maxDecodeSteps; ++step) {
    quillory::ml::DictionaryFeatureProvider inputs;
    inputs.set("decoder_input_ids", int32Row(decoderIds));
    inputs.set("encoder_hidden_states", hidden);
    inputs.set("encoder_attention_mask", attention);
    std::optional<int> next;
    // A throwing decoder and a missing output both leave `next` empty, which the check after the
    // block turns into one error.
    try {
      auto logits = decoder_->predict(inputs).featureValue("logits");
      if (logits) next = neuralG2P::greedyToken(*logits);
    } catch (const std::exception&) {
    }
    if (!next) throw MultilingualG2PError(MultilingualG2PError::Kind::decoderPredictionFailed);
    if (*next == eosTokenId) break;
    decoderIds.push_back(*next);
  }

  std::string bytes;
  for (std::size_t i = 1; i < decoderIds.size(); ++i) {
    const int id = decoderIds[i];
    // Ids 3 to 258 stand for bytes 0 to 255, so 100 gives 97, "a". Other ids are dropped without
    // ending the word.
    if (id >= byteOffset && id <= 255 + byteOffset) bytes.push_back(static_cast<char>(id - byteOffset));
  }
  // Sanitizing alters invalid UTF-8, so a difference rejects the whole word instead of returning
  // part of it.
  if (bytes.empty() || quillory::text::sanitizedUtf8(bytes) != bytes) return std::nullopt;
  std::vector<std::string> symbols;
  const auto bounds = quillory::text::graphemeBoundaries(bytes);
  for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
    auto character = std::string_view(bytes).substr(bounds[i], bounds[i + 1] - bounds[i]);
    if (!onlySpacesAndTabs(character)) symbols.emplace_back(character);
  }
  return symbols;
}

}  // namespace sonwick
