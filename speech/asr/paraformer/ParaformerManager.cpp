/*
 * Turns audio into text or timed segments by running the models in a fixed order: preprocessor,
 * encoder, firing weights, integrate-and-fire, decoder. The public calls take the lock once and
 * hand over to recognise, which sends audio past a limit to recogniseInPieces; that calls
 * recognise again for each piece, so the two recurse until the pieces fit. The working buffers are
 * members overwritten by each pass, so the private steps rely on the lock already being held.
 */
#include "speech/asr/paraformer/ParaformerManager.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/sensevoice/ArgmaxPerFrame.h"
#include "speech/audio/AudioConverter.h"
#include "speech/audio/PauseChunkRanges.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

namespace ml = quillory::ml;
using namespace ParaformerConfig;

namespace {

const AppLogger& logger() {
  static const AppLogger instance("ParaformerManager");
  return instance;
}

// 0.1 s at 16 kHz.
constexpr std::int64_t pauseWindowSamples = 1600;

// Throws when the output is absent or invalid, so callers can use the array at once; checking its
// shape is left to them.
ml::MultiArray requireOutput(const ml::DictionaryFeatureProvider& outputs, const std::string& name,
                             const std::string& model) {
  const auto value = outputs.featureValue(name);
  if (!value || !value->valid()) throw ASRError::processingFailed("Paraformer " + model + " produced no `" + name + "`");
  return *value;
}

ml::MultiArray int32Scalar(std::int32_t value) { return ml::MultiArray::fromInts({1}, std::span(&value, 1)); }

// Length in bytes of a Unicode space separator (or tab) at the start of `text`, else 0.
std::size_t leadingSpace(std::string_view text) {
  // Each entry is one to three bytes of UTF-8. trailingSpace relies on that maximum of three, so a
  // longer entry would need its limit raised.
  static const std::string_view spaces[] = {" ", "\t", "\u00a0", "\u1680", "\u2000", "\u2001", "\u2002",
                                            "\u2003", "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009",
                                            "\u200a", "\u202f", "\u205f", "\u3000"};
  for (const auto space : spaces) {
    if (text.starts_with(space)) return space.size();
  }
  return 0;
}

std::size_t trailingSpace(std::string_view text) {
  // Tries the last one, two and three bytes, and accepts a suffix only if it is exactly one space.
  // For U+3000 the one- and two-byte suffixes match nothing and the third try returns 3.
  for (std::size_t n = 1; n <= std::min<std::size_t>(3, text.size()); ++n) {
    if (leadingSpace(text.substr(text.size() - n)) == n) return n;
  }
  return 0;
}

std::string trimSpaces(std::string text) {
  while (const auto n = trailingSpace(text)) text.resize(text.size() - n);
  // Text made only of spaces is already empty here, so the loop below ends at once and the result
  // is empty.
  std::size_t begin = 0;
  while (const auto n = leadingSpace(std::string_view(text).substr(begin))) begin += n;
  return text.substr(begin);
}

// Texts of neighbouring pieces: a space only between two Latin letters or digits, as the
// model's own "▁" would have given; Chinese joins without one.
void appendPieceText(std::string& joined, const std::string& text) {
  if (text.empty()) return;
  // The cast matters: bytes of Chinese text can be negative as char, and std::isalnum is undefined
  // for such values.
  const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  if (!joined.empty() && alnum(joined.back()) && alnum(text.front())) joined += ' ';
  joined += text;
}

}  // namespace

ParaformerManager::ParaformerManager(ParaformerModels models) : models_(std::move(models)) {}

// Returns a pointer because the mutex member makes a manager neither copyable nor movable.
std::unique_ptr<ParaformerManager> ParaformerManager::load(ParaformerPrecision precision,
                                                           const ProgressHandler& progress,
                                                           const std::optional<std::filesystem::path>& cacheRoot,
                                                           std::stop_token stop, const ml::ModelLoader& loader) {
  return std::make_unique<ParaformerManager>(
      ParaformerModels::downloadAndLoad(precision, progress, cacheRoot, stop, loader));
}

std::string ParaformerManager::transcribe(const std::filesystem::path& audioFile) {
  // Reading and resampling happen before the lock is taken, so another caller's recognition can go
  // on meanwhile. Locking here as well would deadlock, since the mutex is not recursive.
  return transcribe(AudioConverter().resampleAudioFile(audioFile));
}

std::string ParaformerManager::transcribe(std::span<const float> audio) {
  std::lock_guard lock(mutex_);
  return recognise(audio, false).text;
}

std::vector<TimestampedSegment> ParaformerManager::transcribeWithTimestamps(const std::filesystem::path& audioFile) {
  return transcribeWithTimestamps(AudioConverter().resampleAudioFile(audioFile));
}

std::vector<TimestampedSegment> ParaformerManager::transcribeWithTimestamps(std::span<const float> audio) {
  std::lock_guard lock(mutex_);
  return recognise(audio, true).segments;
}

// Fills only one half of the result: segments if timestamps is set, else text. Needs mutex_ held
// by the caller and must not take it itself, because it is re-entered for each piece.
ParaformerManager::Recognition ParaformerManager::recognise(std::span<const float> audio, bool timestamps) {
  const auto samples = static_cast<std::int64_t>(audio.size());
  const auto features = runPreprocessor(audio);
  std::int64_t frames = features.shape()[1];
  if (frames > maxEncoderFrames) {
    // Scales the length down to about 511 frames, one under the limit: 960000 samples giving 1000
    // frames ask for pieces of 511 * 960000 / 1000 = 490560 samples. A piece that still has too
    // many frames is split again by its own call. A single sample cannot be split, so only that
    // case goes on to truncation.
    if (samples > 1) return recogniseInPieces(audio, std::max<std::int64_t>(1, (maxEncoderFrames - 1) * samples / frames), timestamps);
    logger().warning("audio too long (" + std::to_string(frames) + " frames); truncating to " +
                     std::to_string(maxEncoderFrames));
    frames = maxEncoderFrames;
  }
  // The encoder's input is padded up to a bucket, so its output may have more rows than frames;
  // the steps below use only the first `frames` rows.
  const auto encoderOutput = runEncoder(features, frames, pickEncoderBucket(frames));
  const auto alphas = runCifAlphas(encoderOutput, frames);

  // T encoder rows of 512 values, dense, in a buffer kept between calls.
  const auto& encoded = encoderOutput.elementType() == ml::ElementType::float32 && encoderOutput.strides()[2] == 1
                            ? encoderOutput
                            : encoderOutput.converted(ml::ElementType::float32);
  // The copy below reads 512 values from each row, so narrower rows must be refused first. It goes
  // row by row because the source's row stride may be larger than 512.
  if (encoded.shape()[2] < encoderDim) throw ASRError::processingFailed("Paraformer encoder produced rows narrower than 512");
  rows_.resize(static_cast<std::size_t>(frames * encoderDim));
  for (std::int64_t i = 0; i < frames; ++i) {
    std::memcpy(rows_.data() + i * encoderDim, encoded.dataAs<const float>() + i * encoded.strides()[1],
                encoderDim * sizeof(float));
  }
  // A view of rows_, which a nested recognise resizes and overwrites. It must not be used after
  // recogniseInPieces, hence the direct return there.
  const std::span<const float> rows(rows_);
  auto embeddings = integrateAndFire(rows, encoderDim, alphas);
  // The token count is known only after integrate-and-fire, so this second limit can split audio
  // that passed the frame limit. With 200 embeddings from 480000 samples the pieces are asked to
  // be at most 480000 * 127 / 200 = 304800 samples.
  if (static_cast<std::int64_t>(embeddings.size()) > decoderMaxTokens) {
    if (samples > 1) {
      const auto longest = std::max<std::int64_t>(
          1, samples * (decoderMaxTokens - 1) / static_cast<std::int64_t>(embeddings.size()));
      return recogniseInPieces(audio, longest, timestamps);
    }
    embeddings.resize(decoderMaxTokens);
  }
  // Nothing fired, as with weights summing to less than 0.55: the result is empty and the decoder
  // is not run.
  if (embeddings.empty()) return {};
  const auto logits = runDecoder(rows, frames, embeddings);
  const auto tokens = static_cast<std::int64_t>(embeddings.size());
  // The decoder may return more rows than there are tokens; only the first `tokens` rows are read.
  if (logits.rank() != 3 || logits.shape()[1] < tokens) {
    throw ASRError::processingFailed("Paraformer decoder produced fewer rows than tokens");
  }
  if (timestamps) {
    return {{}, ParaformerTimestamps::computeTimestamps(logits, tokens, alphas, audio, models_.vocabulary)};
  }
  return {decodeText(argmaxPerFrame(logits, tokens), models_.vocabulary), {}};
}

ParaformerManager::Recognition ParaformerManager::recogniseInPieces(std::span<const float> audio,
                                                                    std::int64_t longestPiece, bool timestamps) {
  const auto ranges = pauseChunkRanges(audio, longestPiece, longestPiece / 2, pauseWindowSamples);
  logger().info("Audio of " + std::to_string(audio.size()) + " samples is past the decoder's limits; transcribing " +
                std::to_string(ranges.size()) + " pieces cut at pauses");
  Recognition joined;
  for (const auto& range : ranges) {
    // The part may itself have been cut, but its times are then already relative to its own start,
    // so one offset per level is enough: 0.5 s in an inner piece at 2 s becomes 2.5 s, and 12.5 s
    // if the outer piece starts at 10 s.
    auto part = recognise(audio.subspan(range.begin, range.end - range.begin), timestamps);
    appendPieceText(joined.text, part.text);
    const double offset = double(range.begin) / double(sampleRate);
    for (auto& segment : part.segments) {
      segment.startTime += offset;
      segment.endTime += offset;
      joined.segments.push_back(std::move(segment));
    }
  }
  return joined;
}

ml::MultiArray ParaformerManager::runPreprocessor(std::span<const float> audio) {
  // The scaled samples go into a buffer kept between calls: a fresh array for minutes of audio
  // costs more in page faults than the preprocessor itself.
  if (waveform_.size() < audio.size()) waveform_.resize(audio.size());
  std::transform(audio.begin(), audio.end(), waveform_.begin(), [](float x) { return x * waveformScale; });
  const ml::Shape shape{1, static_cast<std::int64_t>(audio.size())};
  // Covers audio.size() samples only, since waveform_ never shrinks and may still hold the tail of
  // a longer earlier call.
  const auto waveform = ml::MultiArray::wrap(waveform_.data(), audio.size() * sizeof(float), shape,
                                             ml::ElementType::float32, ml::MultiArray::denseStrides(shape), nullptr);
  auto features = requireOutput(models_.preprocessor->predict(ml::DictionaryFeatureProvider({{"waveform", waveform}})),
                                "features", "preprocessor");
  // recognise takes the second dimension as the frame count and runEncoder copies 560 values per
  // frame, so both depend on this check.
  if (features.rank() != 3 || features.shape()[2] != featureDim) {
    throw ASRError::processingFailed("Paraformer preprocessor produced features of an unexpected shape");
  }
  return features;
}

// Needs frames <= bucket, or the copy would run past the array; recognise ensures it by capping
// frames at 512 before picking the bucket.
ml::MultiArray ParaformerManager::runEncoder(const ml::MultiArray& features, std::int64_t frames, std::int64_t bucket) {
  ml::MultiArray speech({1, bucket, featureDim}, ml::ElementType::float32);
  const std::int64_t values = frames * featureDim;
  // With a batch of one, the wanted frames lie at the front of a contiguous float array, so one
  // copy does. Other types or layouts are read and converted value by value.
  if (features.elementType() == ml::ElementType::float32 && features.isContiguous()) {
    std::memcpy(speech.data(), features.data(), static_cast<std::size_t>(values) * sizeof(float));
  } else {
    auto* into = speech.dataAs<float>();
    for (std::int64_t i = 0; i < values; ++i) into[i] = static_cast<float>(features.value(i));
  }
  ml::DictionaryFeatureProvider inputs(
      {{"speech", speech}, {"speech_lengths", int32Scalar(static_cast<std::int32_t>(frames))}});
  auto output = requireOutput(models_.encoder->predict(inputs), "enc_out", "encoder");
  if (output.rank() != 3 || output.shape()[1] < frames) {
    throw ASRError::processingFailed("Paraformer encoder produced fewer frames than it was given");
  }
  return output;
}

std::vector<float> ParaformerManager::runCifAlphas(const ml::MultiArray& encoderOutput, std::int64_t frames) {
  const auto alphas = requireOutput(models_.cifAlphas->predict(ml::DictionaryFeatureProvider({{"enc_out", encoderOutput}})),
                                    "alphas", "CifAlphas");
  if (alphas.rank() != 2 || alphas.shape()[1] < frames) {
    throw ASRError::processingFailed("Paraformer CifAlphas produced fewer weights than frames");
  }
  std::vector<float> weights(static_cast<std::size_t>(frames));
  for (std::int64_t i = 0; i < frames; ++i) weights[i] = static_cast<float>(alphas.value(i));
  return weights;
}

// Needs at most 512 frames and 128 embeddings, which recognise has enforced; more would write past
// the fixed-size inputs.
ml::MultiArray ParaformerManager::runDecoder(std::span<const float> encoderRows, std::int64_t frames,
                                             const std::vector<std::vector<float>>& embeddings) {
  // Both inputs are kept between calls and cleared here, which costs less than fresh arrays.
  if (!decoderFrames_.valid()) {
    decoderFrames_ = ml::MultiArray({1, maxEncoderFrames, encoderDim}, ml::ElementType::float32);
    decoderEmbeddings_ = ml::MultiArray({1, decoderMaxTokens, encoderDim}, ml::ElementType::float32);
  }
  const auto& enc = decoderFrames_;
  const auto& ac = decoderEmbeddings_;
  // Without clearing, a call with 300 frames after one with 500 would leave the old rows 300 to
  // 499 behind its own.
  std::memset(enc.data(), 0, enc.storageBytes());
  std::memset(ac.data(), 0, ac.storageBytes());
  std::copy(encoderRows.begin(), encoderRows.end(), enc.dataAs<float>());
  for (std::size_t i = 0; i < embeddings.size(); ++i) {
    std::copy_n(embeddings[i].begin(), std::min<std::size_t>(embeddings[i].size(), encoderDim),
                ac.dataAs<float>() + i * encoderDim);
  }
  // The arrays have a fixed size, so `elen` and `tn` carry how many rows of each are real.
  ml::DictionaryFeatureProvider inputs({{"enc", enc},
                                        {"elen", int32Scalar(static_cast<std::int32_t>(frames))},
                                        {"ac", ac},
                                        {"tn", int32Scalar(static_cast<std::int32_t>(embeddings.size()))}});
  return requireOutput(models_.decoder->predict(inputs), "logits", "decoder");
}

// Sums weighted rows until the weights reach 1, then emits the sum as one token's embedding.
// Weights 0.4, 0.5, 0.3 reach 1.2 at the third row: 0.1 of that row completes the first embedding
// and the remaining 0.2 starts the next. A row fires at most once.
std::vector<std::vector<float>> ParaformerManager::integrateAndFire(std::span<const float> rows, std::int64_t width,
                                                                    std::span<const float> alphas) {
  std::vector<std::vector<float>> embeddings;
  float accumulated = 0;
  std::vector<float> current(static_cast<std::size_t>(width), 0.0f);
  for (std::size_t i = 0; i < alphas.size(); ++i) {
    const float weight = alphas[i];
    const float* row = rows.data() + i * width;
    accumulated += weight;
    if (accumulated < cifThreshold) {
      for (std::int64_t d = 0; d < width; ++d) current[d] += weight * row[d];
      continue;
    }
    const float remainder = accumulated - cifThreshold;
    const float used = weight - remainder;
    for (std::int64_t d = 0; d < width; ++d) current[d] += used * row[d];
    embeddings.push_back(current);
    // Assigns rather than adds, which also clears the finished token's sum; push_back has already
    // copied it.
    for (std::int64_t d = 0; d < width; ++d) current[d] = remainder * row[d];
    accumulated = remainder;
  }
  // A leftover of about 0.55 or more still becomes a last token: 0.6 + 0.45 passes 1, while 0.2 +
  // 0.45 is dropped. Without weights the result is empty.
  accumulated += cifTailThreshold;
  if (accumulated >= cifThreshold) embeddings.push_back(std::move(current));
  return embeddings;
}

std::string ParaformerManager::decodeText(const std::vector<int>& ids, const PieceVocabulary& vocabulary) {
  std::string text;
  for (const int id : ids) {
    // Skips the blank, start and end ids 0 to 2. Ids missing from the vocabulary add nothing
    // either.
    if (id < 3) continue;
    if (const auto it = vocabulary.find(id); it != vocabulary.end()) text += it->second;
  }
  static const std::string mark = "\u2581";
  // The search resumes one byte on, just past the space that replaced the three-byte mark. A mark
  // on the first piece becomes a leading space, which the trim removes.
  for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) text.replace(at, mark.size(), " ");
  return trimSpaces(std::move(text));
}

}  // namespace sonwick
