/*
 * Turns audio samples into text, tags and tag scores: the preprocessor makes feature frames, the
 * encoder makes logits, and the best id per frame is collapsed, decoded and split into tags and
 * text. Both transcribe overloads end in transcribeDetailed, which holds the mutex for the whole
 * call, because the private steps reuse waveform_ and speechInputs_. Its preprocessor run also
 * measures the audio: too many frames for the longest encoder length lead to transcribeInPieces,
 * which may call itself. encoderFrameCounts_ has to be ascending and non-empty, since back()
 * serves as the limit and the first fit as the smallest.
 */
#include "speech/asr/sensevoice/SenseVoiceManager.h"

#include <algorithm>
#include <cstring>
#include <regex>

#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/sensevoice/ArgmaxPerFrame.h"
#include "speech/audio/AudioConverter.h"
#include "speech/audio/PauseChunkRanges.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

namespace ml = quillory::ml;

namespace {

const AppLogger& logger() {
  static const AppLogger instance("SenseVoiceManager");
  return instance;
}

// 0.1 s at the 16000 Hz sample rate, handed to pauseChunkRanges as its last argument.
constexpr std::int64_t pauseWindowSamples = 1600;

// Strips spaces and tabs at both ends and leaves line breaks alone. Text of nothing but spaces and
// tabs gives "", which the early return handles because there is no first character to count from.
std::string trimHorizontal(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// An output that is absent and one that holds no valid array end in the same ASRError, so callers
// can read the shape without another check.
ml::MultiArray requireOutput(const ml::DictionaryFeatureProvider& outputs, const std::string& name,
                             const std::string& message) {
  const auto value = outputs.featureValue(name);
  if (!value || !value->valid()) throw ASRError::processingFailed(message);
  return *value;
}

ml::MultiArray int32Scalar(std::int32_t value) { return ml::MultiArray::fromInts({1}, std::span(&value, 1)); }

// An unset language equals none of the codes, so pieces without a detected language are joined
// with a space.
bool writesWithoutSpaces(const std::optional<std::string>& language) {
  return language == "zh" || language == "yue" || language == "ja";
}

}  // namespace

// Taking the front relies on the scores being ordered with the most probable first. The list stays
// empty when the encoder gave fewer than three tag rows, and the result is then nullopt.
std::optional<SenseVoiceTagScore> SenseVoiceTranscription::emotion() const {
  if (scores.emotion.empty()) return std::nullopt;
  return scores.emotion.front();
}

std::optional<SenseVoiceTagScore> SenseVoiceTranscription::event() const {
  if (scores.event.empty()) return std::nullopt;
  return scores.event.front();
}

// The encoder is dereferenced here, so the model set must hold one. The work reads models_, not
// the parameter, which has already been moved from.
SenseVoiceManager::SenseVoiceManager(SenseVoiceModels models, std::int32_t language, std::int32_t textNorm)
    : models_(std::move(models)), language_(language), textNorm_(textNorm) {
  for (const auto& [id, piece] : models_.vocabulary) {
    // Ids that do not fit an int are left out, as the cast would otherwise map them onto the id of
    // another piece.
    if (id >= INT32_MIN && id <= INT32_MAX) vocabulary_[static_cast<int>(id)] = piece;
  }
  tagCandidates_ = SenseVoiceTagScoring::candidates(models_.vocabulary);
  encoderFrameCounts_ = readEncoderFrameCounts(*models_.encoder);
}

std::unique_ptr<SenseVoiceManager> SenseVoiceManager::load(SenseVoiceEncoderPrecision precision,
                                                           const ProgressHandler& progress,
                                                           const std::optional<std::filesystem::path>& cacheRoot,
                                                           std::stop_token stop, const ml::ModelLoader& loader) {
  auto models = SenseVoiceModels::downloadAndLoad(precision, progress, cacheRoot, stop, loader);
  // Built in place on the heap: the mutex member makes a manager neither copyable nor movable.
  return std::make_unique<SenseVoiceManager>(std::move(models), SenseVoiceConfig::defaultLanguage,
                                             SenseVoiceConfig::defaultTextNorm);
}

// Listed shapes win over the single shape, and shapes of another rank are passed over. Lengths
// 400, 200, 200 come out as 200, 400: sorted for the first-fit search and the limit, with
// duplicates removed.
std::vector<std::int64_t> SenseVoiceManager::readEncoderFrameCounts(const ml::Model& encoder) {
  const auto* speech = encoder.description().input("speech");
  if (!speech) return SenseVoiceConfig::buckets();
  std::vector<ml::Shape> shapes = speech->enumeratedShapes;
  if (shapes.empty()) {
    // One shape: fixed, or a range when any dimension is left open.
    if (std::any_of(speech->shape.begin(), speech->shape.end(), [](std::int64_t d) { return d < 0; })) {
      return SenseVoiceConfig::buckets();
    }
    shapes.push_back(speech->shape);
  }
  std::vector<std::int64_t> counts;
  for (const auto& shape : shapes) {
    if (shape.size() == 3) counts.push_back(shape[1]);
  }
  std::sort(counts.begin(), counts.end());
  counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
  if (counts.empty()) return SenseVoiceConfig::buckets();
  return counts;
}

std::vector<int> SenseVoiceManager::collapse(const std::vector<int>& ids) {
  std::vector<int> emitted;
  int previous = -1;
  for (const int id : ids) {
    // A blank is not emitted but still becomes `previous`, which is what lets a repeat across it
    // through: 0 5 5 0 5 7 7 0 gives 5 5 7.
    if (id != SenseVoiceConfig::blankId && id != previous) emitted.push_back(id);
    previous = id;
  }
  return emitted;
}

SenseVoiceTranscription SenseVoiceManager::splitTags(const std::string& rawText) {
  static const std::regex tag("<\\|([^|]*)\\|>");
  SenseVoiceTranscription result;
  for (auto it = std::sregex_iterator(rawText.begin(), rawText.end(), tag); it != std::sregex_iterator(); ++it) {
    result.tags.push_back((*it)[1].str());
  }
  result.text = trimHorizontal(std::regex_replace(rawText, tag, ""));
  const auto& codes = SenseVoiceTagScoring::languageCodes();
  // The first tag that is a known language code wins wherever it stands, so "HAPPY", "ja" gives
  // "ja". With no known code the first tag is taken as it is, so "xx" alone gives "xx".
  const auto known = std::find_if(result.tags.begin(), result.tags.end(), [&](const auto& t) { return codes.contains(t); });
  if (known != result.tags.end()) {
    result.language = *known;
  } else if (!result.tags.empty()) {
    result.language = result.tags.front();
  }
  return result;
}

std::string SenseVoiceManager::transcribe(const std::filesystem::path& audioFile) {
  return transcribeDetailed(AudioConverter().resampleAudioFile(audioFile)).text;
}

std::string SenseVoiceManager::transcribe(std::span<const float> audio) { return transcribeDetailed(audio).text; }

SenseVoiceTranscription SenseVoiceManager::transcribeDetailed(std::span<const float> audio) {
  // The mutex is not recursive, so nothing called from here on may come back through a public
  // transcribe method.
  std::lock_guard lock(mutex_);
  const auto features = runPreprocessor(audio);
  const std::int64_t frames = features.rank() >= 2 ? features.shape()[1] : 0;
  // For long audio these features served only to count frames; each piece is run through the
  // preprocessor again.
  if (frames > encoderFrameCounts_.back()) return transcribeInPieces(audio, frames);
  return transcribeFeatures(features);
}

SenseVoiceTranscription SenseVoiceManager::transcribeInPieces(std::span<const float> audio, std::int64_t frames) {
  const std::int64_t limitFrames = encoderFrameCounts_.back();
  const auto samples = static_cast<std::int64_t>(audio.size());
  // Pieces a frame short of the limit, so that a preprocessor rounding up still fits.
  const std::int64_t longest = std::max<std::int64_t>(1, (limitFrames - 1) * samples / frames);
  const auto ranges = pauseChunkRanges(audio, longest, longest / 2, pauseWindowSamples);
  logger().info("Audio of " + std::to_string(frames) + " frames exceeds the encoder's " + std::to_string(limitFrames) +
                "; transcribing " + std::to_string(ranges.size()) + " pieces cut at pauses");
  SenseVoiceTranscription joined;
  std::vector<std::string> texts;
  bool first = true;
  for (const auto& range : ranges) {
    const auto piece = audio.subspan(range.begin, range.end - range.begin);
    const auto features = runPreprocessor(piece);
    const std::int64_t pieceFrames = features.rank() >= 2 ? features.shape()[1] : 0;
    // Recursion is allowed only for a piece shorter than the audio it was cut from, so it has to
    // end. A piece as long as its source goes to the encoder even when it has too many frames, and
    // runEncoder truncates it.
    const bool shorter = range.end - range.begin < samples;
    auto part = pieceFrames > limitFrames && shorter ? transcribeInPieces(piece, pieceFrames) : transcribeFeatures(features);
    if (first) {
      joined.language = part.language;
      joined.scores = part.scores;
      first = false;
    }
    joined.tags.insert(joined.tags.end(), part.tags.begin(), part.tags.end());
    // Pieces without text are skipped, so that they leave no doubled separator in the joined text.
    if (!part.text.empty()) texts.push_back(std::move(part.text));
  }
  const std::string separator = writesWithoutSpaces(joined.language) ? "" : " ";
  for (std::size_t i = 0; i < texts.size(); ++i) joined.text += (i ? separator : "") + texts[i];
  return joined;
}

// Text and scores come from the same logits. The first three rows give language, emotion and event
// in that order, each scored against its own candidates only; a fourth tag frame gets no score.
SenseVoiceTranscription SenseVoiceManager::transcribeFeatures(const ml::MultiArray& features) {
  const auto [logits, validFrames] = runEncoder(features);
  auto result = splitTags(ctcDecode(logits, validFrames));
  const auto rows = SenseVoiceTagScoring::queryFrameLogits(logits, SenseVoiceConfig::numQueryTokens);
  if (rows.size() >= 3) {
    result.scores.language = SenseVoiceTagScoring::scores(rows[0], tagCandidates_.language);
    result.scores.emotion = SenseVoiceTagScoring::scores(rows[1], tagCandidates_.emotion);
    result.scores.event = SenseVoiceTagScoring::scores(rows[2], tagCandidates_.event);
  }
  return result;
}

ml::MultiArray SenseVoiceManager::runPreprocessor(std::span<const float> audio) {
  // The scaled samples go into a buffer kept between calls: a fresh array for minutes of audio
  // costs more in page faults than the preprocessor itself.
  if (waveform_.size() < audio.size()) waveform_.resize(audio.size());
  std::transform(audio.begin(), audio.end(), waveform_.begin(),
                 [](float x) { return x * SenseVoiceConfig::waveformScale; });
  const ml::Shape shape{1, static_cast<std::int64_t>(audio.size())};
  // The array is a view of waveform_ and not a copy: resizing or refilling the buffer before
  // predict has returned would change the input under the model.
  const auto waveform = ml::MultiArray::wrap(waveform_.data(), audio.size() * sizeof(float), shape,
                                             ml::ElementType::float32, ml::MultiArray::denseStrides(shape), nullptr);
  const auto outputs = models_.preprocessor->predict(ml::DictionaryFeatureProvider({{"waveform", waveform}}));
  auto features = requireOutput(outputs, "features", "SenseVoice preprocessor produced no `features`");
  // runEncoder copies frames * featureDim values in one run, which is right only for this rank and
  // last dimension.
  if (features.rank() != 3 || features.shape()[2] != SenseVoiceConfig::featureDim) {
    throw ASRError::processingFailed("SenseVoice preprocessor produced features of an unexpected shape");
  }
  return features;
}

std::pair<ml::MultiArray, std::int64_t> SenseVoiceManager::runEncoder(const ml::MultiArray& features) {
  std::int64_t frames = features.shape()[1];
  const std::int64_t longest = encoderFrameCounts_.back();
  if (frames > longest) {
    // Only a preprocessor that does not scale with its input gets here: the pieces are cut to fit.
    logger().warning("Audio exceeds max length; truncating " + std::to_string(frames) + " → " +
                     std::to_string(longest) + " frames");
    frames = longest;
  }
  // The shortest length that holds the frames keeps the padding small: with lengths 200 and 400,
  // 150 frames go into 200 and 201 go into 400.
  const auto bucket = std::find_if(encoderFrameCounts_.begin(), encoderFrameCounts_.end(),
                                   [&](std::int64_t length) { return length >= frames; });
  const std::int64_t length = bucket == encoderFrameCounts_.end() ? longest : *bucket;
  // One input array per encoder length, kept between calls and cleared here.
  auto& speech = speechInputs_[length];
  if (!speech.valid()) speech = ml::MultiArray({1, length, SenseVoiceConfig::featureDim}, ml::ElementType::float32);
  // Clears what the previous call left, so that the frames after the copied ones are zeros and not
  // the end of another utterance.
  std::memset(speech.data(), 0, speech.storageBytes());
  const std::int64_t values = frames * SenseVoiceConfig::featureDim;
  // The block copy needs packed float32 values; other element types or strides are read one by one
  // and converted.
  if (features.elementType() == ml::ElementType::float32 && features.isContiguous()) {
    std::memcpy(speech.data(), features.data(), static_cast<std::size_t>(values) * sizeof(float));
  } else {
    auto* into = speech.dataAs<float>();
    for (std::int64_t i = 0; i < values; ++i) into[i] = static_cast<float>(features.value(i));
  }
  // speech_lengths carries the real frame count, not the padded length.
  ml::DictionaryFeatureProvider inputs({{"speech", speech},
                                        {"speech_lengths", int32Scalar(static_cast<std::int32_t>(frames))},
                                        {"language", int32Scalar(language_)},
                                        {"textnorm", int32Scalar(textNorm_)}});
  const auto outputs = models_.encoder->predict(inputs);
  auto logits = requireOutput(outputs, "ctc_logits", "SenseVoice encoder produced no `ctc_logits`");
  if (logits.rank() != 3) throw ASRError::processingFailed("SenseVoice encoder produced logits of an unexpected shape");
  // The encoder's output starts with the tag frames, so the valid count is larger than the
  // input's: 100 feature frames give 104.
  return {logits, frames + SenseVoiceConfig::numQueryTokens};
}

std::string SenseVoiceManager::ctcDecode(const ml::MultiArray& logits, std::int64_t validFrames) const {
  // argmaxPerFrame throws when asked for more frames than the logits hold, hence the minimum.
  // Frames past validFrames come from padding and are not decoded.
  const std::int64_t frames = std::min(logits.shape()[1], validFrames);
  return decodeCtcTokenIds(collapse(argmaxPerFrame(logits, frames)), vocabulary_);
}

}  // namespace sonwick
