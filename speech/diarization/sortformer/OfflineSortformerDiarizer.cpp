/*
 * Turns a complete recording into one speaker timeline by running a fixed-window model over it.
 * Control goes from a `processComplete` overload, which takes the lock and brings samples to the
 * model's rate, into `run`, which computes mel features once, cuts them into windows and gathers
 * the probabilities in one flat frame-by-speaker array. From the second window on, `alignSpeakers`
 * compares the window's start with what that array already holds. Models must be set through
 * `initialize` first.
 */
#include "speech/diarization/sortformer/OfflineSortformerDiarizer.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "speech/audio/AudioConverter.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

namespace {
using Guard = std::lock_guard<std::mutex>;
using Config = OfflineSortformerConfig;

const AppLogger& logger() {
  static const AppLogger instance("OfflineSortformerDiarizer");
  return instance;
}

AudioConverter converter() { return {double(Config::sampleRate), AudioConverter::ResamplerQuality::balanced}; }
}  // namespace

OfflineSortformerDiarizer::OfflineSortformerDiarizer(OfflineSortformerConfig config,
                                                     std::optional<DiarizerTimelineConfig> timelineConfig)
    : config_(config),
      timelineConfig_(
          timelineConfig.value_or(DiarizerTimelineConfig::defaults(Config::numSpeakers, Config::frameDurationSeconds()))) {}

bool OfflineSortformerDiarizer::isAvailable() const {
  Guard guard(lock_);
  return models_.has_value();
}

// The load finishes before the inner overload takes the lock, so a pass can run meanwhile, and a
// load that throws leaves the earlier models in place.
void OfflineSortformerDiarizer::initialize(const std::filesystem::path& modelPath, ComputeUnits computeUnits) {
  initialize(OfflineSortformerModels::load(config_, modelPath, computeUnits));
}

void OfflineSortformerDiarizer::initializeFromHuggingFace(ComputeUnits computeUnits,
                                                          const ProgressHandler& progressHandler) {
  initialize(OfflineSortformerModels::loadFromHuggingFace(config_, std::nullopt, computeUnits, progressHandler));
}

// Waits for a running pass to finish, because that pass uses `models_` under the same lock.
void OfflineSortformerDiarizer::initialize(OfflineSortformerModels models) {
  Guard guard(lock_);
  models_ = std::move(models);
}

std::unique_ptr<DiarizerTimeline> OfflineSortformerDiarizer::processComplete(std::span<const float> samples,
                                                                             std::optional<double> sourceSampleRate) {
  Guard guard(lock_);
  if (!models_) throw SortformerError::notInitialized();
  // No rate means the samples are already at the model's rate. The temporary resampled data lives
  // until `run` returns, so the span stays valid.
  if (sourceSampleRate && *sourceSampleRate != double(Config::sampleRate))
    return run(converter().resample(samples, *sourceSampleRate));
  return run(samples);
}

// Must not take the lock itself: the overload it calls does, and `std::mutex` is not recursive. No
// rate is passed on because the converter has already produced the model's rate.
std::unique_ptr<DiarizerTimeline> OfflineSortformerDiarizer::processComplete(const std::filesystem::path& audioFile) {
  const auto samples = converter().resampleAudioFile(audioFile);
  return processComplete(samples);
}

std::unique_ptr<DiarizerTimeline> OfflineSortformerDiarizer::run(std::span<const float> samples) {
  if (samples.empty()) return std::make_unique<DiarizerTimeline>(timelineConfig_);
  const auto features = melSpectrogram_.computeFlatTransposed(samples, 0, AudioMelSpectrogram::PaddingMode::center);
  const std::int64_t M = features.melLength;
  if (M < 1) return std::make_unique<DiarizerTimeline>(timelineConfig_);
  constexpr auto W = Config::windowOutputFrames, s = Config::subsamplingFactor, S = Config::numSpeakers,
                 F = Config::melFeatures, Wm = Config::windowMelFrames();
  // Capping at W - 1 keeps the stride at one encoder frame or more, so the window loop always
  // advances. An overlap of 100 gives (384 - 100) * 8 = 2272 mel frames, 500 is cut to 383 and
  // gives 8, and a negative one counts as 0 and gives 3072.
  const auto overlapRaw = std::min(W - 1, config_.overlapOutputFrames);
  const auto overlap = std::max<std::int64_t>(overlapRaw, 0);
  const auto strideMel = (W - overlap) * s;
  // Rounds up so that a partly filled last encoder frame is kept: 5601 mel frames give 701.
  const auto T = (M + s - 1) / s;
  std::vector<float> all(std::size_t(T * S), 0.0f);
  std::vector<bool> written(std::size_t(T), false);

  std::int64_t windowIndex = 0;
  // With 5601 mel frames and an overlap of 100 the windows start at 0, 2272 and 4544. Each start
  // is a multiple of `s`, so `start / s` below is exact.
  for (std::int64_t start = 0; start < M; start += strideMel) {
    const auto remaining = M - start;
    const auto n = std::min(remaining, Wm);
    const auto preds = models_->runOffline(std::span(features.mel).subspan(std::size_t(start * F), std::size_t(n * F)), n);
    // Outputs past this count belong to the zero padding of a short window and are not merged.
    const auto valid = std::min((n + s - 1) / s, W);
    const auto offset = start / s;
    std::vector<std::int64_t> perm(S);
    std::iota(perm.begin(), perm.end(), 0);
    if (windowIndex > 0 && overlapRaw >= 1) {
      // A short last window may hold fewer frames than the configured overlap, so the comparison
      // is limited to frames that both sides have.
      const auto L = std::min({T - offset, valid, overlap});
      if (T - offset >= 0 && L >= 1)
        perm = alignSpeakers(std::span(all).subspan(std::size_t(offset * S), std::size_t(L * S)),
                             std::span(preds).first(std::size_t(L * S)), L, S);
    }
    for (std::int64_t j = 0; j < valid; ++j) {
      const auto g = offset + j;
      if (g >= T) break;
      for (std::int64_t i = 0; i < S; ++i) {
        // Column i of the window goes to collected column perm[i]. When the overlap exceeds half a
        // window a frame can be written more than twice, and later windows then weigh more: values
        // a, b, c end as a/4 + b/4 + c/2.
        auto& cell = all[std::size_t(g * S + perm[std::size_t(i)])];
        const auto value = preds[std::size_t(j * S + i)];
        cell = written[std::size_t(g)] ? (cell + value) * 0.5f : value;
      }
      // Set after the speaker loop, since setting it inside would average the remaining columns of
      // a new frame with their initial zeros.
      written[std::size_t(g)] = true;
    }
    ++windowIndex;
    // A window that was not full has reached the end. Without this stop, 2500 mel frames would get
    // a second window at 2272 over frames already covered.
    if (remaining < Wm) break;
  }
  logger().info("Offline diarization: " + std::to_string(windowIndex) + " window(s), " + std::to_string(T) + " frames");
  return std::make_unique<DiarizerTimeline>(all, timelineConfig_, true);
}

std::vector<std::int64_t> OfflineSortformerDiarizer::alignSpeakers(std::span<const float> previous,
                                                                   std::span<const float> current, std::int64_t frames,
                                                                   std::int64_t numSpeakers) {
  const auto S = numSpeakers;
  std::vector<std::int64_t> identity(std::size_t(std::max<std::int64_t>(S, 0)));
  std::iota(identity.begin(), identity.end(), 0);
  // Comes before the speaker limit, so zero frames give the identity even for more than 8
  // speakers.
  if (frames <= 0 || S <= 0) return identity;
  if (S > 8) throw std::invalid_argument("speaker alignment tries every permutation: at most 8 speakers");
  const auto needed = std::size_t(frames * S);
  if (previous.size() < needed || current.size() < needed) return identity;

  std::vector<float> C(std::size_t(S * S), 0.0f);  // C[j][i]: collected column j, window speaker i
  for (std::int64_t e = 0; e < frames; ++e)
    for (std::int64_t j = 0; j < S; ++j) {
      const float p = previous[std::size_t(e * S + j)];
      if (p == 0.0f) continue;
      for (std::int64_t i = 0; i < S; ++i) C[std::size_t(j * S + i)] += current[std::size_t(e * S + i)] * p;
    }
  auto pi = identity, best = identity;
  float bestScore = std::numeric_limits<float>::lowest();
  // Builds permutations in place: position `depth` receives each remaining entry in turn, and the
  // second swap restores `pi` before the next one. Because k = 0 swaps nothing, the identity is
  // scored first, and the strict comparison lets it win ties.
  std::function<void(std::int64_t)> visit = [&](std::int64_t depth) {
    if (depth == S) {
      float score = 0;
      for (std::int64_t j = 0; j < S; ++j) score += C[std::size_t(j * S + pi[std::size_t(j)])];
      if (score > bestScore) bestScore = score, best = pi;
      return;
    }
    for (std::int64_t k = 0; k < S - depth; ++k) {
      if (k) std::swap(pi[std::size_t(depth)], pi[std::size_t(depth + k)]);
      visit(depth + 1);
      if (k) std::swap(pi[std::size_t(depth)], pi[std::size_t(depth + k)]);
    }
  };
  visit(0);
  std::vector<std::int64_t> perm(static_cast<std::size_t>(S));
  // `best` maps a collected column to a window speaker, while the caller needs the reverse. For
  // example, best {1, 2, 0} becomes perm {2, 0, 1}.
  for (std::int64_t j = 0; j < S; ++j) perm[std::size_t(best[std::size_t(j)])] = j;
  return perm;
}

}  // namespace sonwick
