/*
 * Turns incoming audio into the model's inputs, one chunk at a time. Samples wait in an audio
 * queue, become log-mel frames less their running mean, and wait again in a mel queue until a
 * window and its decoder mask are loaded into the one input object, which also holds the recurrent
 * state. A chunk whose run failed can be put back, and a snapshot with a rollback undoes a longer
 * stretch. Closing silence pushes out frames still held back as context. One mutex guards the
 * queues, the mean and the mask position.
 */
#include "speech/diarization/lseend/LSEENDFeatureProvider.h"

#include <algorithm>
#include <bit>

namespace sonwick {

namespace {
using Guard = std::lock_guard<std::mutex>;

const LSEENDMetadata& validated(const LSEENDMetadata& metadata) {
  metadata.validate();
  return metadata;
}

AudioMelSpectrogram::Config melConfig(const LSEENDMetadata& m) {
  AudioMelSpectrogram::Config config;
  config.sampleRate = int(m.sampleRate);
  config.nMels = int(m.nMels);
  config.nFFT = int(m.nFFT());
  config.hopLength = int(m.hopLength);
  config.winLength = int(m.winLength);
  config.preemph = 0;
  config.padTo = 1;
  config.logFloor = 1e-10f;
  config.logFloorMode = AudioMelSpectrogram::LogFloorMode::clamped;
  config.windowPeriodic = true;
  return config;
}

StreamingChunkQueue melQueueFor(const LSEENDMetadata& m) {
  return {m.chunkSize * m.subsampling, m.contextSize, m.contextSize - m.subsampling + 1, m.nMels};
}

// Steps by the same stretch of time as the mel queue, counted in samples: 4 output frames of 1600
// samples make a chunk of 6400.
StreamingChunkQueue audioQueueFor(const LSEENDMetadata& m) {
  return {m.chunkSize * m.subsampling * m.hopLength, m.nFFT() / 2, m.nFFT() / 2 - m.hopLength, 1};
}
}  // namespace

LSEENDFeatureProvider::LSEENDFeatureProvider(const LSEENDMetadata& metadata, std::optional<Snapshot> restoringFrom)
    : metadata_(validated(metadata)),
      // log10(e), one unit in the last place below the nearest float
      log10Scale_(std::bit_cast<float>(std::uint32_t(0x3EDE5BD8))),
      flushSampleCount_(metadata.hopLength * (metadata.convDelay * metadata.subsampling + metadata.contextSize) +
                        metadata.nFFT() / 2),
      samplesPerChunk_(metadata.hopLength * metadata.subsampling * metadata.chunkSize),
      melSpectrogram_(melConfig(metadata)),
      converter_(double(metadata.sampleRate), AudioConverter::ResamplerQuality::balanced),
      input_(metadata, restoringFrom ? std::optional(std::move(restoringFrom->state)) : std::nullopt),
      melQueue_(restoringFrom ? std::move(restoringFrom->melQueue) : melQueueFor(metadata)),
      audioQueue_(restoringFrom ? std::move(restoringFrom->audioQueue) : audioQueueFor(metadata)),
      cmnMean_(restoringFrom ? std::move(restoringFrom->cmnMean) : std::vector<float>(std::size_t(metadata.nMels))),
      cmnCount_(restoringFrom ? restoringFrom->cmnCount : 0),
      decoderMaskEnd_(restoringFrom ? restoringFrom->decoderMaskEnd : 0) {
  decoderMask_.assign(std::size_t(metadata.convDelay), 0.0f);
  decoderMask_.insert(decoderMask_.end(), std::size_t(metadata.chunkSize), 1.0f);
}

// Audio queued without eager preprocessing is not counted until it has become mel frames.
std::int64_t LSEENDFeatureProvider::readyChunks() const {
  Guard guard(lock_);
  return melQueue_.readyChunks();
}

void LSEENDFeatureProvider::enqueueAudio(std::span<const float> samples, std::optional<double> sampleRate,
                                         bool eagerPreprocessing) {
  std::vector<float> resampled;
  if (sampleRate) resampled = converter_.resample(samples, *sampleRate);
  Guard guard(lock_);
  audioQueue_.append(sampleRate ? std::span<const float>(resampled) : samples);
  if (eagerPreprocessing) preprocessPendingAudio();
}

// The count returned is of resampled samples, not of those in the file.
std::int64_t LSEENDFeatureProvider::enqueueAudioFile(const std::filesystem::path& file) {
  const auto samples = converter_.resampleAudioFile(file);
  Guard guard(lock_);
  audioQueue_.append(samples);
  preprocessPendingAudio();
  return std::int64_t(samples.size());
}

void LSEENDFeatureProvider::drainRightContextWithSilence(bool flush) {
  Guard guard(lock_);
  maskEndBeforeEmit_.reset();
  audioQueue_.append(flushSampleCount_, 0.0f);
  const auto chunk = audioQueue_.chunkFloats();
  // Pads what lies beyond the context to whole chunks: with chunks of 6400, 8000 samples leave r =
  // 1600 and get 4800 more. The outer modulo keeps an exact fit from gaining a chunk of silence.
  const auto r = std::max<std::int64_t>(0, audioQueue_.unreadFloats() - audioQueue_.contextFloats()) % chunk;
  audioQueue_.append((chunk - r) % chunk, 0.0f);
  if (flush) preprocessPendingAudio();
}

// The caller must hold lock_, which is not recursive.
void LSEENDFeatureProvider::preprocessPendingAudio() {
  maskEndBeforeEmit_.reset();  // appending may reclaim the emitted window
  const auto window = audioQueue_.popAllChunks();
  if (window.empty()) return;
  melSpectrogram_.computeFlatTransposedInto(melScratch_, window, 0, AudioMelSpectrogram::PaddingMode::prePadded);
  const auto bands = std::size_t(metadata_.nMels);
  const auto frames = std::size_t(melScratch_.melLength);
  float* values = melScratch_.mel.data();
  for (std::size_t t = 0; t < frames; ++t) {
    float* frame = values + t * bands;
    // Counting first gives the stream's first frame weight 1, so it becomes the mean and comes out
    // as zeros. Band values 2 then 4 give means 2 and 3, and outputs 0 and 1. Mean and count carry
    // over between calls.
    ++cmnCount_;
    const float weight = 1.0f / float(cmnCount_);
    for (std::size_t b = 0; b < bands; ++b) {
      const float value = frame[b] * log10Scale_;
      cmnMean_[b] += (value - cmnMean_[b]) * weight;
      frame[b] = value - cmnMean_[b];
    }
  }
  melQueue_.append(std::span<const float>(values, frames * bands));
}

// Returns null when no whole window is ready. The result points at input_, which the next emitted
// chunk overwrites.
LSEENDInput* LSEENDFeatureProvider::emitNextChunk() {
  Guard guard(lock_);
  maskEndBeforeEmit_.reset();
  preprocessPendingAudio();
  const auto window = melQueue_.popNextChunk();
  if (window.empty()) return nullptr;
  maskEndBeforeEmit_ = decoderMaskEnd_;
  const auto chunk = metadata_.chunkSize;
  // With a delay of 3 and chunks of 4 the mask is 0001111. The first chunk ends at 4, takes 0001
  // and has 3 warm-up frames; the second stops at 7, takes 1111 and has none, as do all later
  // ones.
  const auto end = std::min<std::int64_t>(decoderMaskEnd_ + chunk, std::int64_t(decoderMask_.size()));
  decoderMaskEnd_ = end;
  const auto warmup = std::min<std::int64_t>(chunk, std::int64_t(decoderMask_.size()) - end);
  input_.loadInputs(window, std::span<const float>(decoderMask_).subspan(std::size_t(end - chunk), std::size_t(chunk)),
                    warmup);
  return &input_;
}

// Works once per emitted chunk, and not after further preprocessing. The saved mask end is needed
// because the clamp cannot be undone by subtraction: 7 - 4 gives 3, not 4.
void LSEENDFeatureProvider::returnLastChunk() {
  Guard guard(lock_);
  if (!maskEndBeforeEmit_) return;
  melQueue_.returnChunk();
  decoderMaskEnd_ = *maskEndBeforeEmit_;
  maskEndBeforeEmit_.reset();
}

LSEENDFeatureProvider::Snapshot LSEENDFeatureProvider::takeSnapshot() const {
  Guard guard(lock_);
  return Snapshot{input_.state().copy(), melQueue_, audioQueue_, cmnMean_, cmnCount_, decoderMaskEnd_};
}

// With keepingState the model remembers what it ran since the snapshot, while queues, mean and
// mask go back.
void LSEENDFeatureProvider::rollback(Snapshot snapshot, bool keepingState) {
  Guard guard(lock_);
  maskEndBeforeEmit_.reset();
  if (!keepingState) input_.setState(std::move(snapshot.state));
  melQueue_ = std::move(snapshot.melQueue);
  audioQueue_ = std::move(snapshot.audioQueue);
  cmnMean_ = std::move(snapshot.cmnMean);
  cmnCount_ = snapshot.cmnCount;
  decoderMaskEnd_ = snapshot.decoderMaskEnd;
}

void LSEENDFeatureProvider::reset() {
  Guard guard(lock_);
  maskEndBeforeEmit_.reset();
  std::fill(cmnMean_.begin(), cmnMean_.end(), 0.0f);
  cmnCount_ = 0;
  // The next stream goes through the warm-up again.
  decoderMaskEnd_ = 0;
  melQueue_.reset();
  audioQueue_.reset();
  input_.resetState();
}

}  // namespace sonwick
