/*
 * Turns audio samples into speech probabilities and then into speech segments or start and end
 * events. Samples are cut into 4,096-sample chunks, and the model sees a chunk together with the
 * 64 context samples and recurrent state left by the one before. That state travels in the results
 * and not in the manager, so a caller can follow several streams with one manager by handing back
 * the right state. Offline segmentation reads only the probabilities and the total sample count,
 * so it also runs without a model. Inference happens with `mutex_` held: the public entry points
 * lock, and the methods ending in `Locked` expect the lock to be held.
 */
#include "speech/audio/vad/VadManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include "platform/files/Paths.h"
#include "speech/models/ModelHub.h"
#include "speech/models/ModelNames.h"
#include "speech/runtime/MLArrayCache.h"

namespace sonwick {
namespace ml = quillory::ml;
namespace {

// Uses the monotonic clock, so a change of the system time cannot distort the measured durations.
double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string lower(std::string s) {
  // The lambda takes unsigned char because `std::tolower` is undefined for negative values, which
  // a plain char can hold for non-ASCII bytes.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The output of that name, else the first whose lower-cased name contains it.
std::optional<MultiArray> findOutput(const ml::FeatureProvider& outputs, const std::string& wanted) {
  if (auto exact = outputs.featureValue(wanted); exact && exact->valid()) return exact;
  const std::string needle = lower(wanted);
  for (const auto& name : outputs.featureNames()) {
    if (lower(name).find(needle) == std::string::npos) continue;
    auto value = outputs.featureValue(name);
    // The first matching name decides: if it has no valid value the search ends with nothing, and
    // later matches are not tried.
    if (value && value->valid()) return value;
    return std::nullopt;
  }
  return std::nullopt;
}

struct Thresholds {
  float speech;
  float silence;
};

// Gives the pair of thresholds for hysteresis: speech starts at or above `speech`, silence counts
// below `silence`, and values between them keep the current state. By default the silence level is
// derived from the speech level: 0.85 - 0.15 = 0.70. With an explicit negative threshold it is the
// other way round: 0.4 gives 0.4 + 0.15 = 0.55 for speech, capped at 1, and `defaultThreshold` is
// ignored.
Thresholds thresholds(const VadSegmentationConfig& config, float defaultThreshold) {
  if (config.negativeThreshold) {
    return {std::min(1.0f, *config.negativeThreshold + config.negativeThresholdOffset), *config.negativeThreshold};
  }
  return {defaultThreshold, std::max(0.01f, defaultThreshold - config.negativeThresholdOffset)};
}

// Rounds towards zero. With the default settings 0.15 s becomes 2,400 samples and 0.75 s becomes
// 12,000.
std::int64_t samplesOf(double seconds) { return static_cast<std::int64_t>(seconds * VadManager::sampleRate); }

}  // namespace

float VadSegmentationConfig::effectiveNegativeThreshold(float baseThreshold) const {
  if (negativeThreshold) return *negativeThreshold;
  return std::max(0.01f, baseThreshold - negativeThresholdOffset);
}

void VadSegmentationConfig::validate() const {
  // Written as conditions that must hold, because a comparison with NaN is false and so NaN is
  // rejected too. An infinite `maxSpeechDuration` passes and means no limit.
  const bool ok = minSpeechDuration >= 0 && minSilenceDuration >= 0 && speechPadding >= 0 && minSilenceAtMaxSpeech >= 0 &&
                  silenceThresholdForSplit >= 0 && silenceThresholdForSplit <= 1 && negativeThresholdOffset >= 0 &&
                  maxSpeechDuration > 0 && (!negativeThreshold || (*negativeThreshold >= 0 && *negativeThreshold <= 1));
  if (!ok) throw std::invalid_argument("voice activity segmentation settings out of range");
}

std::filesystem::path VadManager::defaultBaseDirectory() { return quillory::paths::dataHome() / "Sonwick"; }

VadManager::VadManager(VadConfig config) : config_(config) {}

VadManager::VadManager(VadConfig config, std::shared_ptr<ml::Model> vadModel) : config_(config) {
  vadModel_ = std::move(vadModel);
  logger_.info("VAD initialized with provided model");
}

std::unique_ptr<VadManager> VadManager::load(VadConfig config, const ProgressHandler& progressHandler,
                                             std::optional<std::filesystem::path> modelDirectory,
                                             const ml::ModelLoader& loader) {
  // `std::make_unique` cannot reach the private constructor, hence the plain `new`. The manager
  // has no model until the end of loading; if anything throws before that, the unique_ptr frees it
  // and the caller never sees it.
  std::unique_ptr<VadManager> manager(new VadManager(config));
  const auto start = std::chrono::steady_clock::now();
  const auto models = modelDirectory.value_or(defaultBaseDirectory()) / "Models";
  const std::string file(ModelNames::VAD::sileroVadFile);
  const ModelHub::LoadedModels loaded =
      ModelHub::loadModels(Repo::vad, {file}, models, config.computeUnits, std::nullopt, DownloadConfig::defaults(),
                           progressHandler, {}, loader);
  // The loaded models are looked up by the same file name that was requested.
  auto it = loaded.find(file);
  if (it == loaded.end()) {
    manager->logger_.error("Failed to load VAD model from downloaded models");
    throw VadError::modelLoadingFailed();
  }
  manager->vadModel_ = it->second;
  manager->logger_.info("VAD model loaded successfully");
  char elapsed[32];
  std::snprintf(elapsed, sizeof elapsed, "%.2f", secondsSince(start));
  manager->logger_.info(std::string("VAD system initialized in ") + elapsed + "s");
  return manager;
}

bool VadManager::isAvailable() const {
  std::lock_guard lock(mutex_);
  return vadModel_ != nullptr;
}

std::vector<VadResult> VadManager::process(const std::filesystem::path& audioFile) {
  const auto samples = audioConverter_.resampleAudioFile(audioFile);
  // The span only views `samples`, so the converted audio has to stay alive in this local until
  // the call returns.
  return process(std::span<const float>(samples));
}

std::vector<VadResult> VadManager::process(const AudioPcmBuffer& buffer) {
  const auto samples = audioConverter_.resampleBuffer(buffer);
  return process(std::span<const float>(samples));
}

std::vector<VadResult> VadManager::process(std::span<const float> samples) { return processAudioChunks(samples); }

VadResult VadManager::processChunk(std::span<const float> chunk, std::optional<VadState> state) {
  std::lock_guard lock(mutex_);
  return processChunkLocked(chunk, state);
}

std::vector<VadResult> VadManager::processAudioChunks(std::span<const float> samples) {
  std::lock_guard lock(mutex_);
  return processAudioChunksLocked(samples);
}

// Runs the chunks in order, since each one needs the output state of the one before. The last
// chunk may be short: 4,097 samples give two results, the second from a single sample. Empty input
// returns before the model is touched, so it does not throw even when there is no model.
std::vector<VadResult> VadManager::processAudioChunksLocked(std::span<const float> samples) {
  std::vector<VadResult> results;
  if (samples.empty()) return results;
  VadState state = VadState::initial();
  for (std::size_t offset = 0; offset < samples.size(); offset += chunkSize) {
    const std::size_t n = std::min<std::size_t>(chunkSize, samples.size() - offset);
    results.push_back(processChunkLocked(samples.subspan(offset, n), state));
    state = results.back().outputState;
  }
  return results;
}

// Runs one chunk from the given state, or from all zeros when there is none, and returns the state
// for the next chunk in `outputState`. The given state is not changed, so after an exception the
// caller can still use it. The caller must hold `mutex_`.
VadResult VadManager::processChunkLocked(std::span<const float> chunk, const std::optional<VadState>& given) {
  if (!vadModel_) throw VadError::notInitialized();
  const auto start = std::chrono::steady_clock::now();
  const VadState state = given.value_or(VadState::initial());

  // Exactly 4,096 samples: cut, or padded with the last sample (zeros for an empty chunk).
  std::vector<float> normalised(chunk.begin(), chunk.begin() + std::min<std::size_t>(chunk.size(), chunkSize));
  normalised.resize(chunkSize, chunk.empty() ? 0.0f : normalised.back());
  // Taken after padding, so a short chunk hands on repeated samples: a chunk of one 0.5 sample
  // leaves a context of 64 times 0.5.
  std::vector<float> context(normalised.end() - VadState::contextLength, normalised.end());

  Prediction prediction = predict(normalised, state);
  VadResult result;
  result.probability = prediction.probability;
  // Uses the manager's own threshold without hysteresis. Segmentation and streaming work from
  // `probability` and their own pair of thresholds, and do not read this flag.
  result.isVoiceActive = prediction.probability >= config_.defaultThreshold;
  result.processingTime = secondsSince(start);
  result.outputState.hiddenState = std::move(prediction.hidden);
  result.outputState.cellState = std::move(prediction.cell);
  result.outputState.context = std::move(context);
  return result;
}

// Builds the three inputs, runs the model and reads back the probability and the new recurrent
// state. The audio input holds 64 context samples followed by the 4,096 of the chunk, 4,160 in
// total. Errors leave as `VadError`.
VadManager::Prediction VadManager::predict(std::span<const float> chunk, const VadState& state) {
  try {
    auto audio = memoryOptimizer_.getPooledBuffer("vad_audio_input", {1, 4160}, ElementType::float32);
    auto hidden = memoryOptimizer_.getPooledBuffer("vad_hidden_state", {1, 128}, ElementType::float32);
    auto cell = memoryOptimizer_.getPooledBuffer("vad_cell_state", {1, 128}, ElementType::float32);
    const std::size_t contextCount = std::min<std::size_t>(state.context.size(), 64);
    // The buffers are cleared first because the copies may not fill them: a caller's state can
    // hold fewer values than the model expects, and the rest must then be zero. Longer vectors are
    // cut to size.
    fill(audio, 0);
    memoryOptimizer_.optimizedCopy(std::span<const float>(state.context).first(contextCount), audio, 0, false);
    memoryOptimizer_.optimizedCopy(chunk.first(std::min<std::size_t>(chunk.size(), 4160 - 64)), audio, 64, false);
    fill(hidden, 0);
    fill(cell, 0);
    memoryOptimizer_.optimizedCopy(std::span<const float>(state.hiddenState).first(std::min<std::size_t>(state.hiddenState.size(), 128)), hidden, 0, false);
    memoryOptimizer_.optimizedCopy(std::span<const float>(state.cellState).first(std::min<std::size_t>(state.cellState.size(), 128)), cell, 0, false);

    const auto outputs = vadModel_->predict(
        ml::DictionaryFeatureProvider({{"audio_input", audio}, {"hidden_state", hidden}, {"cell_state", cell}}));
    auto output = findOutput(outputs, "vad_output");
    if (!output) {
      logger_.error("No vad output found");
      throw VadError::modelProcessingFailed("No VAD output");
    }
    // A missing state output is an error even though the probability is already there, because the
    // next chunk could not be continued from this one.
    auto newHidden = findOutput(outputs, "new_hidden_state");
    if (!newHidden) {
      logger_.error("No new hidden state output found");
      throw VadError::modelProcessingFailed("No new hidden state output");
    }
    auto newCell = findOutput(outputs, "new_cell_state");
    if (!newCell) {
      logger_.error("No new cell state output found");
      throw VadError::modelProcessingFailed("No new cell state output");
    }
    auto firstValues = [](const MultiArray& array, std::int64_t n) {
      std::vector<float> values(static_cast<std::size_t>(std::min(n, array.count())));
      for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(array.value(static_cast<std::int64_t>(i)));
      return values;
    };
    Prediction prediction;
    prediction.probability = static_cast<float>(output->value(0));
    prediction.hidden = firstValues(*newHidden, 128);
    prediction.cell = firstValues(*newCell, 128);
    // An output with fewer than 128 values is filled up with zeros, so the state passed on has a
    // fixed size.
    prediction.hidden.resize(128, 0.0f);
    prediction.cell.resize(128, 0.0f);
    return prediction;
  } catch (const VadError& e) {
    logger_.error(std::string("Model processing failed: ") + e.what());
    throw;
  } catch (const std::exception& e) {
    logger_.error(std::string("Model processing failed: ") + e.what());
    throw VadError::modelProcessingFailed(e.what());
  }
}

std::vector<VadSegment> VadManager::segmentSpeech(std::span<const float> samples, const VadSegmentationConfig& config) {
  std::lock_guard lock(mutex_);
  const auto results = processAudioChunksLocked(samples);
  // The true sample count is passed along because the number of results rounds up to whole chunks:
  // 4,097 samples give two results that span 8,192 positions.
  return segmentSpeech(results, static_cast<std::int64_t>(samples.size()), config);
}

std::vector<std::vector<float>> VadManager::segmentSpeechAudio(std::span<const float> samples,
                                                               const VadSegmentationConfig& config) {
  const auto segments = segmentSpeech(samples, config);
  const auto count = static_cast<std::int64_t>(samples.size());
  std::vector<std::vector<float>> out;
  for (const auto& s : segments) {
    // The clamps keep both iterators inside `samples` and `end` at or after `begin`. The pieces
    // are copies and do not depend on the caller's buffer.
    const std::int64_t begin = std::clamp<std::int64_t>(static_cast<std::int64_t>(s.startTime * sampleRate), 0, count);
    const std::int64_t end = std::clamp<std::int64_t>(static_cast<std::int64_t>(s.endTime * sampleRate), begin, count);
    out.emplace_back(samples.begin() + begin, samples.begin() + end);
  }
  return out;
}

// Walks the probabilities as a state machine, collects raw speech ranges in samples, then pads
// them and converts them to seconds. A range opens at the first chunk that reaches the speech
// threshold. It closes when a pause has lasted `minSilence`, when the speech gets too long, or at
// the end of the audio. Ranges shorter than `minSpeech` are dropped before padding, so padding
// cannot rescue them.
std::vector<VadSegment> VadManager::segmentSpeech(const std::vector<VadResult>& results, std::int64_t totalSamples,
                                                  const VadSegmentationConfig& config) const {
  config.validate();
  if (results.empty() || totalSamples <= 0) return {};
  const auto [T, N] = thresholds(config, config_.defaultThreshold);
  const std::int64_t minSpeech = samplesOf(config.minSpeechDuration);
  const std::int64_t minSilence = samplesOf(config.minSilenceDuration);
  const std::int64_t pad = samplesOf(config.speechPadding);
  const std::int64_t minSilenceAtMax = samplesOf(config.minSilenceAtMaxSpeech);
  std::optional<std::int64_t> maxSpeech;
  // Infinity is kept out of `samplesOf`, since converting it to an integer is undefined.
  if (!std::isinf(config.maxSpeechDuration)) {
    // Leaves room for the chunk in which the excess is noticed and for padding on both sides. With
    // the defaults 224,000 - 4,096 - 3,200 = 216,704 samples. A limit too small for that becomes
    // 0, which splits at the first chunk after the start.
    maxSpeech = std::max<std::int64_t>(0, samplesOf(config.maxSpeechDuration) - chunkSize - 2 * pad);
  }

  // A finished pause inside the current speech where it could be split later, with the lowest
  // probability seen in it.
  struct Candidate {
    std::int64_t start, duration;
    float minProbability;
  };
  bool triggered = false;
  std::int64_t start = 0;
  // Start of the pause in progress. It is set and cleared together with `minProb`; one without the
  // other would give a candidate a wrong depth.
  std::optional<std::int64_t> tempEnd;
  std::optional<float> minProb;
  std::vector<Candidate> candidates;
  std::vector<std::pair<std::int64_t, std::int64_t>> speeches;

  // Closes the speech at the start of the pause, not at the current chunk, so the silence is not
  // part of the range. Needs `tempEnd` to be set. The state is cleared even when the speech was
  // too short to keep.
  auto endIfSilentLongEnough = [&](std::int64_t cur) {
    if (cur - *tempEnd >= minSilence) {
      if (start < *tempEnd && *tempEnd - start >= minSpeech) speeches.emplace_back(start, std::min(*tempEnd, totalSamples));
      triggered = false;
      tempEnd.reset();
      minProb.reset();
      candidates.clear();
    }
  };

  for (std::size_t i = 0; i < results.size(); ++i) {
    // Position of the chunk's first sample; relies on the results being consecutive full-size
    // chunks from the start of the audio.
    const std::int64_t cur = static_cast<std::int64_t>(i) * chunkSize;
    const float p = results[i].probability;
    if (p >= T) {
      // Speech is back, so the pause is over. It is recorded before `tempEnd` is cleared, and only
      // if it was longer than `minSilenceAtMax`, 1,568 samples by default, which a pause of one
      // chunk already exceeds.
      if (tempEnd && cur - *tempEnd > minSilenceAtMax) {
        candidates.push_back({*tempEnd, cur - *tempEnd, minProb.value_or(1.0f)});
      }
      tempEnd.reset();
      minProb.reset();
      if (!triggered) {
        triggered = true;
        start = cur;
        continue;
      }
    } else if (!triggered) {
      continue;
    }
    // Comes before the silence handling, so over-long speech is split on a quiet chunk as well.
    if (maxSpeech && cur - start > *maxSpeech) {
      // Split at the best pause, or hard at this chunk.
      const Candidate* pause = nullptr;
      if (!candidates.empty()) {
        auto longest = [](const std::vector<const Candidate*>& list) {
          const Candidate* best = nullptr;
          for (const auto* c : list) {
            // The strict comparison keeps the earliest of equally long pauses.
            if (!best || c->duration > best->duration) best = c;
          }
          return best;
        };
        std::vector<const Candidate*> qualifying, all;
        for (const auto& c : candidates) {
          all.push_back(&c);
          if (c.minProbability <= config.silenceThresholdForSplit) qualifying.push_back(&c);
        }
        // Pauses that got quiet enough win over longer but shallower ones. Without such a pause
        // the setting picks the longest or the latest of all.
        if (!qualifying.empty()) {
          pause = longest(qualifying);
        } else {
          pause = config.useMaxPossibleSilenceAtMaxSpeech ? longest(all) : &candidates.back();
        }
      }
      const std::int64_t cut = pause ? pause->start : cur;
      if (start < cut && cut - start >= minSpeech) speeches.emplace_back(start, std::min(cut, totalSamples));
      // `cut` and `resume` are copied out here because `pause` points into `candidates`, which is
      // emptied next.
      const std::optional<std::int64_t> resume = pause ? std::optional(pause->start + pause->duration) : std::nullopt;
      candidates.clear();
      // After a hard cut, or when the chosen pause ends at this very chunk, no speech is left
      // open; the next range needs a later chunk that reaches the speech threshold. Otherwise the
      // speech after the pause goes on as a new range from `resume`.
      if (!resume || cur <= *resume) {
        triggered = false;
        tempEnd.reset();
        minProb.reset();
      } else {
        start = *resume;
        if (p < N) {
          tempEnd = cur;
          minProb = p;
          // The pause was just set to begin at this chunk, so this closes the range only when
          // `minSilence` is 0.
          endIfSilentLongEnough(cur);
        } else {
          tempEnd.reset();
          minProb.reset();
        }
      }
      continue;
    }
    // Between the two thresholds nothing changes: a running pause is neither ended nor restarted,
    // and its length goes on growing with `cur`.
    if (p >= N) continue;
    if (!tempEnd) tempEnd = cur;
    minProb = minProb ? std::min(*minProb, p) : p;
    endIfSilentLongEnough(cur);
  }
  // Speech still open at the end runs to the last sample, not to the chunk boundary. A tail that
  // starts 2,000 samples before the end is dropped with the default minimum of 2,400.
  if (triggered && start < totalSamples && totalSamples - start >= minSpeech) speeches.emplace_back(start, totalSamples);

  for (std::size_t k = 0; k < speeches.size(); ++k) {
    if (k == 0) speeches[k].first = std::max<std::int64_t>(0, speeches[k].first - pad);
    if (k + 1 < speeches.size()) {
      // The end of range k and the start of the next are both still unpadded here, so the gap is
      // the real one. If it cannot hold two full pads, both sides get half: a gap of 4,096 with a
      // pad of 4,800 gives 2,048 each. The ranges may touch but do not overlap.
      const std::int64_t gap = speeches[k + 1].first - speeches[k].second;
      const std::int64_t extend = gap < 2 * pad ? gap / 2 : pad;
      speeches[k].second = std::min(speeches[k].second + extend, totalSamples);
      speeches[k + 1].first = std::max<std::int64_t>(0, speeches[k + 1].first - extend);
    } else {
      speeches[k].second = std::min(speeches[k].second + pad, totalSamples);
    }
  }
  std::vector<VadSegment> segments;
  for (const auto& [s, e] : speeches) {
    const std::int64_t s2 = std::max<std::int64_t>(0, std::min(s, totalSamples));
    const std::int64_t e2 = std::max(s2, std::min(e, totalSamples));
    // Ranges that are empty after clamping to the audio are left out.
    if (s2 == e2) continue;
    segments.push_back({static_cast<double>(s2) / sampleRate, static_cast<double>(e2) / sampleRate});
  }
  return segments;
}

// Handles one chunk of a live stream and reports at most one event. The input state is not
// changed; the caller must pass the returned `state` with the next chunk. It applies the same
// hysteresis as offline segmentation, but no minimum speech length and no splitting of long
// speech.
VadStreamResult VadManager::processStreamingChunk(std::span<const float> chunk, const VadStreamState& state,
                                                  const VadSegmentationConfig& config, bool returnSeconds,
                                                  int timeResolution) {
  config.validate();
  std::lock_guard lock(mutex_);
  const VadResult r = processChunkLocked(chunk, state.modelState);
  const float p = r.probability;
  const auto n = static_cast<std::int64_t>(chunk.size());
  // Counts the samples given, not the padded chunk, so padding does not shift positions in the
  // stream.
  const std::int64_t processed = state.processedSamples + n;
  const std::int64_t pad = samplesOf(config.speechPadding);
  const std::int64_t minSilence = samplesOf(config.minSilenceDuration);
  const auto [T, N] = thresholds(config, config_.defaultThreshold);

  VadStreamResult result;
  result.state = state;
  result.probability = p;
  auto event = [&](VadStreamEvent::Kind kind, std::int64_t index) {
    VadStreamEvent e{kind, index, std::nullopt};
    if (returnSeconds) {
      const double scale = std::pow(10.0, timeResolution);
      // Rounds to `timeResolution` decimal places: sample 10,688 is 0.668 s, which becomes 0.67
      // with 2 places.
      e.time = std::round(static_cast<double>(index) / sampleRate * scale) / scale;
    }
    result.event = e;
  };
  if (p >= T) {
    // Tests the incoming state, so continued speech gives no second start. `processed - n` is the
    // start of this chunk; the pad moves the event earlier, but not below 0.
    if (!state.triggered) event(VadStreamEvent::Kind::speechStart, std::max<std::int64_t>(0, processed - pad - n));
    result.state.triggered = true;
    result.state.tempEndSample.reset();
  } else if (p < N && state.triggered) {
    // The pause is marked at the end of its first quiet chunk. With the default 12,000 samples and
    // full chunks, the end is reported on the third chunk after that one, when 12,288 samples have
    // passed.
    if (!result.state.tempEndSample) result.state.tempEndSample = processed;
    if (processed - *result.state.tempEndSample >= minSilence) {
      event(VadStreamEvent::Kind::speechEnd, std::max<std::int64_t>(0, *result.state.tempEndSample + pad - n));
      result.state.triggered = false;
      result.state.tempEndSample.reset();
    }
  }
  result.state.modelState = r.outputState;
  result.state.processedSamples = processed;
  return result;
}

}  // namespace sonwick
