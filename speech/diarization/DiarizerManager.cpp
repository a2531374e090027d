/*
 * Diarizes a recording by cutting it into fixed-size chunks, segmenting each into local speaker
 * slots, extracting one embedding per slot and asking the shared speaker manager which global
 * speaker it belongs to. initialize must run first, since the models and the embedding extractor
 * are both needed. The speaker manager outlives a single chunk and a single call, and that is what
 * lets a voice keep its id from one chunk to the next. Chunks are therefore handled strictly in
 * time order, and their results are appended to one list.
 */
#include "speech/diarization/DiarizerManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace sonwick {

namespace {
// The steady clock cannot jump when the system time is adjusted, so a duration is never negative.
double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

// Both speaker manager thresholds scale from the one configured clustering threshold: 0.7 gives
// about 0.84 and 0.56.
DiarizerManager::DiarizerManager(DiarizerConfig config)
    : speakerManager(1.2f * config.clusteringThreshold, 0.8f * config.clusteringThreshold, config.minSpeechDuration,
                     config.minEmbeddingUpdateDuration),
      config_(config) {}

// Null until initialize has run, and again after cleanup.
std::shared_ptr<quillory::ml::Model> DiarizerManager::segmentationModel() const {
  return models_ ? models_->segmentationModel : nullptr;
}

void DiarizerManager::initialize(DiarizerModels models) {
  logger_.info("Initializing diarization system");
  // The extractor must be built before models is moved from below.
  embeddingExtractor.emplace(models.embeddingModel);
  logger_.info("EmbeddingExtractor initialized with embedding model");
  models_ = std::move(models);
}

void DiarizerManager::cleanup() {
  // Speakers held by speakerManager are left alone. Diarization and embedding extraction test
  // models_ and throw until initialize runs again.
  models_.reset();
  logger_.info("Diarization resources cleaned up");
}

bool DiarizerManager::validateEmbedding(std::span<const float> embedding) const {
  return AudioValidation::validateEmbedding(embedding).first;
}

AudioValidationResult DiarizerManager::validateAudio(std::span<const float> samples) const {
  return AudioValidation::validateAudio(samples);
}

void DiarizerManager::initializeKnownSpeakers(const std::vector<Speaker>& speakers) {
  speakerManager.initializeKnownSpeakers(speakers, SpeakerInitializationMode::skip, true);
}

std::vector<float> DiarizerManager::extractSpeakerEmbedding(std::span<const float> samples) {
  if (!embeddingExtractor || !models_) throw DiarizerError::notInitialized();
  // The mask needs one value per segmentation frame, and that count is read from the second
  // dimension of the model's output shape.
  const auto* output = models_->segmentationModel->description().output("segments");
  if (output == nullptr || output->shape.size() < 2 || output->shape[1] < 1) {
    throw DiarizerError::processingFailed("Cannot determine segmentation frame count from model output shape");
  }
  // A single mask of ones treats the whole sample as one speaker, so the caller should pass audio
  // of one voice only.
  const std::vector<std::vector<float>> masks{std::vector<float>(static_cast<std::size_t>(output->shape[1]), 1.0f)};
  auto embeddings = embeddingExtractor->getEmbeddings(samples, masks, 10.0f);
  if (embeddings.empty() || embeddings.front().empty()) throw DiarizerError::embeddingExtractionFailed();
  return std::move(embeddings.front());
}

DiarizationResult DiarizerManager::performCompleteDiarization(std::span<const float> samples, std::int64_t sampleRate,
                                                              double atTime,
                                                              const std::function<void(double)>& progressHandler) {
  if (!models_) throw DiarizerError::notInitialized();
  // Rounded to whole seconds (halves away from zero) before scaling by the rate.
  const auto chunkSize = static_cast<std::int64_t>(std::round(config_.chunkDuration)) * sampleRate;
  // Rounding happens before the rate is applied, so an overlap of 2.5 s becomes 3 s, or 48000
  // samples at 16000 Hz.
  const auto overlapSize = static_cast<std::int64_t>(std::round(config_.chunkOverlap)) * sampleRate;
  const std::int64_t step = chunkSize - overlapSize;
  // A step of zero or less never walks the samples, and a chunk beyond the segmentation input
  // would leave everything after its first 10 s undiarized.
  if (sampleRate < 1 || overlapSize < 0 || overlapSize >= chunkSize || chunkSize > segmentationInputSamples) {
    throw DiarizerError::processingFailed("chunk configuration needs a sample rate of at least 1 and 0 <= overlap (" +
                                          std::to_string(overlapSize) + ") < chunk (" + std::to_string(chunkSize) +
                                          ") <= " + std::to_string(segmentationInputSamples) + " samples");
  }
  std::vector<TimedSpeakerSegment> segments;
  std::vector<ChunkEmbedding> chunkEmbeddings;
  double segmentationSeconds = 0, embeddingSeconds = 0, assignmentSeconds = 0;
  const auto n = static_cast<std::int64_t>(samples.size());
  std::vector<float> buffer(static_cast<std::size_t>(chunkSize), 0.0f);
  std::int64_t chunkIndex = 0;
  // Chunks start every step samples until the input runs out. With 10 s chunks and 2 s overlap, 20
  // s of audio gives starts at 0, 8 and 16 s, the last holding 4 s of audio. Speech in an overlap
  // is processed by both chunks, and the segments of both are kept.
  for (std::int64_t start = 0; start < n; start += step, ++chunkIndex) {
    const std::int64_t length = std::min(chunkSize, n - start);
    // The buffer is reused, so it is cleared first; otherwise a short last chunk would carry the
    // tail of the previous one instead of silence.
    std::fill(buffer.begin(), buffer.end(), 0.0f);
    std::copy_n(samples.data() + start, length, buffer.begin());
    // atTime shifts every reported time, which lets a caller place this audio within a longer
    // recording.
    const double chunkStartTime = static_cast<double>(start) / static_cast<double>(sampleRate) + atTime;
    auto chunk = processChunk(buffer, chunkIndex, chunkStartTime);
    std::move(chunk.segments.begin(), chunk.segments.end(), std::back_inserter(segments));
    std::move(chunk.embeddings.begin(), chunk.embeddings.end(), std::back_inserter(chunkEmbeddings));
    // Capped at n because the last step usually runs past the end. Empty input never gets here, so
    // n is not zero in the division.
    if (progressHandler) progressHandler(static_cast<double>(std::min(n, start + step)) / static_cast<double>(n));
    segmentationSeconds += chunk.segmentationSeconds;
    embeddingSeconds += chunk.embeddingSeconds;
    assignmentSeconds += chunk.assignmentSeconds;
  }
  // Also reached for empty input, where it is the only report; otherwise the last chunk has
  // already reported 1.0 once.
  if (progressHandler) progressHandler(1.0);
  const auto postStart = std::chrono::steady_clock::now();
  const double postProcessingSeconds = secondsSince(postStart);

  DiarizationResult result;
  result.segments = std::move(segments);
  if (config_.exposeChunkEmbeddings) result.chunkEmbeddings = std::move(chunkEmbeddings);
  if (config_.debugMode) {
    result.timings = PipelineTimings(models_->compilationDuration, 0, segmentationSeconds, embeddingSeconds,
                                     assignmentSeconds, postProcessingSeconds);
    std::map<std::string, std::vector<float>> database;
    // The snapshot holds every speaker the manager knows, including those from earlier calls or
    // enrolled beforehand, not just those heard in this audio.
    for (const auto& [id, speaker] : speakerManager.getAllSpeakers()) database[id] = speaker.currentEmbedding;
    result.speakerDatabase = std::move(database);
  }
  return result;
}

// Handles one zero-padded chunk in three timed phases: segmentation, embedding extraction and
// speaker assignment. It then turns frame activity into segments. Slot numbers are local to the
// chunk; only the ids from the speaker manager carry over between chunks.
DiarizerManager::ChunkResult DiarizerManager::processChunk(std::span<const float> chunk, std::int64_t chunkIndex,
                                                           double chunkStartTime) {
  ChunkResult result;
  auto clock = std::chrono::steady_clock::now();
  const auto windows = segmentationProcessor_.getSegments(chunk, *models_->segmentationModel, segmentationInputSamples);
  result.segmentationSeconds = secondsSince(clock);

  clock = std::chrono::steady_clock::now();
  if (!embeddingExtractor) throw DiarizerError::notInitialized();
  if (windows.empty() || windows.front().empty()) {
    throw DiarizerError::processingFailed("Segmentation produced no frames");
  }
  const auto& activity = windows.front();
  const auto frames = activity.size();
  const std::size_t speakers = activity.front().size();
  std::vector<std::vector<float>> masks(speakers, std::vector<float>(frames, 0.0f));
  for (std::size_t f = 0; f < frames; ++f) {
    float sum = 0;
    for (float a : activity[f]) sum += a;
    // Two fully active slots sum to 2 and the frame is left out of every mask, so an embedding is
    // not blended from two voices. Softer activity such as 0.9 + 0.9 = 1.8 is kept.
    if (sum >= 2.0f) continue;  // overlapped frames stay out of the embeddings
    for (std::size_t s = 0; s < speakers; ++s) masks[s][f] = activity[f][s];
  }
  const auto embeddings = embeddingExtractor->getEmbeddings(chunk, masks, config_.minActiveFramesCount);
  result.embeddingSeconds = secondsSince(clock);

  clock = std::chrono::steady_clock::now();
  std::vector<float> activities(speakers, 0.0f);
  for (const auto& frame : activity) {
    for (std::size_t s = 0; s < speakers; ++s) activities[s] += frame[s];
  }
  // An empty id marks a slot that was too quiet, had an invalid embedding or was not assigned a
  // speaker; the loops below skip it.
  std::vector<std::string> ids(speakers);
  for (std::size_t s = 0; s < speakers; ++s) {
    if (!(activities[s] > config_.minActiveFramesCount)) continue;
    if (!validateEmbedding(embeddings[s])) continue;
    // Summed activity times the frame duration gives seconds of speech, with a half-active frame
    // counting as half.
    const float seconds = activities[s] * static_cast<float>(frameDuration);
    if (auto speaker = speakerManager.assignSpeaker(embeddings[s], seconds)) ids[s] = speaker->id;
  }
  result.assignmentSeconds = secondsSince(clock);

  const double d = frameDuration;
  for (std::size_t s = 0; s < speakers; ++s) {
    if (!(activities[s] >= config_.minActiveFramesCount) || ids[s].empty()) continue;
    const float norm = std::sqrt(sumOfSquares(embeddings[s]));
    // A slot needs activity above 0.3 alone, but only above 0.15 while another slot exceeds 0.3,
    // so a weaker voice survives under a louder one. At 0.2 a slot is active beside another at 0.5
    // and inactive on its own.
    auto isActive = [&](std::size_t f) {
      bool otherLoud = false;
      for (std::size_t o = 0; o < speakers; ++o) {
        if (o != s && activity[f][o] > 0.3f) otherLoud = true;
      }
      return activity[f][s] > (otherLoud ? 0.15f : 0.3f);
    };
    for (std::size_t f = 0; f < frames;) {
      if (!isActive(f)) {
        ++f;
        continue;
      }
      // The run is half-open, [b, e), so its length is e - b frames and the end time is the start
      // of the first inactive frame.
      const std::size_t b = f;
      while (f < frames && isActive(f)) ++f;
      const std::size_t e = f;
      const double startTime = chunkStartTime + static_cast<double>(b) * d;
      const double endTime = chunkStartTime + static_cast<double>(e) * d;
      // Too short a run is dropped, not merged with a neighbour. f already stands at e, so the
      // loop still moves on.
      if (static_cast<float>(endTime - startTime) < config_.minSpeechDuration) continue;
      const float quality =
          (activities[s] / static_cast<float>(e - b)) * std::min(norm / 10.0f, 1.0f);
      result.segments.emplace_back(ids[s], embeddings[s], static_cast<float>(startTime), static_cast<float>(endTime),
                                   quality);
    }
  }
  // Segments were produced slot by slot, so they are put in time order here; equal starts keep
  // slot order. The sort covers this chunk only, so the joined list can step back in time where
  // chunks overlap.
  std::stable_sort(result.segments.begin(), result.segments.end(),
                   [](const TimedSpeakerSegment& a, const TimedSpeakerSegment& b) {
                     return a.startTimeSeconds < b.startTimeSeconds;
                   });

  if (config_.exposeChunkEmbeddings) {
    for (std::size_t s = 0; s < speakers; ++s) {
      if (ids[s].empty()) continue;
      // The span runs from the first to the last frame with any activity above zero, pauses
      // included, so it can be wider than the segments above. Frames 3 to 9 give offsets of 3 and
      // 10 frame durations.
      std::optional<std::size_t> first, last;
      for (std::size_t f = 0; f < frames; ++f) {
        if (activity[f][s] > 0) {
          if (!first) first = f;
          last = f;
        }
      }
      if (!first) continue;
      // The trailing empty braces leave rho128 empty, as no projection is computed here.
      result.embeddings.push_back({ids[s], chunkIndex, static_cast<std::int64_t>(s),
                                   chunkStartTime + static_cast<double>(*first) * d,
                                   chunkStartTime + static_cast<double>(*last + 1) * d, embeddings[s], {}});
    }
  }
  return result;
}

}  // namespace sonwick
