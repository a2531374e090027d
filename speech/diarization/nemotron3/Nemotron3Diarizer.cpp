/*
 * Turns audio into speaker probabilities by cutting it into chunks and running them, in time
 * order, through the models and then the state updater. Whole recordings, streams and caller-cut
 * chunks all end in `runChunk`, which reads and advances the one `state_`, so each result depends
 * on the chunks run before it. The list and sink forms of the streaming calls share `runStream`;
 * the list forms go through `collect`, which parks finished results if a later chunk throws.
 */
#include "speech/diarization/nemotron3/Nemotron3Diarizer.h"

#include <algorithm>
#include <chrono>

namespace sonwick {

namespace {
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Sets just the band count; the other mel settings keep their defaults.
AudioMelSpectrogram::Config wholeMelConfig(const Nemotron3Config& config) {
  config.validate();
  AudioMelSpectrogram::Config mel;
  mel.nMels = int(config.melFeatures);
  return mel;
}

// Runs inside the initializer list, so models of another geometry are refused before the updater,
// memories and front end are built.
const Nemotron3Models& matching(const Nemotron3Config& config, const Nemotron3Models& models) {
  const auto& m = models.config();
  if (m.packedFrames() != config.packedFrames() || m.chunkMelFrames() != config.chunkMelFrames() ||
      m.spkcacheLen != config.spkcacheLen || m.fifoLen != config.fifoLen || m.splitGraph != config.splitGraph ||
      m.numSpeakers != config.numSpeakers || m.preEncoderDims != config.preEncoderDims ||
      m.melFeatures != config.melFeatures || m.upsampleFactor != config.upsampleFactor ||
      m.subsamplingFactor != config.subsamplingFactor)
    throw std::invalid_argument("Nemotron 3 models were loaded for another geometry than the diarizer's");
  return models;
}
}  // namespace

// `config` is moved into `config_` first, so the later initializers must read `config_`, not the
// parameter. The updater also needs `models_` to be in place.
Nemotron3Diarizer::Nemotron3Diarizer(Nemotron3Config config, Nemotron3Models models)
    : config_(std::move(config)),
      models_(matching(config_, models)),
      updater_(config_, models_.silenceEmbedding),
      state_(config_),
      frontend_(config_),
      wholeMel_(wholeMelConfig(config_)) {}

Nemotron3ChunkResult Nemotron3Diarizer::runChunk(std::span<const float> features, std::int64_t length,
                                                 std::int64_t leftOffset, std::int64_t rightOffset,
                                                 PipelineProfile* profile) {
  auto clock = Clock::now();
  const auto out = config_.splitGraph ? models_.runSplit(features, length, state_) : models_.run(features, length, state_);
  const auto s = config_.subsamplingFactor;
  // Offsets go from mel to encoder frames: the left one rounds to nearest, the right one up. With
  // a factor of 8, a left offset of 16 gives 2, and a right offset cut to 5 by the end of the
  // audio gives (5 + 7) / 8 = 1.
  const auto lc = (leftOffset + s / 2) / s;
  const auto rc = (rightOffset + s - 1) / s;
  if (profile) {
    profile->inferenceSeconds += secondsSince(clock);
    profile->inputPrepSeconds += out.inputPrepSeconds;
    profile->predictSeconds += out.predictSeconds;
    profile->readbackSeconds += out.readbackSeconds;
    clock = Clock::now();
  }
  // Comes after the model call has returned, so a throwing model skips this update.
  auto result = updater_.update(state_, out.chunkEmbeddings, out.chunkLength, out.predictions,
                                out.highResPredictions, lc, rc);
  if (profile) profile->stateUpdateSeconds += secondsSince(clock);
  return result;
}

Nemotron3Diarizer::Probabilities Nemotron3Diarizer::processComplete(std::span<const float> samples,
                                                                    const std::optional<std::vector<bool>>& speechMask) {
  reset();
  PipelineProfile profile;
  const auto total = Clock::now();
  Probabilities result;
  if (samples.empty()) {
    profile.totalSeconds = secondsSince(total);
    // An empty recording also replaces the last profile, with zero chunk counts.
    lastProfile_ = profile;
    return result;
  }
  auto clock = Clock::now();
  const auto mel = wholeMel_.computeFlatTransposed(samples, 0, AudioMelSpectrogram::PaddingMode::center);
  profile.melSeconds = secondsSince(clock);
  const std::int64_t melLength = mel.melLength, numFrames = mel.numFrames;
  const auto S = config_.numSpeakers, s = config_.subsamplingFactor;
  result.probabilities.reserve(std::size_t(S * melLength));
  // The loader holds a span into `mel`, which must therefore outlive the loop.
  Nemotron3FeatureLoader loader(config_, std::span(mel.mel.data(), mel.mel.size()), melLength, numFrames);
  while (true) {
    clock = Clock::now();
    auto chunk = loader.next();
    if (!chunk) break;
    profile.chunkSliceSeconds += secondsSince(clock);
    bool speech = true;
    if (speechMask) {
      // The mask may be shorter than the recording. A chunk starting at or past its end never
      // enters the loop and counts as silent.
      const auto end = std::min<std::int64_t>(chunk->coreEnd, std::int64_t(speechMask->size()));
      speech = false;
      for (auto i = chunk->coreStart; i < end && !speech; ++i) speech = (*speechMask)[std::size_t(i)];
    }
    if (!speech) {
      // A skipped chunk must still fill its rows, or later speech would move forward in time. The
      // count uses the same rounding as `runChunk`: with both factors 8 and no context, a last
      // chunk of 177 mel frames gives 23 encoder frames and 184 rows. `state_` is left alone, so
      // the next spoken chunk sees the memories of the last one run.
      const auto lcE = (chunk->leftOffset + s / 2) / s, rcE = (chunk->rightOffset + s - 1) / s;
      const auto totalE = (chunk->length + s - 1) / s;
      const auto e = std::min(config_.chunkEncFrames() - lcE - rcE, std::max<std::int64_t>(totalE - lcE, 0));
      clock = Clock::now();
      result.probabilities.insert(result.probabilities.end(), std::size_t(e * config_.upsampleFactor * S), 0.0f);
      profile.outputAppendSeconds += secondsSince(clock);
      ++profile.skippedChunks;
      continue;
    }
    const auto chunkResult = runChunk(chunk->features, chunk->length, chunk->leftOffset, chunk->rightOffset, &profile);
    clock = Clock::now();
    result.probabilities.insert(result.probabilities.end(), chunkResult.probabilities.begin(),
                                chunkResult.probabilities.end());
    profile.outputAppendSeconds += secondsSince(clock);
    ++profile.chunkCount;
  }
  // Rounding up to whole encoder frames can leave surplus rows at the end, such as 1208 for 1201
  // mel frames; they are cut here.
  result.frameCount = std::min(std::int64_t(result.probabilities.size()) / S, numFrames);
  result.probabilities.resize(std::size_t(result.frameCount * S));
  profile.totalSeconds = secondsSince(total);
  lastProfile_ = profile;
  return result;
}

// `lastProfile_` is kept, so the timings of the last whole pass survive a reset.
void Nemotron3Diarizer::reset() {
  state_ = Nemotron3StreamingState(config_);
  frontend_.reset();
  streamFinished_ = false;
  streamedFrameCount_ = 0;
  undelivered_.clear();
}

void Nemotron3Diarizer::appendAudio(std::span<const float> samples) {
  if (streamFinished_)
    throw Nemotron3Error::invalidState("audio appended after finishStream; call reset() to start a new stream");
  frontend_.append(samples);
}

void Nemotron3Diarizer::runStream(bool final, const ChunkSink& deliver) {
  auto waiting = std::move(undelivered_);
  // A moved-from vector has unspecified contents, so it is emptied explicitly. The waiting results
  // were counted when they were produced and are not counted again.
  undelivered_.clear();
  for (auto& result : waiting) deliver(std::move(result));
  while (auto chunk = frontend_.nextChunk(final)) {
    auto result = runChunk(chunk->features, chunk->length, chunk->leftOffset, chunk->rightOffset, nullptr);
    // Committing after the run keeps a chunk whose run threw at the head of the stream.
    frontend_.commit(*chunk);
    // The closing chunk may carry more rows than there is audio. With 4501 mel frames computed and
    // 4352 already counted, 152 rows are cut to 149.
    const auto available = frontend_.melFramesComputed() - streamedFrameCount_;
    if (final && available < result.frameCount) {
      result.frameCount = std::max<std::int64_t>(available, 0);
      result.probabilities.resize(std::size_t(result.frameCount * result.numSpeakers));
    }
    streamedFrameCount_ += result.frameCount;
    deliver(std::move(result));
  }
}

std::vector<Nemotron3ChunkResult> Nemotron3Diarizer::collect(bool final) {
  std::vector<Nemotron3ChunkResult> results;
  try {
    runStream(final, [&](Nemotron3ChunkResult result) { results.push_back(std::move(result)); });
  } catch (...) {
    // `runStream` replays older waiting results first, so after repeated failures this list is
    // still in time order.
    undelivered_ = std::move(results);
    throw;
  }
  return results;
}

// Passing the flag lets this call also run out the tail that a failed `finishStream` left behind.
std::vector<Nemotron3ChunkResult> Nemotron3Diarizer::processBufferedAudio() { return collect(streamFinished_); }

void Nemotron3Diarizer::processBufferedAudio(const ChunkSink& deliver) { runStream(streamFinished_, deliver); }

std::vector<Nemotron3ChunkResult> Nemotron3Diarizer::finishStream() {
  // Set before running, so the stream stays closed even if a chunk throws.
  streamFinished_ = true;
  return collect(true);
}

void Nemotron3Diarizer::finishStream(const ChunkSink& deliver) {
  streamFinished_ = true;
  runStream(true, deliver);
}

// Shares `state_` with the stream, so a call in the middle of one changes what later streamed
// chunks see.
Nemotron3ChunkResult Nemotron3Diarizer::step(std::span<const float> chunkFeatures, std::int64_t chunkMelLength,
                                             std::int64_t leftOffsetMel, std::int64_t rightOffsetMel) {
  return runChunk(chunkFeatures, chunkMelLength, leftOffsetMel, rightOffsetMel, nullptr);
}

std::vector<Nemotron3Segment> Nemotron3Diarizer::segments(std::span<const float> probabilities,
                                                          std::int64_t frameCount, std::int64_t numSpeakers,
                                                          float threshold, float frameSeconds,
                                                          float minDurationSeconds) {
  std::vector<Nemotron3Segment> out;
  if (numSpeakers <= 0 || frameCount <= 0) return out;
  frameCount = std::min(frameCount, std::int64_t(probabilities.size()) / numSpeakers);
  for (std::int64_t j = 0; j < numSpeakers; ++j) {
    std::optional<std::int64_t> start;
    // Goes one past the last frame; that extra inactive step closes a run still open at the end.
    // Active frames 3 to 5 of 6 close at i = 6, making the end exclusive.
    for (std::int64_t i = 0; i <= frameCount; ++i) {
      const bool active = i < frameCount && probabilities[std::size_t(i * numSpeakers + j)] > threshold;
      if (active && !start) start = i;
      if (!active && start) {
        if (float(i - *start) * frameSeconds >= minDurationSeconds)
          out.push_back({j, float(*start) * frameSeconds, float(i) * frameSeconds});
        start.reset();
      }
    }
  }
  // Runs were gathered speaker by speaker, so a stable sort keeps that order among equal starts.
  std::stable_sort(out.begin(), out.end(),
                   [](const Nemotron3Segment& a, const Nemotron3Segment& b) { return a.startSeconds < b.startSeconds; });
  return out;
}

}  // namespace sonwick
