/*
 * Runs speaker diarization on streamed or complete audio and writes the results to a timeline.
 * Streamed samples collect in audioBuffer_, become mel frames in featureBuffer_, are cut into
 * overlapping chunks and pass through the model, whose output updates the speaker cache and FIFO
 * in state_ and yields final and tentative probabilities. Complete recordings take their chunks
 * from a feature loader instead but share the same model step. Models must be installed before
 * anything is processed. Public calls serialise on lock_, the private helpers expect it to be
 * held, and the timeline's own mutex is taken after it.
 */
#include "speech/diarization/sortformer/SortformerDiarizer.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "platform/errors/DomainError.h"
#include "speech/audio/AudioConverter.h"
#include "speech/diarization/sortformer/SortformerFeatureLoader.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

namespace {
using Guard = std::lock_guard<std::mutex>;
constexpr std::int64_t nFFT = 512;

const AppLogger& pipelineLogger() {
  static const AppLogger instance("SortformerDiarizerPipeline");
  return instance;
}

std::string formatted(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The model emits four probabilities per frame, so the caller's speaker count is overridden to
// keep the timeline's rows the same width.
DiarizerTimelineConfig withSpeakers(DiarizerTimelineConfig config) {
  config.numSpeakers = SortformerConfig::numSpeakers;
  return config;
}

std::string describe(const std::optional<std::string>& name) { return name ? "named '" + *name + "'" : "(no name)"; }
}  // namespace

// stateUpdater_ and state_ are built from config_, not from the moved-from parameter, so config_
// has to stay declared before them: members are initialised in declaration order.
SortformerDiarizer::SortformerDiarizer(SortformerConfig config, DiarizerTimelineConfig timelineConfig)
    : config_(std::move(config)),
      stateUpdater_(config_),
      timeline_(withSpeakers(std::move(timelineConfig))),
      state_(config_) {
  resetAudioState();
}

// Loading and the geometry check run before lock_ is taken, so other calls are not held up by a
// slow model load; only install() locks. The duration is read before the models are moved away.
void SortformerDiarizer::initialize(const std::filesystem::path& mainModelPath,
                                    std::optional<ComputeUnits> computeUnits) {
  pipelineLogger().info("Initializing Sortformer diarizer (combined pipeline mode)");
  auto models = SortformerModels::load(config_, mainModelPath, computeUnits);
  const auto duration = models.compilationDuration;
  checkGeometry(models);
  install(std::move(models));
  pipelineLogger().info("Sortformer initialized in " + formatted("%.2f", duration) + "s");
}

void SortformerDiarizer::initialize(SortformerModels models) {
  checkGeometry(models);
  install(std::move(models));
  pipelineLogger().info("Sortformer initialized with pre-loaded models");
}

// Swaps models and clears the session under one lock, so no call sees new models with the old
// state. Audio added before this point is discarded, as the reset empties both buffers.
void SortformerDiarizer::install(SortformerModels models) {
  Guard guard(lock_);
  models_ = std::move(models);
  state_ = SortformerStreamingState(config_);
  resetStreamingState(false);
}

// Compares the chunk geometry stored with the model against this configuration. A mismatch is only
// logged and installation goes on; a model without stored geometry is not checked.
void SortformerDiarizer::checkGeometry(const SortformerModels& models) const {
  const auto embedded = models.embeddedConfig();
  if (!embedded) return;
  const SortformerModels::EmbeddedConfig own{config_.chunkLen(), config_.chunkLeftContext, config_.chunkRightContext,
                                             config_.fifoLen(), config_.spkcacheLen()};
  if (*embedded == own) return;
  auto line = [](const SortformerModels::EmbeddedConfig& c) {
    return "(chunkLen=" + std::to_string(c.chunkLen) + ", leftCtx=" + std::to_string(c.chunkLeftContext) +
           ", rightCtx=" + std::to_string(c.chunkRightContext) + ", fifoLen=" + std::to_string(c.fifoLen) +
           ", spkcacheLen=" + std::to_string(c.spkcacheLen) + ")";
  };
  pipelineLogger().error(
      "Sortformer config mismatch — diarizer config does not match the loaded model. This produces incorrect and "
      "much slower diarization (issue #726). diarizer" +
      line(own) + " vs model" + line(*embedded) +
      ". Construct SortformerDiarizer with the SortformerConfig matching the model variant.");
}

// Processing holds lock_ for its whole run, so a new token takes effect after the current call. A
// stop requested through the token already set needs no lock and is noticed before the next chunk.
void SortformerDiarizer::setStopToken(std::stop_token stop) {
  Guard guard(lock_);
  stop_ = std::move(stop);
}

SortformerStreamingState SortformerDiarizer::state() const {
  Guard guard(lock_);
  return state_;
}

bool SortformerDiarizer::isAvailable() const {
  Guard guard(lock_);
  return models_.has_value();
}

std::int64_t SortformerDiarizer::numFramesProcessed() const {
  Guard guard(lock_);
  return numFramesProcessed_;
}

// A missing rate means the samples are already at 16 kHz. They are then copied unchanged, so
// callers own the result either way.
std::vector<float> SortformerDiarizer::resampleIfNeeded(std::span<const float> samples,
                                                        std::optional<double> sourceSampleRate) const {
  if (!sourceSampleRate || *sourceSampleRate == double(SortformerConfig::sampleRate))
    return {samples.begin(), samples.end()};
  return AudioConverter(double(SortformerConfig::sampleRate), AudioConverter::ResamplerQuality::balanced)
      .resample(samples, *sourceSampleRate);
}

// Expects samples at 16 kHz. Once the mel input has been flushed, end padding sits in the buffer
// and more audio could not follow it seamlessly, so samples are refused until a reset, with a
// single warning.
void SortformerDiarizer::append(std::span<const float> samples) {
  if (melInputExhausted_) {
    if (!warnedDroppedAudio_) {
      warnedDroppedAudio_ = true;
      pipelineLogger().warning("Audio added after finalizeSession is ignored; call reset() to start a new session");
    }
    return;
  }
  audioBuffer_.insert(audioBuffer_.end(), samples.begin(), samples.end());
  realSamplesReceived_ += std::int64_t(samples.size());
  emitAvailableMelFrames();
}

void SortformerDiarizer::addAudio(std::span<const float> samples, std::optional<double> sourceSampleRate) {
  const auto resampled = resampleIfNeeded(samples, sourceSampleRate);
  Guard guard(lock_);
  append(resampled);
}

std::optional<DiarizerTimelineUpdate> SortformerDiarizer::process() {
  Guard guard(lock_);
  return processChunks();
}

std::optional<DiarizerTimelineUpdate> SortformerDiarizer::process(std::span<const float> samples,
                                                                  std::optional<double> sourceSampleRate) {
  // The lock comes before resampling here, unlike in addAudio, so that samples which would be
  // refused anyway are not converted first.
  Guard guard(lock_);
  if (melInputExhausted_) {
    append(samples);  // refused, with the one warning
    return std::nullopt;
  }
  append(resampleIfNeeded(samples, sourceSampleRate));
  return processChunks();
}

// Emits the frames whose 400-sample window is completely filled. A frame is centred on a multiple
// of 160 samples and needs 200 more after its centre: 200 samples give one frame, 360 give two,
// and 16000 give (16000 - 200) / 160 + 1 = 99. Frames already emitted are subtracted, so the size
// of the caller's pieces does not change the total.
void SortformerDiarizer::emitAvailableMelFrames() {
  const auto half = SortformerConfig::melWindow / 2;
  if (melInputExhausted_ || realSamplesReceived_ < half) return;
  const auto available = (realSamplesReceived_ - half) / SortformerConfig::melStride + 1;
  if (available > melFramesEmitted_) emitMelFrames(available - melFramesEmitted_);
}

// Ends the audio input and emits the frames that still lacked samples on their right. For 16000
// samples the total is (16000 + 112) / 160 + 1 = 101, two more than streaming alone could emit.
// The flag is set first, so a second call does nothing, and a session without audio produces no
// frames.
void SortformerDiarizer::flushMelInput() {
  if (melInputExhausted_) return;
  melInputExhausted_ = true;
  if (realSamplesReceived_ == 0) return;
  const auto total = (realSamplesReceived_ + nFFT - SortformerConfig::melWindow) / SortformerConfig::melStride + 1;
  if (total - melFramesEmitted_ < 1) return;
  // Padding that pre-emphasis turns into zeros, as if the emphasised signal were zero-padded.
  const float p = AudioMelSpectrogram::defaultPreemph;
  float value = audioBuffer_.empty() ? 0.0f : audioBuffer_.back();
  for (std::int64_t i = 0; i < nFFT / 2; ++i) {
    value = p != 0 ? value * p : 0.0f;
    audioBuffer_.push_back(value);
  }
  emitMelFrames(total - melFramesEmitted_);
}

// Computes count frames from the front of the buffer and then drops only their hops, 160 samples
// each. The samples after that stay, because the windows of the following frames overlap them.
void SortformerDiarizer::emitMelFrames(std::int64_t count) {
  const auto frames = melSpectrogram_.computeFlatTransposed(audioBuffer_, lastAudioSample_,
                                                            AudioMelSpectrogram::PaddingMode::prePadded, int(count));
  featureBuffer_.insert(featureBuffer_.end(), frames.mel.begin(),
                        frames.mel.begin() + std::ptrdiff_t(count * SortformerConfig::melFeatures));
  const auto consumed = std::min<std::size_t>(std::size_t(count * SortformerConfig::melStride), audioBuffer_.size());
  // Pre-emphasis of the next batch needs the sample just before it, so this has to be saved before
  // the erase.
  if (consumed > 0) lastAudioSample_ = audioBuffer_[consumed - 1];
  audioBuffer_.erase(audioBuffer_.begin(), audioBuffer_.begin() + std::ptrdiff_t(consumed));
  melFramesEmitted_ += count;
}

// Cuts the next core with its contexts out of featureBuffer_, or returns nothing when too few
// frames are there. By default a core is 48 mel frames with 8 on the left and 56 on the right, so
// the first chunk waits for 104 frames. With flush set, the core and right context may be shorter.
std::optional<SortformerFeatureLoader::Chunk> SortformerDiarizer::nextChunk(bool flush) {
  const auto width = SortformerConfig::melFeatures;
  const auto s = SortformerConfig::subsamplingFactor;
  const auto core = config_.chunkLen() * s;
  const auto left = std::max<std::int64_t>(0, config_.chunkLeftContext * s);
  const auto right = std::max<std::int64_t>(0, config_.chunkRightContext * s);
  const auto avail = std::int64_t(featureBuffer_.size()) / width;
  const auto end = std::min(avail, startFeat_ + core);
  if (startFeat_ >= end) return std::nullopt;
  if (!flush && avail < end + right) return std::nullopt;
  auto chunk = SortformerFeatureLoader::cut(featureBuffer_, width, avail, startFeat_, end, left, right);
  startFeat_ = end;
  // Frames older than the next left context are no longer needed. After the first default chunk
  // end is 48, so 40 frames are dropped and the next core starts at 8. While end does not exceed
  // the left context, everything is kept and startFeat_ simply stays at end.
  if (end - left > 0) {
    featureBuffer_.erase(featureBuffer_.begin(), featureBuffer_.begin() + (end - left) * width);
    startFeat_ = left;
  }
  return chunk;
}

// Needs models_ to be set, which the callers check. The stop request is tested before the model
// runs, so a cancelled chunk leaves the speaker cache and FIFO as they were.
StreamingUpdateResult SortformerDiarizer::step(const SortformerFeatureLoader::Chunk& chunk) {
  if (stop_.stop_requested()) throw quillory::CancelledError();
  const auto out = models_->runMainModel(chunk.chunkFeatures, chunk.chunkLength, state_.spkcache, state_.spkcacheLength,
                                         state_.fifo, state_.fifoLength);
  const auto s = SortformerConfig::subsamplingFactor;
  // The embedding array can be longer than its valid part, so it is cut to chunkLength rows of 512
  // values before it reaches the state.
  const auto keep = std::min<std::size_t>(out.chunkEmbeddings.size(),
                                          std::size_t(std::max<std::int64_t>(0, out.chunkLength)) *
                                              std::size_t(SortformerConfig::preEncoderDims));
  // Contexts go from mel to encoder frames: the left one is rounded to the nearest, the right one
  // up. 8 and 56 give 1 and 7; a right context of 20 gives 3, so a partly filled frame still
  // counts as context.
  const auto leftOut = (chunk.leftOffset + s / 2) / s;
  const auto rightOut = (chunk.rightOffset + s - 1) / s;
  auto result = stateUpdater_.streamingUpdate(state_, std::span(out.chunkEmbeddings).first(keep), out.predictions,
                                              leftOut, rightOut);
  ++diarizerChunkIndex_;
  return result;
}

// Steps through all chunks that are ready and joins their final frames. Each chunk's tentative
// frames replace the previous ones, since the next chunk predicts that stretch again. An error is
// returned next to the result rather than thrown, and numFramesProcessed_ is left for the caller
// to advance, as it is the start frame of this result.
SortformerDiarizer::Run SortformerDiarizer::runChunks(bool flush) {
  if (!models_) throw SortformerError::notInitialized();
  std::vector<float> finalized;
  std::vector<float> tentative;
  Run run;
  try {
    while (auto chunk = nextChunk(flush)) {
      auto result = step(*chunk);
      finalized.insert(finalized.end(), result.confirmed.begin(), result.confirmed.end());
      tentative = std::move(result.tentative);
    }
  } catch (...) {
    // The state has taken the chunks already stepped: their frames are delivered all the same.
    run.error = std::current_exception();
    tentative.clear();
  }
  if (!finalized.empty()) {
    const auto n = SortformerConfig::numSpeakers;
    const auto finalizedFrames = std::int64_t(finalized.size()) / n;
    const auto tentativeFrames = std::int64_t(tentative.size()) / n;
    run.result = DiarizerChunkResult(numFramesProcessed_, std::move(finalized), finalizedFrames, std::move(tentative),
                                     tentativeFrames);
  }
  return run;
}

std::optional<DiarizerTimelineUpdate> SortformerDiarizer::processChunks() {
  auto run = runChunks(false);
  std::optional<DiarizerTimelineUpdate> update;
  if (run.result) {
    numFramesProcessed_ += run.result->finalizedFrameCount;
    // addChunkUnlocked relies on the caller holding the timeline's mutex. The block ends before a
    // stored error is rethrown, so finished frames have already arrived by then.
    Guard timelineGuard(timeline_.mutex());
    update = timeline_.addChunkUnlocked(std::move(*run.result));
  }
  if (run.error) std::rethrow_exception(run.error);
  return update;
}

// Closes the session: pads the audio, runs the remaining chunks with shortened contexts and makes
// the last tentative frames final. A second call returns nothing. finalized_ is set only at the
// end, so after a failure the call can be repeated, and the flush inside it then does nothing.
std::optional<DiarizerTimelineUpdate> SortformerDiarizer::finalizeSession() {
  Guard guard(lock_);
  if (!models_) throw SortformerError::notInitialized();
  if (finalized_) return std::nullopt;
  flushMelInput();
  std::vector<float> collected;
  std::optional<std::vector<float>> tentative;
  const auto n = SortformerConfig::numSpeakers;
  for (;;) {
    auto run = runChunks(true);
    if (run.result) {
      collected.insert(collected.end(), run.result->finalizedPredictions.begin(),
                       run.result->finalizedPredictions.end());
      numFramesProcessed_ += run.result->finalizedFrameCount;
      tentative = std::move(run.result->tentativePredictions);
    }
    if (run.error) {
      // What finished is delivered before the failure is reported.
      if (!collected.empty()) timeline_.addPredictions(std::move(collected));
      std::rethrow_exception(run.error);
    }
    // One pass drains every chunk, so the next one comes back without a result and ends the loop.
    if (!run.result) break;
  }
  // Without a chunk left, the tentative frames the timeline holds become final.
  if (!tentative) tentative = timeline_.tentativePredictions();
  collected.insert(collected.end(), tentative->begin(), tentative->end());
  numFramesProcessed_ += std::int64_t(tentative->size()) / n;
  std::optional<DiarizerTimelineUpdate> update;
  if (!collected.empty()) update = timeline_.addPredictions(std::move(collected));
  {
    Guard timelineGuard(timeline_.mutex());
    timeline_.finalizeUnlocked();
  }
  finalized_ = true;
  return update;
}

// Clears the audio and mel side only; models, state_ and timeline are untouched. The 256 leading
// zeros are half an FFT frame and centre the first frame on the first real sample.
void SortformerDiarizer::resetAudioState() {
  featureBuffer_.clear();
  startFeat_ = 0;
  lastAudioSample_ = 0;
  melFramesEmitted_ = 0;
  melInputExhausted_ = false;
  warnedDroppedAudio_ = false;
  realSamplesReceived_ = 0;
  audioBuffer_.assign(std::size_t(nFFT / 2), 0.0f);
}

// Starts a new session but leaves state_ alone, so callers decide whether the speaker cache and
// FIFO survive.
void SortformerDiarizer::resetStreamingState(bool keepingSpeakers) {
  resetAudioState();
  diarizerChunkIndex_ = 0;
  numFramesProcessed_ = 0;
  finalized_ = false;
  {
    Guard timelineGuard(timeline_.mutex());
    timeline_.resetUnlocked(keepingSpeakers);
  }
  const auto s = SortformerConfig::subsamplingFactor;
  // Reserves one full chunk with contexts plus another core, by default (112 + 48) * 128 floats,
  // which limits reallocation while streaming.
  featureBuffer_.reserve(std::size_t(
      ((config_.chunkLen() + config_.chunkLeftContext + config_.chunkRightContext) * s + config_.chunkLen() * s) *
      SortformerConfig::melFeatures));
}

void SortformerDiarizer::reset() {
  Guard guard(lock_);
  state_ = SortformerStreamingState(config_);
  resetStreamingState(false);
  pipelineLogger().debug("Sortformer state reset");
}

// Afterwards processing throws notInitialized until new models are installed, which also builds a
// fresh state in place of the released one.
void SortformerDiarizer::cleanup() {
  Guard guard(lock_);
  models_.reset();
  state_.cleanup();
  resetStreamingState(false);
  pipelineLogger().info("Sortformer resources cleaned up");
}

// Runs a voice sample through the normal pipeline and names the slot that was active longest.
// state_ keeps what it learned from the sample, which is how later audio can be matched to this
// speaker. Returns null when no speaker could be enrolled.
std::shared_ptr<DiarizerSpeaker> SortformerDiarizer::enrollSpeaker(std::span<const float> samples,
                                                                   std::optional<double> sourceSampleRate,
                                                                   std::optional<std::string> named,
                                                                   bool overwritingAssignedSpeakerName) {
  const auto who = describe(named);
  if (samples.empty()) {
    pipelineLogger().warning("Failed to enroll speaker " + who + " because no speech detected");
    return nullptr;
  }
  const auto audio = resampleIfNeeded(samples, sourceSampleRate);
  Guard guard(lock_);
  if (!models_) throw SortformerError::notInitialized();
  // On every exit, thrown or returned, this reopens the audio input and zeroes the counters, while
  // state_ is left as it is. It is declared after the guard, so it runs while lock_ is still held.
  // The zeroed counters also make processComplete keep enrolled speakers by default.
  struct Restore {
    SortformerDiarizer& self;
    ~Restore() {
      self.resetAudioState();
      self.diarizerChunkIndex_ = 0;
      self.numFramesProcessed_ = 0;
    }
  } restore{*this};

  if (timeline_.hasSegments())
    pipelineLogger().warning("Trying to enroll a speaker while timeline has segments; timeline will be reset");
  std::set<std::int64_t> keptSlots;
  {
    Guard timelineGuard(timeline_.mutex());
    timeline_.resetUnlocked(true);
  }
  // Slots known before this sample. Diarizing it may create further speakers in the timeline, and
  // keepOnly removes those again together with the sample's segments.
  for (const auto& [slot, speaker] : timeline_.speakers()) keptSlots.insert(slot);
  auto keepOnly = [&] {
    timeline_.resetKeepingSpeakersWhere([&](const DiarizerSpeaker& s) { return keptSlots.contains(s.index()); });
  };

  resetAudioState();
  diarizerChunkIndex_ = 0;
  // The sample is placed in the buffer directly so that flushMelInput computes all its frames in
  // one batch, including the padded tail.
  realSamplesReceived_ = std::int64_t(audio.size());
  audioBuffer_.insert(audioBuffer_.end(), audio.begin(), audio.end());
  flushMelInput();

  std::map<std::int64_t, std::int64_t> frames;
  std::optional<DiarizerTimelineUpdate> last;
  // Chunks are not flushed, so each needs its full right context, and leftover mel frames are
  // dropped on exit. Segment lengths are summed per slot; tentative ones are added once, from the
  // last update.
  while (auto update = processChunks()) {
    for (const auto& segment : update->finalizedSegments) frames[segment.speakerIndex] += segment.length();
    last = std::move(update);
  }
  if (!last) {
    // The first chunk has no left context, so the core and right context suffice: (6 + 7) * 0.08 s
    // = 1.04 s by default.
    const float least = float(config_.chunkLen() + config_.chunkRightContext) * config_.frameDurationSeconds();
    pipelineLogger().warning("Failed to enroll speaker " + who + ": not enough audio was provided. Please provide at least " +
                     formatted("%.2f", least) + " seconds of speech.");
    return nullptr;
  }
  for (const auto& segment : last->tentativeSegments) frames[segment.speakerIndex] += segment.length();

  std::shared_ptr<DiarizerSpeaker> result;
  std::optional<std::int64_t> chosen;
  std::int64_t best = 0;
  // The map is ordered by slot and only a longer total replaces the choice, so on a tie, say 12
  // frames each for slots 0 and 2, slot 0 wins.
  for (const auto& [slot, count] : frames)
    if (!chosen || count > best) chosen = slot, best = count;
  if (!chosen || best < 1) {
    pipelineLogger().warning("Failed to enroll speaker " + who + " because no speech detected");
  } else {
    const auto speakers = timeline_.speakers();
    const auto found = speakers.find(*chosen);
    const auto old = found == speakers.end() ? std::nullopt : found->second->name();
    if (old && !overwritingAssignedSpeakerName) {
      pipelineLogger().warning("Failed to enroll speaker " + who + ": diarizer matched existing speaker '" + *old +
                       "' at index " + std::to_string(*chosen) + " and overwritingAssignedSpeakerName=false");
      keepOnly();
      return nullptr;
    }
    if (old)
      pipelineLogger().warning("Newly-enrolled speaker " + who + " will overwrite the old one named " + *old + " at index " +
                       std::to_string(*chosen));
    result = timeline_.upsertSpeaker(named, *chosen);
    // The chosen slot has to be in the set before keepOnly runs, or the speaker just enrolled
    // would be removed.
    if (result) keptSlots.insert(*chosen);
  }
  keepOnly();
  pipelineLogger().info("Enrolled speaker " + who + " with " + std::to_string(audio.size()) + " samples (" +
                formatted("%.1f", double(audio.size()) / double(SortformerConfig::sampleRate)) +
                "s), spkcache=" + std::to_string(state_.spkcacheLength) + ", fifo=" + std::to_string(state_.fifoLength));
  return result;
}

// Replaces the current session with one whole recording. lock_ is held throughout and is not
// recursive, so the progress callback must not call locking methods of this object. If a step
// throws, the timeline stays as the reset left it, because results are handed over only at the
// end. The returned reference is valid as long as the diarizer.
DiarizerTimeline& SortformerDiarizer::processComplete(std::span<const float> samples,
                                                      std::optional<double> sourceSampleRate,
                                                      std::optional<bool> keepingEnrolledSpeakers,
                                                      bool finalizeOnCompletion, const ProgressCallback& progress) {
  const auto audio = resampleIfNeeded(samples, sourceSampleRate);
  Guard guard(lock_);
  if (!models_) throw SortformerError::notInitialized();
  // By default speakers are kept only if nothing was streamed since the last reset, as after an
  // enrollment. This must be read before resetStreamingState zeroes both counters.
  const bool keep = keepingEnrolledSpeakers.value_or(realSamplesReceived_ == 0 && diarizerChunkIndex_ == 0);
  if (!keep) state_ = SortformerStreamingState(config_);
  resetStreamingState(keep);

  SortformerFeatureLoader loader(config_, audio);
  std::vector<float> finalized;
  std::vector<float> tentative;
  const auto total = std::int64_t(audio.size());
  std::int64_t chunks = 0;
  while (auto chunk = loader.next()) {
    auto result = step(*chunk);
    finalized.insert(finalized.end(), result.confirmed.begin(), result.confirmed.end());
    tentative = std::move(result.tentative);
    ++chunks;
    // Each default chunk advances 6 * 8 * 160 = 7680 samples. The last core may be shorter, so the
    // value is capped at the total.
    if (progress)
      progress(std::min(total, diarizerChunkIndex_ * config_.chunkLen() * SortformerConfig::subsamplingFactor *
                                   SortformerConfig::melStride),
               total, chunks);
  }
  const auto values = std::int64_t(finalized.size() + tentative.size());
  numFramesProcessed_ = values / SortformerConfig::numSpeakers;
  if (config_.debugMode) {
    std::printf("[DEBUG] Phase 2 complete: diarizerChunks=%lld, totalProbs=%lld, totalFrames=%lld\n",
                static_cast<long long>(diarizerChunkIndex_), static_cast<long long>(values),
                static_cast<long long>(numFramesProcessed_));
    std::fflush(stdout);
  }
  timeline_.rebuild(std::move(finalized), std::move(tentative), keep, finalizeOnCompletion);
  return timeline_;
}

DiarizerTimeline& SortformerDiarizer::processComplete(const std::filesystem::path& audioFile,
                                                      std::optional<bool> keepingEnrolledSpeakers,
                                                      bool finalizeOnCompletion, const ProgressCallback& progress) {
  // The file is decoded at 16 kHz before any locking, so the call below passes no source rate and
  // takes lock_ itself.
  const auto audio = AudioConverter(double(SortformerConfig::sampleRate), AudioConverter::ResamplerQuality::balanced)
                         .resampleAudioFile(audioFile);
  return processComplete(audio, std::nullopt, keepingEnrolledSpeakers, finalizeOnCompletion, progress);
}

}  // namespace sonwick
