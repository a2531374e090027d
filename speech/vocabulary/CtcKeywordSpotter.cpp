/*
 * Finds vocabulary terms in audio by running a mel model and an encoder with a CTC head, turning
 * the output into per-frame log-probabilities and searching those for each term's tokens. Audio
 * that fits one model window goes through computeLogProbs once; longer audio is cut into
 * overlapping windows that each go through it, and the shared frames are averaged. The search
 * needs only the frames and their duration, so it can also run on frames computed earlier.
 * Detection times come from that duration, which is worked out from the real samples and the
 * frames kept after trimming.
 */
#include "speech/vocabulary/CtcKeywordSpotter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "platform/errors/DomainError.h"
#include "platform/text/Unicode.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/vocabulary/ContextBiasingConstants.h"
#include "speech/vocabulary/CtcDPAlgorithm.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;

std::string shapeText(const ml::Shape& shape) {
  std::string text = "[";
  for (std::size_t i = 0; i < shape.size(); ++i) text += (i ? ", " : "") + std::to_string(shape[i]);
  return text + "]";
}

// The pattern must take exactly one double; text beyond 63 characters is cut off.
std::string format(const char* pattern, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

// Subtracts the log of the summed exponentials, so the frame's probabilities add up to 1: {0, 0}
// becomes {-0.693, -0.693}. The temperature must not be zero. At temperature 1, values that are
// already log-probabilities come out unchanged but for rounding.
void logSoftmaxInPlace(std::vector<float>& frame, float temperature) {
  if (frame.empty()) return;
  if (temperature != 1.0f) {
    for (float& v : frame) v /= temperature;
  }
  // With the maximum taken out, the largest exponential is 1, so large logits can't overflow the
  // sum.
  const float m = *std::max_element(frame.begin(), frame.end());
  float sum = 0;
  for (float v : frame) sum += std::exp(v - m);
  const float shift = m + std::log(sum);
  for (float& v : frame) v -= shift;
}

// log((p + q) / 2) of two log-probabilities.
float logMean(float a, float b) {
  const float m = std::max(a, b);
  // A maximum of minus infinity means both values are impossible, and going on would compute -inf
  // minus -inf, which is NaN.
  if (m == -std::numeric_limits<float>::infinity()) return m;
  // The constant is log(2), the halving in log form: log(0.2) and log(0.4) give log(0.3).
  return m + std::log(std::exp(a - m) + std::exp(b - m)) - 0.6931472f;
}

ml::DictionaryFeatureProvider predict(const std::shared_ptr<ml::Model>& model, ml::DictionaryFeatureProvider inputs) {
  return model->predict(inputs, ml::PredictionOptions{});
}

}  // namespace

CtcKeywordSpotter::CtcKeywordSpotter(CtcModels models, int blankId)
    : models_(std::move(models)),
      blankId_(blankId),
      temperature_(ContextBiasingConstants::ctcTemperature),
      blankBias_(ContextBiasingConstants::blankBias) {}

// Works on a copy and leaves the logits as they were. The blank bias is taken off after
// normalizing, so a positive one makes the blank less likely and the frame no longer sums to 1. A
// blank id outside the frame changes nothing.
CtcFrames CtcKeywordSpotter::applyLogSoftmax(const CtcFrames& rawLogits, int blankId, float temperature,
                                             float blankBias) {
  CtcFrames frames = rawLogits;
  for (auto& frame : frames) {
    logSoftmaxInPlace(frame, temperature);
    if (blankBias != 0 && blankId >= 0 && static_cast<std::size_t>(blankId) < frame.size()) frame[blankId] -= blankBias;
  }
  return frames;
}

SpotKeywordsResult CtcKeywordSpotter::spotKeywordsWithLogProbs(std::span<const float> audioSamples,
                                                               const CustomVocabularyContext& vocabulary,
                                                               std::optional<float> minScore,
                                                               std::stop_token stop) const {
  if (audioSamples.empty()) return {};
  // Only the chunked route looks at the stop token; a single window runs to its end.
  const CtcLogProbResult result = audioSamples.size() > maxModelSamples ? computeChunkedLogProbs(audioSamples, stop)
                                                                         : computeLogProbs(audioSamples);
  return spotKeywordsFromLogProbs(result.logProbs, result.frameDuration, vocabulary, minScore);
}

// Searches each term on its own and appends its spans, so detections follow the order of the
// vocabulary and not of time. No frames give an empty result.
SpotKeywordsResult CtcKeywordSpotter::spotKeywordsFromLogProbs(const CtcFrames& logProbs, double frameDuration,
                                                               const CustomVocabularyContext& vocabulary,
                                                               std::optional<float> minScore) const {
  if (logProbs.empty()) return {};
  SpotKeywordsResult result;
  result.logProbs = logProbs;
  result.frameDuration = frameDuration;
  result.totalFrames = static_cast<int>(logProbs.size());
  for (const auto& term : vocabulary.terms) {
    // Length is counted in graphemes, so a letter written as a base and a combining accent counts
    // once.
    const auto characters = static_cast<std::int64_t>(quillory::text::graphemeCount(term.text));
    if (characters < vocabulary.minTermLength) {
      if (debugMode) {
        logger_.debug("  Skipping '" + term.text + "': too short (" + std::to_string(characters) + " < " +
                      std::to_string(vocabulary.minTermLength) + " chars)");
      }
      continue;
    }
    // The CTC ids win whenever they are set: a list that is set but empty skips the term and does
    // not fall back to tokenIds.
    const auto& tokens = term.ctcTokenIds ? term.ctcTokenIds : term.tokenIds;
    if (!tokens || tokens->empty()) continue;
    // Longer terms get a lower bar, but only when the caller gives minScore; the default is used
    // as it is. With a baseline of 3 and a relaxation of 1, for instance, a minScore of -10 and 5
    // tokens would give -12. The sizes become floats before the subtraction, so a term below the
    // baseline gives a negative number that max turns into 0, not a wrapped unsigned one.
    const float threshold =
        minScore ? *minScore - std::max(0.0f, static_cast<float>(tokens->size()) -
                                                  static_cast<float>(ContextBiasingConstants::baselineTokenCountForThreshold)) *
                                   ContextBiasingConstants::thresholdRelaxationPerToken
                 : ContextBiasingConstants::defaultMinSpotterScore;
    for (const auto& span : CtcDPAlgorithm::findKeywordSpans(logProbs, *tokens, true, blankId_, threshold)) {
      // The end frame is exclusive, so with frames of 0.08 s the span 4 to 5 becomes 0.32 s to
      // 0.40 s.
      result.detections.push_back({term, span.score, result.totalFrames, span.startFrame, span.endFrame,
                                   span.startFrame * frameDuration, span.endFrame * frameDuration});
    }
  }
  return result;
}

// The model's frames stand for a whole window even when the audio fills only part of it, so the
// frames past the real samples are cut. Rounding up keeps a partly covered frame: 101 frames of a
// half-filled window give 50.5, so 51 stay. At least one frame is kept, and a full window is
// returned as it is.
CtcFrames CtcKeywordSpotter::trimFrames(CtcFrames frames, std::size_t validSamples) const {
  const std::size_t count = frames.size();
  if (count == 0 || validSamples >= maxModelSamples) return frames;
  const double samplesPerFrame = static_cast<double>(maxModelSamples) / static_cast<double>(count);
  const double validFrames = std::ceil(static_cast<double>(validSamples) / samplesPerFrame);
  const auto kept = static_cast<std::size_t>(std::clamp(validFrames, 1.0, static_cast<double>(count)));
  if (debugMode) {
    logger_.debug("[DEBUG] Trimming CTC frames:");
    logger_.debug("[DEBUG]   totalFrames=" + std::to_string(count) + ", sampleCount=" + std::to_string(validSamples) +
                  ", maxModelSamples=" + std::to_string(maxModelSamples));
    logger_.debug("[DEBUG]   samplesPerFrame=" + format("%.2f", samplesPerFrame) +
                  ", validFrames=" + std::to_string(static_cast<long long>(validFrames)) +
                  ", clampedFrames=" + std::to_string(kept));
  }
  frames.resize(kept);
  return frames;
}

// Runs one window through both models. Samples beyond maxModelSamples are ignored, so longer audio
// has to be split first.
CtcLogProbResult CtcKeywordSpotter::computeLogProbs(std::span<const float> audioSamples) const {
  const std::size_t valid = std::min(audioSamples.size(), maxModelSamples);
  // Element type and rank follow the mel model's own description; without one, the audio goes in
  // as a flat float32 array.
  const auto* audioInput = models_.melSpectrogram->description().input("audio");
  const bool half = audioInput && audioInput->elementType == ml::ElementType::float16;
  const ml::Shape audioShape = audioInput && audioInput->shape.size() == 2
                                   ? ml::Shape{1, static_cast<std::int64_t>(maxModelSamples)}
                                   : ml::Shape{static_cast<std::int64_t>(maxModelSamples)};
  ml::MultiArray audio(audioShape, half ? ml::ElementType::float16 : ml::ElementType::float32);
  // float16 elements are set one by one, since copying floats straight in would write elements of
  // the wrong size.
  if (half) {
    for (std::size_t i = 0; i < valid; ++i) audio.setValue(static_cast<std::int64_t>(i), audioSamples[i]);
  } else {
    std::copy_n(audioSamples.begin(), valid, audio.dataAs<float>());
  }
  if (debugMode) {
    double absMax = 0, sum = 0;
    for (std::size_t i = 0; i < valid; ++i) {
      absMax = std::max(absMax, static_cast<double>(std::fabs(audioSamples[i])));
      sum += audioSamples[i];
    }
    char line[160];
    std::snprintf(line, sizeof line, "  Audio input: count=%d/%d, abs_max=%.4f, mean=%.6f", static_cast<int>(valid),
                  static_cast<int>(maxModelSamples), absMax, valid ? sum / static_cast<double>(valid) : 0.0);
    logger_.debug(line);
    std::string mid = "  mid_5=[";
    for (std::size_t i = valid / 2, n = 0; i < valid && n < 5; ++i, ++n) mid += (n ? ", " : "") + format("%.4f", audioSamples[i]);
    logger_.debug(mid + "]");
  }
  // The audio array has the full window size whatever the input, so this length is what tells the
  // model how many samples are real.
  const std::int32_t length = static_cast<std::int32_t>(valid);
  const auto melOut = predict(models_.melSpectrogram,
                              ml::DictionaryFeatureProvider({{"audio", audio},
                                                             {"audio_length", ml::MultiArray::fromInts({1}, {&length, 1})}}));
  const auto features = melOut.featureValue("melspectrogram_features");
  if (!features || !features->valid()) {
    throw ASRError::processingFailed("Missing melspectrogram_features from CTC MelSpectrogram model");
  }
  // The length the model reports comes first, with the last dimension of the features as the
  // fallback.
  std::optional<std::int64_t> melLength;
  if (const auto reported = melOut.featureValue("mel_length"); reported && reported->count() > 0) {
    melLength = static_cast<std::int64_t>(reported->value(0));
  } else if (!features->shape().empty()) {
    melLength = features->shape().back();
  }
  // For rank 4 the third dimension replaces either of those, even a length the model reported.
  if (features->rank() == 4) melLength = features->shape()[2];
  if (debugMode) {
    logger_.debug("Mel features shape: " + shapeText(features->shape()) +
                  ", mel_length: " + (melLength ? std::to_string(*melLength) : "nil"));
  }
  // A missing, zero or negative length stops here, before it is narrowed to 32 bits and handed to
  // the encoder.
  if (!melLength || *melLength < 1) throw ASRError::processingFailed("Invalid mel_length for CTC encoder input");

  const auto melLength32 = static_cast<std::int32_t>(*melLength);
  ml::DictionaryFeatureProvider encoderInputs(
      {{"melspectrogram_features", *features}, {"mel_length", ml::MultiArray::fromInts({1}, {&melLength32, 1})}});
  ml::MultiArray scale({1, 1, 1, 1}, ml::ElementType::float16);
  scale.setValue(0, 1.0);
  encoderInputs.set("input_1", scale);
  const auto encoderOut = predict(models_.encoder, std::move(encoderInputs));
  auto raw = encoderOut.featureValue("ctc_head_raw_output");
  const auto post = encoderOut.featureValue("ctc_head_output");
  if (debugMode) {
    logger_.debug(std::string("CTC outputs available: ctc_head_raw_output=") + (raw ? "true" : "false") +
                  ", ctc_head_output=" + (post ? "true" : "false"));
  }
  // The choice rests on presence alone: a raw output that is there but not valid raises the error
  // below and does not fall back to the other one.
  const bool usingRaw = raw.has_value();
  std::optional<ml::MultiArray> output = usingRaw ? raw : post;
  if (!output || !output->valid()) {
    throw ASRError::processingFailed(
        "Missing CTC head output from encoder model (expected ctc_head_raw_output or ctc_head_output)");
  }
  if (debugMode) {
    logger_.debug("CTC raw output shape: " + shapeText(output->shape()));
    logger_.debug(std::string("Using output: ") +
                  (usingRaw ? "ctc_head_raw_output (raw logits)" : "ctc_head_output (post-softmax)"));
  }
  const auto& shape = output->shape();
  // Rank 3 is read as [batch, frames, classes] and rank 4 as [batch, classes, one more axis,
  // frames]. The remaining axes are read at index 0.
  std::size_t frameAxis, classAxis;
  if (shape.size() == 3) {
    frameAxis = 1, classAxis = 2;
  } else if (shape.size() == 4) {
    frameAxis = 3, classAxis = 1;
  } else {
    throw ASRError::processingFailed("Unexpected CTC output rank: " + shapeText(shape));
  }
  const std::int64_t frames = shape[frameAxis], classes = shape[classAxis];
  CtcFrames logProbs;
  if (frames > 0 && classes > 0) {
    // Other element types are read as float32 once; strides then index a dense copy.
    const ml::MultiArray floats = output->elementType() == ml::ElementType::float32 ? *output
                                                                                      : output->converted(ml::ElementType::float32);
    const auto& strides = floats.strides();
    // The highest offset read. For a dense [1, 5, 1, 3] output the frame stride is 1 and the class
    // stride 3, so it is 2 * 1 + 4 * 3 = 14 and 15 floats are needed.
    const std::int64_t last = (frames - 1) * strides[frameAxis] + (classes - 1) * strides[classAxis];
    // The stride tests come first so that the cast to an unsigned size is only reached with a
    // value that is not negative.
    if (strides[frameAxis] < 0 || strides[classAxis] < 0 ||
        static_cast<std::size_t>(last + 1) * sizeof(float) > floats.storageBytes()) {
      throw ASRError::processingFailed("CTC output " + shapeText(shape) + " reaches past its storage");
    }
    const float* base = floats.dataAs<const float>();
    logProbs.assign(static_cast<std::size_t>(frames), std::vector<float>(static_cast<std::size_t>(classes)));
    for (std::int64_t t = 0; t < frames; ++t) {
      auto& frame = logProbs[static_cast<std::size_t>(t)];
      for (std::int64_t k = 0; k < classes; ++k) frame[k] = base[t * strides[frameAxis] + k * strides[classAxis]];
      // Both kinds of output pass through here. The steps match applyLogSoftmax, so a change to
      // one belongs in the other, or frames from the two would score differently.
      logSoftmaxInPlace(frame, temperature_);
      if (blankBias_ != 0 && blankId_ >= 0 && blankId_ < classes) frame[blankId_] -= blankBias_;
    }
  }
  const std::size_t before = logProbs.size();
  logProbs = trimFrames(std::move(logProbs), valid);
  if (debugMode) {
    logger_.debug("Log-probs: " + std::to_string(logProbs.size()) + " frames (total: " + std::to_string(before) +
                  "), vocab size: " + std::to_string(logProbs.empty() ? 0 : logProbs.front().size()));
  }
  CtcLogProbResult result;
  result.totalFrames = static_cast<int>(logProbs.size());
  // Divides the real samples by the frames left after trimming: 3200 samples in 2 frames at a rate
  // of 16000 give 0.1 s. Without frames the duration is 0, which computeChunkedLogProbs takes as a
  // sign of no result.
  result.frameDuration =
      logProbs.empty() ? 0.0 : static_cast<double>(valid) / static_cast<double>(logProbs.size()) / sampleRate;
  result.logProbs = std::move(logProbs);
  result.audioSamplesUsed = valid;
  return result;
}

// Splits the audio, runs the windows in order and stitches their frames into one sequence,
// averaging where two windows heard the same audio.
CtcLogProbResult CtcKeywordSpotter::computeChunkedLogProbs(std::span<const float> audioSamples,
                                                           std::stop_token stop) const {
  const std::size_t total = audioSamples.size();
  // The overlap must be smaller than the window, or the start would never move forward.
  const std::size_t stride = maxModelSamples - chunkOverlapSamples;
  std::vector<std::pair<std::size_t, std::size_t>> windows;
  // With a window of 10, an overlap of 2 and 25 samples, the windows are 0-10, 8-18 and 16-25.
  // Stopping at the first window that reaches the end avoids one that would hold only audio
  // already covered.
  for (std::size_t start = 0;; start += stride) {
    const std::size_t end = std::min(start + maxModelSamples, total);
    windows.emplace_back(start, end);
    if (end >= total) break;
  }
  if (debugMode) {
    logger_.debug("=== Chunked CTC Processing ===");
    logger_.debug("Total samples: " + std::to_string(total) + " (" + format("%.2f", total / double(sampleRate)) + "s)");
    logger_.debug("Chunk size: " + std::to_string(maxModelSamples) + ", overlap: " + std::to_string(chunkOverlapSamples) +
                  ", stride: " + std::to_string(stride));
    logger_.debug("Number of chunks: " + std::to_string(windows.size()));
  }
  std::vector<CtcLogProbResult> parts;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    // Cancellation is noticed between windows only: a prediction under way finishes, and the
    // exception discards the windows done so far.
    if (stop.stop_requested()) throw quillory::CancelledError();
    const auto [start, end] = windows[i];
    if (debugMode) {
      logger_.debug("  Chunk " + std::to_string(i + 1) + "/" + std::to_string(windows.size()) + ": samples [" +
                    std::to_string(start) + "-" + std::to_string(end) + "] = [" + format("%.2f", start / double(sampleRate)) +
                    "-" + format("%.2f", end / double(sampleRate)) + "s]");
    }
    parts.push_back(computeLogProbs(audioSamples.subspan(start, end - start)));
    if (debugMode) {
      logger_.debug("    -> " + std::to_string(parts.back().totalFrames) +
                    " frames, frameDuration=" + format("%.4f", parts.back().frameDuration) + "s");
    }
  }
  // The first window's duration stands for the whole sequence. Audio that needs chunks fills that
  // window, so none of its frames were trimmed.
  const double frameDuration = parts.front().frameDuration;
  // Written as a negated comparison so that NaN ends here as well as 0, before the division below.
  if (!(frameDuration > 0)) return {};
  // The overlap in whole frames, rounded down: one second with frames of 0.3 s gives 3.
  const auto overlap =
      static_cast<std::size_t>(static_cast<double>(chunkOverlapSamples) / sampleRate / frameDuration);
  CtcFrames stitched;
  for (auto& part : parts) {
    if (part.logProbs.empty()) continue;
    if (stitched.empty()) {
      stitched = std::move(part.logProbs);
      continue;
    }
    // Limited by both sides, so neither the tail of what is stitched nor the start of a short
    // window is indexed out of range.
    const std::size_t k = std::min({overlap, stitched.size(), part.logProbs.size()});
    for (std::size_t i = 0; i < k; ++i) {
      // The last k stitched frames pair with the first k new ones: with 100 frames and k = 5,
      // frames 95 to 99 meet 0 to 4.
      auto& kept = stitched[stitched.size() - k + i];
      const auto& next = part.logProbs[i];
      if (kept.empty() || next.empty()) continue;
      for (std::size_t c = 0; c < std::min(kept.size(), next.size()); ++c) kept[c] = logMean(kept[c], next[c]);
    }
    // The first k frames are already averaged in, so only the rest is appended: two windows of 100
    // frames with k = 5 give 195, which keeps frame indices in line with time.
    stitched.insert(stitched.end(), std::make_move_iterator(part.logProbs.begin() + static_cast<std::ptrdiff_t>(k)),
                    std::make_move_iterator(part.logProbs.end()));
  }
  if (debugMode) {
    logger_.debug("Concatenated: " + std::to_string(stitched.size()) + " total frames");
    logger_.debug("Overlap frames averaged: " + std::to_string(overlap) + " per boundary");
    logger_.debug("==============================");
  }
  CtcLogProbResult result;
  result.totalFrames = static_cast<int>(stitched.size());
  result.logProbs = std::move(stitched);
  result.frameDuration = frameDuration;
  result.audioSamplesUsed = total;
  return result;
}

}  // namespace sonwick
