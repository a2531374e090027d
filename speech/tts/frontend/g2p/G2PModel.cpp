/*
 * Turns a word into phonemes by running an encoder once and then a decoder that is fed its own
 * output until it gives the end token or reaches the step cap. The vocabulary, the special ids and
 * both models are loaded on first use and kept in the instance. One mutex guards them and is held
 * through a whole phonemize call, so the functions that load and encode expect it to be held
 * already. The vocabulary has to be in place before a word is encoded, because the ids and the
 * start, end and unknown tokens come from it.
 */
#include "speech/tts/frontend/g2p/G2PModel.h"

#include <cerrno>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "platform/json/Json.h"
#include "platform/text/Unicode.h"

namespace sonwick {

namespace {

using quillory::ml::MultiArray;

// The two prediction messages leave out the reason, which stays readable through reason().
std::string describe(G2PModelError::Kind kind, const std::string& reason) {
  switch (kind) {
    case G2PModelError::Kind::vocabLoadFailed: return "Failed to load G2P g2p_vocab.json: " + reason;
    case G2PModelError::Kind::modelLoadFailed: return "Failed to load G2P CoreML model: " + reason;
    case G2PModelError::Kind::encoderPredictionFailed: return "G2P encoder prediction failed.";
    case G2PModelError::Kind::decoderPredictionFailed: return "G2P decoder prediction failed.";
  }
  return reason;
}

neuralG2P::SharedInstances<G2PModel>& sharedInstances() {
  static neuralG2P::SharedInstances<G2PModel> instances;
  return instances;
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::system_error(errno, std::generic_category(), "Cannot read " + file.string());
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

bool fitsInt32(std::int64_t value) {
  return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

// A decimal integer with an optional sign, the whole text.
std::optional<int> decimalId(std::string_view text) {
  // std::from_chars accepts a minus sign but no plus, so one plus is removed by hand: "+7" reads
  // as 7 and "++7" is refused.
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.starts_with('+')) return std::nullopt;
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text left over, as in "7a", makes the whole name invalid, and so does a value that fits 64
  // bits but not 32.
  if (error != std::errc() || end != text.data() + text.size() || !fitsInt32(value)) return std::nullopt;
  return static_cast<int>(value);
}

// The models take a batch of one row, so three ids become an array of shape {1, 3}.
MultiArray intRow(const std::vector<int>& ids) {
  return MultiArray::fromInts({1, static_cast<std::int64_t>(ids.size())},
                              std::span(reinterpret_cast<const std::int32_t*>(ids.data()), ids.size()));
}

}  // namespace

// The description is built from the members, not from the moved-from parameter. This relies on
// kind_ and reason_ being declared before description_.
G2PModelError::G2PModelError(Kind kind, std::string reason)
    : kind_(kind), reason_(std::move(reason)), description_(describe(kind_, reason_)) {}

G2PModel::G2PModel(std::optional<std::filesystem::path> modelsDirectory, neuralG2P::Surroundings surroundings)
    : modelsDirectory_(std::move(modelsDirectory)), surroundings_(std::move(surroundings)) {}

std::shared_ptr<G2PModel> G2PModel::shared() { return shared(std::nullopt); }

std::shared_ptr<G2PModel> G2PModel::shared(const std::optional<std::filesystem::path>& directory) {
  return sharedInstances().lookupOrCreate(directory);
}

std::string G2PModel::sharedInstanceKey(const std::optional<std::filesystem::path>& directory) {
  return neuralG2P::sharedInstanceKey(directory);
}

// The lock is needed because a load on another thread may be writing the id. Before a load the
// built-in default is returned.
int G2PModel::bosTokenId() const {
  std::lock_guard lock(mutex_);
  return bosTokenId_;
}
int G2PModel::eosTokenId() const {
  std::lock_guard lock(mutex_);
  return eosTokenId_;
}
int G2PModel::unkTokenId() const {
  std::lock_guard lock(mutex_);
  return unkTokenId_;
}

void G2PModel::ensureModelsAvailable() {
  std::lock_guard lock(mutex_);
  ensureLoadedLocked();
}

// Both tables are built in local variables and moved into the instance only after every check has
// passed, so a refused file leaves the earlier state untouched.
void G2PModel::loadVocabulary(const std::filesystem::path& file) {
  auto parsed = quillory::json::parse(readFile(file));
  if (!parsed) throw quillory::json::DecodeError("The data in g2p_vocab.json isn't valid JSON");
  const auto& json = *parsed;
  const auto invalid = [] { return G2PModelError(G2PModelError::Kind::vocabLoadFailed, "invalid JSON structure"); };
  if (!json.is_object()) throw invalid();
  auto graphemes = json.find("grapheme_to_id");
  auto phonemes = json.find("id_to_phoneme");
  if (graphemes == json.end() || !graphemes->is_object() || phonemes == json.end() || !phonemes->is_object()) {
    throw invalid();
  }
  std::unordered_map<std::string, int> graphemeToId;
  for (const auto& [name, id] : graphemes->items()) {
    // Ids travel as 32-bit integers into the model: a vocabulary with others is refused.
    if (!id.is_number_integer() || !fitsInt32(id.get<std::int64_t>())) throw invalid();
    // Names that aren't exactly one character, such as "ch", are passed over, since encode looks
    // up single characters. Their ids have been checked all the same.
    if (quillory::text::graphemeCount(name, 2) != 1) continue;
    // encode normalises to NFC as well, so composed and decomposed spellings meet at one key. If
    // two names normalise alike, the later one wins.
    graphemeToId[quillory::text::nfc(name)] = id.get<int>();
  }
  std::unordered_map<int, std::string> idToPhoneme;
  for (const auto& [name, phoneme] : phonemes->items()) {
    if (!phoneme.is_string()) throw invalid();
    // A name that isn't a number is skipped, not refused. Of two names for one id, such as "7" and
    // "+7", the first one met is kept.
    if (auto id = decimalId(name)) idToPhoneme.emplace(*id, phoneme.get<std::string>());
  }
  graphemeToId_ = std::move(graphemeToId);
  idToPhoneme_ = std::move(idToPhoneme);
  // An entry that is missing, not an integer or outside 32 bits leaves the current id as it is.
  const auto special = [&](const char* key, int& target) {
    auto found = json.find(key);
    if (found != json.end() && found->is_number_integer() && fitsInt32(found->get<std::int64_t>())) {
      target = found->get<int>();
    }
  };
  special("bos_token_id", bosTokenId_);
  special("eos_token_id", eosTokenId_);
  special("unk_token_id", unkTokenId_);
  logger_.info("Loaded G2P vocab (" + std::to_string(graphemeToId_->size()) + " graphemes, " +
               std::to_string(idToPhoneme_->size()) + " phonemes)");
}

void G2PModel::ensureLoadedLocked() {
  // Only a complete set counts as loaded. After a partial load the next call starts over, from the
  // vocabulary on.
  if (graphemeToId_ && encoder_ && decoder_) return;
  const auto folder = neuralG2P::kokoroFolder(modelsDirectory_);
  const auto vocab = folder / "g2p_vocab.json";
  if (!std::filesystem::exists(vocab)) {
    throw G2PModelError(G2PModelError::Kind::vocabLoadFailed, "g2p_vocab.json not found at " + vocab.string());
  }
  loadVocabulary(vocab);
  const auto encoderPath = folder / "G2PEncoder.mlmodelc";
  const auto decoderPath = folder / "G2PDecoder.mlmodelc";
  // Both files are looked for before either is loaded, so a missing decoder is reported without
  // first loading the encoder.
  for (const auto& path : {encoderPath, decoderPath}) {
    if (!std::filesystem::exists(path)) {
      throw G2PModelError(G2PModelError::Kind::modelLoadFailed,
                          path.filename().string() + " not found at " + path.string());
    }
  }
  encoder_ = surroundings_.loader->load(encoderPath, neuralG2P::cpuOnly());
  // If this throws, encoder_ is already set but decoder_ is still empty, so the test at the top
  // lets the next call try again.
  decoder_ = surroundings_.loader->load(decoderPath, neuralG2P::cpuOnly());
  logger_.info("Loaded G2P CoreML models");
}

// The boundaries enclose the characters, one more than there are characters. With the default ids
// and c as 4, "ch" without an entry for h gives 1, 4, 3, 2; an empty word gives just the start and
// end ids.
std::vector<int> G2PModel::encode(const std::string& word) const {
  std::vector<int> ids{bosTokenId_};
  const auto bounds = quillory::text::graphemeBoundaries(word);
  for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
    const auto character = quillory::text::nfc(std::string_view(word).substr(bounds[i], bounds[i + 1] - bounds[i]));
    auto found = graphemeToId_->find(character);
    ids.push_back(found == graphemeToId_->end() ? unkTokenId_ : found->second);
  }
  ids.push_back(eosTokenId_);
  return ids;
}

std::optional<std::vector<std::string>> G2PModel::phonemize(const std::string& word) {
  std::lock_guard lock(mutex_);
  try {
    ensureLoadedLocked();
  } catch (...) {
    // Only load failures are covered by this exception for CI. Errors from running the models are
    // thrown further down, outside this block.
    if (!surroundings_.hasEnvironmentVariable("CI")) throw;
    logger_.warning("G2P unavailable in CI, returning nil for word: " + word);
    return std::nullopt;
  }
  // A loader may return no model without throwing, so the pointers are tested again after a load
  // that seemed to succeed.
  if (!graphemeToId_ || !idToPhoneme_ || !encoder_ || !decoder_) return std::nullopt;

  quillory::ml::DictionaryFeatureProvider encoderInputs;
  encoderInputs.set("input_ids", intRow(encode(word)));
  MultiArray hidden;
  try {
    auto out = encoder_->predict(encoderInputs).featureValue("encoder_hidden_states");
    // This is caught just below and thrown anew with the same kind, so missing output and an
    // exception from the model look alike to the caller.
    if (!out || !out->valid()) throw G2PModelError(G2PModelError::Kind::encoderPredictionFailed);
    hidden = *out;
  } catch (const std::exception&) {
    throw G2PModelError(G2PModelError::Kind::encoderPredictionFailed);
  }

  std::vector<int> tokens{bosTokenId_};
  // Each step runs the decoder on the whole prefix again: the first on the start token alone, the
  // 64th on 64 tokens. Reaching the cap isn't an error; what has been decoded is used.
  for (int step = 0; step < maxDecodeSteps; ++step) {
    const auto length = static_cast<std::int64_t>(tokens.size());
    std::vector<int> positions(tokens.size());
    // Three tokens get the positions 2, 3 and 4.
    for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<int>(i) + 2;
    MultiArray mask({1, length, length}, quillory::ml::ElementType::float32);
    auto* maskValues = mask.dataAs<float>();
    for (std::int64_t row = 0; row < length; ++row) {
      // Fills the part above the diagonal so that no token attends to a later one. For length 3
      // the first row is 0, -10000, -10000 and the last is all zero. The other cells are expected
      // to be zero from the array's construction.
      for (std::int64_t column = row + 1; column < length; ++column) maskValues[row * length + column] = -10000.0f;
    }
    quillory::ml::DictionaryFeatureProvider inputs;
    inputs.set("decoder_input_ids", intRow(tokens));
    inputs.set("encoder_hidden_states", hidden);
    inputs.set("position_ids", intRow(positions));
    inputs.set("causal_mask", mask);
    std::optional<int> next;
    try {
      auto logits = decoder_->predict(inputs).featureValue("logits");
      if (logits) next = neuralG2P::greedyToken(*logits);
    } catch (const std::exception&) {
    }
    // An exception, missing logits and logits that yield no token all end here as one kind of
    // error.
    if (!next) throw G2PModelError(G2PModelError::Kind::decoderPredictionFailed);
    // The end token is not added, so it never reaches the phonemes.
    if (*next == eosTokenId_) break;
    tokens.push_back(*next);
  }

  std::vector<std::string> phonemes;
  for (int id : tokens) {
    // The prefix begins with the start token, which has to be dropped here even if the vocabulary
    // has a phoneme for its id.
    if (id == 0 || id == bosTokenId_ || id == eosTokenId_ || id == unkTokenId_) continue;
    if (auto found = idToPhoneme_->find(id); found != idToPhoneme_->end()) phonemes.push_back(found->second);
  }
  // When nothing is left the caller gets no value, not an empty list.
  if (phonemes.empty()) return std::nullopt;
  return phonemes;
}

}  // namespace sonwick
