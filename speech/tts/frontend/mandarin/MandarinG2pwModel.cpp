/*
 * Chooses readings for polyphonic characters by running a classifier over the whole text, once for
 * each target that has a real choice. Construction checks the model's inputs, label count and
 * sequence length against the catalog, so a mismatched pair fails before any prediction. For a
 * target with dictionary readings, the catalog's labels are first folded onto those readings, and
 * the summed probabilities then decide between them. A target left out of the result means that no
 * change is proposed. Failures are thrown as InferenceError and end the whole call.
 */
#include "speech/tts/frontend/mandarin/MandarinG2pwModel.h"

#include <cmath>
#include <limits>
#include <set>

#include "speech/tts/frontend/mandarin/MandarinBopomofoMap.h"

namespace sonwick {

namespace {

using quillory::ml::MultiArray;
using quillory::ml::Shape;
using Syllable = MandarinPinyinNormalizer::Syllable;

// Dictionary readings and model labels both pass through here, so they can be compared as plain
// strings in one spelling.
std::optional<std::string> encoded(const Syllable& syllable) {
  return MandarinBopomofoMap::encode(syllable.base, syllable.tone, false);
}

// A label read in another way for one character: 得 as ㄉㄟ3, not ㄉㄞ3.
std::optional<std::string> correctedLabel(const std::string& character, const std::string& label) {
  if (character == "得" && MandarinPolyphoneCatalog::toneDigitForm(label) == "ㄉㄞ3") return std::string("ㄉㄟ3");
  return std::nullopt;
}

std::string shapeText(const Shape& shape) {
  std::string text = "[";
  for (std::size_t i = 0; i < shape.size(); ++i) text += (i ? ", " : "") + std::to_string(shape[i]);
  return text + "]";
}

template <typename T>
MultiArray multiArray(const std::vector<T>& values, const Shape& shape) {
  // A shape without a valid element count becomes -1, which equals no vector size, so it is
  // rejected like any other mismatch.
  const std::int64_t product = MultiArray::elementCount(shape).value_or(-1);
  if (product != static_cast<std::int64_t>(values.size())) {
    throw MandarinG2pwModel::InferenceError::shapeMismatch("expected " + std::to_string(product) + " elements for shape " +
                                                           shapeText(shape) + ", got " + std::to_string(values.size()));
  }
  if constexpr (std::is_same_v<T, float>) return MultiArray::fromFloats(shape, values);
  else return MultiArray::fromInts(shape, values);
}

}  // namespace

MandarinG2pwModel::InferenceError MandarinG2pwModel::InferenceError::missingOutput(const std::string& name) {
  return {Kind::missingOutput, "g2pW model output '" + name + "' is missing"};
}
MandarinG2pwModel::InferenceError MandarinG2pwModel::InferenceError::shapeMismatch(const std::string& message) {
  return {Kind::shapeMismatch, "g2pW shape mismatch: " + message};
}
MandarinG2pwModel::InferenceError MandarinG2pwModel::InferenceError::signatureMismatch(const std::string& message) {
  return {Kind::signatureMismatch, "g2pW model signature mismatch: " + message};
}

// disambiguate sets these same six names one by one, so a change to this list needs a matching
// change there.
const std::vector<std::string>& MandarinG2pwModel::requiredInputs() {
  static const std::vector<std::string> names = {"input_ids", "attention_mask", "token_type_ids",
                                                 "phoneme_mask", "char_ids", "position_ids"};
  return names;
}

MultiArray MandarinG2pwModel::makeMultiArray(const std::vector<std::int32_t>& values, const Shape& shape) {
  return multiArray(values, shape);
}
MultiArray MandarinG2pwModel::makeMultiArray(const std::vector<float>& values, const Shape& shape) {
  return multiArray(values, shape);
}

// Returns the sequence length the model fixes for input_ids, or nullopt when it leaves that
// dimension open. Throws when a required input or the output is missing, or when the label counts
// differ.
std::optional<int> MandarinG2pwModel::validateSignature(const quillory::ml::Model& model, int labelCount) {
  const auto& description = model.description();
  for (const auto& name : requiredInputs()) {
    if (!description.input(name)) throw InferenceError::signatureMismatch("missing input '" + name + "'");
  }
  const auto* probs = description.output(probsName);
  if (!probs) throw InferenceError::signatureMismatch("missing output 'probs'");
  // A dimension fixed only at run time (-1) declares nothing.
  if (!probs->shape.empty() && probs->shape.back() > 0 && probs->shape.back() != labelCount) {
    throw InferenceError::signatureMismatch("model emits " + std::to_string(probs->shape.back()) +
                                            " labels but POLYPHONIC_CHARS.txt defines " + std::to_string(labelCount));
  }
  // The loop above has already thrown if input_ids is absent, so the pointer is not null here.
  const auto& inputIds = description.input("input_ids")->shape;
  if (inputIds.empty() || inputIds.back() <= 0) return std::nullopt;
  return static_cast<int>(inputIds.back());
}

MandarinG2pwModel::MandarinG2pwModel(std::shared_ptr<quillory::ml::Model> model, MandarinBertTokenizer tokenizer,
                                     MandarinPolyphoneCatalog catalog, int maxLength)
    : model_(std::move(model)), tokenizer_(std::move(tokenizer)), catalog_(std::move(catalog)), maxLength_(maxLength) {
  // Reads the members, because the parameters have been moved from. A length declared by the model
  // replaces the caller's: with 512 passed and 128 declared, maxLength_ becomes 128, and the
  // arrays built later fit the model.
  const auto declared = validateSignature(*model_, static_cast<int>(catalog_.labels.size()));
  if (declared) maxLength_ = *declared;
  // The tokenizer needs room for [CLS] and [SEP].
  if (maxLength_ < 2) {
    throw InferenceError::signatureMismatch("input 'input_ids' holds " + std::to_string(maxLength_) +
                                            " tokens, fewer than the 2 of [CLS] and [SEP]");
  }
}

std::unique_ptr<MandarinG2pwModel> MandarinG2pwModel::load(const std::filesystem::path& directory,
                                                           const quillory::ml::ModelLoader& loader, int maxLength) {
  quillory::ml::ModelConfiguration config;
  config.computeUnits = quillory::ml::ComputeUnits::cpuOnly;
  auto model = loader.load(directory / "g2pw.mlmodelc", config);
  return std::make_unique<MandarinG2pwModel>(std::move(model), MandarinBertTokenizer::load(directory / "vocab.txt"),
                                             MandarinPolyphoneCatalog::load(directory / "POLYPHONIC_CHARS.txt"), maxLength);
}

// Maps each candidate label to the syllable it counts for. Returns nullopt when there is nothing
// to decide, and the caller then skips the target without a prediction.
std::optional<MandarinG2pwModel::ReadingMap> MandarinG2pwModel::readingMap(const std::string& character,
                                                                           const std::vector<Syllable>& readings) const {
  if (readings.empty()) return std::nullopt;
  ReadingMap map;
  const auto pick = encoded(readings.front());
  if (!pick) return std::nullopt;
  map.dictPick = *pick;
  const auto* candidates = catalog_.candidates(character);
  if (!candidates) return std::nullopt;
  std::set<std::string> allowed;
  for (const auto& reading : readings) {
    if (const auto code = encoded(reading)) allowed.insert(*code);
    // Each reading is also allowed in the neutral tone, so háng and xíng admit hang2, hang5, xing2
    // and xing5.
    Syllable neutral = reading;
    neutral.tone = 5;
    if (const auto code = encoded(neutral)) allowed.insert(*code);
  }
  bool agrees = false;
  for (const int label : *candidates) {
    const auto text = catalog_.bopomofo(label);
    if (!text) continue;
    const auto decoded = MandarinBopomofoMap::decode(*text);
    const auto code = decoded ? encoded(*decoded) : std::nullopt;
    const auto corrected = correctedLabel(character, *text);
    const auto correctedDecoded = corrected ? MandarinBopomofoMap::decode(*corrected) : std::nullopt;
    const auto correctedCode = correctedDecoded ? encoded(*correctedDecoded) : std::nullopt;
    // A label the dictionary allows counts for itself, and a corrected one for its corrected
    // reading. The rest count for the dictionary's pick, so probability spent on readings the
    // dictionary lacks speaks for leaving it alone.
    if (code && allowed.contains(*code)) {
      map.labelToSyllable[label] = *code;
      map.syllableToLabel[*code] = *text;
    } else if (correctedCode) {
      map.labelToSyllable[label] = *correctedCode;
      // try_emplace leaves a label already stored for this syllable in place, while the branch
      // above overwrites. An allowed label's own text therefore wins in either order.
      map.syllableToLabel.try_emplace(*correctedCode, *corrected);
    } else {
      map.labelToSyllable[label] = map.dictPick;
    }
    // One label with the pick's base is enough, whatever its tone: for the pick xing2, a label
    // xing4 agrees. If none does, catalog and dictionary do not describe the same readings and the
    // map is dropped.
    if ((code && *code == map.dictPick) || (decoded && decoded->base == readings.front().base)) agrees = true;
  }
  std::set<std::string> distinct;
  for (const auto& [label, code] : map.labelToSyllable) distinct.insert(code);
  // With fewer than two distinct syllables the probabilities have nothing to choose between.
  if (!agrees || distinct.size() < 2) return std::nullopt;
  return map;
}

// Sums probabilities per syllable rather than taking the best single label. If hang2 has 0.4 and
// two labels counting for the pick xing2 have 0.35 and 0.25, the pick wins with 0.6. Nullopt means
// the dictionary's pick stands.
std::optional<std::string> MandarinG2pwModel::chooseLabel(const std::vector<float>& probs, const ReadingMap& map) {
  std::map<std::string, double> scores;  // in code-point order, so ties go to the first key
  for (const auto& [label, code] : map.labelToSyllable) {
    if (label < 0 || static_cast<std::size_t>(label) >= probs.size()) continue;
    const float p = probs[static_cast<std::size_t>(label)];
    // A single NaN would spoil its syllable's whole sum, so non-finite values are left out. If no
    // score remains, best stays null and the pick is kept.
    if (std::isfinite(p)) scores[code] += p;
  }
  const std::string* best = nullptr;
  double bestScore = -std::numeric_limits<double>::infinity();
  for (const auto& [code, score] : scores) {
    if (!best || score > bestScore) {
      best = &code;
      bestScore = score;
    }
  }
  if (!best || *best == map.dictPick) return std::nullopt;
  // The caller gets the label's text, not the code that the scores were summed under.
  const auto label = map.syllableToLabel.find(*best);
  if (label == map.syllableToLabel.end()) return std::nullopt;
  return label->second;
}

// The result is keyed by index into chars. Targets outside the text or without candidates are
// skipped.
std::map<int, std::string> MandarinG2pwModel::disambiguate(const std::vector<std::string>& chars, const std::vector<int>& targets,
                                                           const DictReadings& dictReadings) const {
  std::map<int, std::string> result;
  if (targets.empty()) return result;
  // The text is encoded once and its three arrays serve every target. Only the mask, the character
  // id and the position change between predictions.
  const auto tokens = tokenizer_.encode(chars, maxLength_);
  const Shape sequence = {1, maxLength_};
  const MultiArray inputIds = makeMultiArray(tokens.inputIds, sequence);
  const MultiArray attentionMask = makeMultiArray(tokens.attentionMask, sequence);
  const MultiArray tokenTypeIds = makeMultiArray(tokens.tokenTypeIds, sequence);
  const auto labelCount = static_cast<std::int64_t>(catalog_.labels.size());
  std::vector<float> mask;
  for (const int t : targets) {
    if (t < 0 || static_cast<std::size_t>(t) >= chars.size() ||
        static_cast<std::size_t>(t) >= tokens.tokenPositionForChar.size()) {
      continue;
    }
    const std::string& character = chars[static_cast<std::size_t>(t)];
    const auto* candidates = catalog_.candidates(character);
    const auto index = catalog_.charIndex.find(character);
    if (!candidates || candidates->empty() || index == catalog_.charIndex.end()) continue;
    std::optional<ReadingMap> map;
    // Readings that yield no map skip the target, whereas a target with no entry in dictReadings
    // goes on without a map and takes the best candidate label below.
    if (const auto readings = dictReadings.find(t); !dictReadings.empty() && readings != dictReadings.end()) {
      map = readingMap(character, readings->second);
      if (!map) continue;
    }
    // The buffer is reused, so it is zeroed for each target. Otherwise the previous character's
    // candidates would stay switched on.
    mask.assign(static_cast<std::size_t>(labelCount), 0.0f);
    for (const int label : *candidates) {
      if (label >= 0 && label < labelCount) mask[static_cast<std::size_t>(label)] = 1.0f;
    }
    quillory::ml::DictionaryFeatureProvider inputs;
    inputs.set("input_ids", inputIds);
    inputs.set("attention_mask", attentionMask);
    inputs.set("token_type_ids", tokenTypeIds);
    inputs.set("phoneme_mask", makeMultiArray(mask, {1, labelCount}));
    inputs.set("char_ids", makeMultiArray(std::vector<std::int32_t>{index->second}, {1}));
    // The model works on tokens, so it gets the target's token position and not its character
    // index t.
    inputs.set("position_ids",
               makeMultiArray(std::vector<std::int32_t>{tokens.tokenPositionForChar[static_cast<std::size_t>(t)]}, {1}));
    const auto output = model_->predict(inputs);
    const auto probs = output.featureValue(probsName);
    // Throwing here also discards the choices already made for earlier targets in this call.
    if (!probs || !probs->valid()) throw InferenceError::missingOutput(probsName);
    const std::vector<float> scores = probs->toFloats();
    std::optional<std::string> chosen;
    if (map) {
      chosen = chooseLabel(scores, *map);
    } else {
      // Starting from the first candidate gives a result even when no score compares greater, as
      // with NaN or labels beyond the end of scores.
      int best = candidates->front();
      float bestScore = -std::numeric_limits<float>::infinity();
      for (const int label : *candidates) {
        if (label >= 0 && static_cast<std::size_t>(label) < scores.size() && scores[static_cast<std::size_t>(label)] > bestScore) {
          best = label;
          bestScore = scores[static_cast<std::size_t>(label)];
        }
      }
      chosen = catalog_.bopomofo(best);
    }
    if (chosen) result[t] = *chosen;
  }
  return result;
}

}  // namespace sonwick
