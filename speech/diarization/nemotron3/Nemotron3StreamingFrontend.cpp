/*
 * Audio flows from append into a sample buffer, from there into a mel cache, and out as chunks of
 * fixed capacity. nextChunk computes pending frames itself but leaves the cache's head in place;
 * commit moves the head on, so callers alternate the two. Both buffers hold a tail of the stream,
 * and audioStart_ and melCacheStart_ turn absolute sample and frame numbers into positions in
 * them.
 */
#include "speech/diarization/nemotron3/Nemotron3StreamingFrontend.h"

#include <algorithm>

namespace sonwick {

namespace {
constexpr std::int64_t hop = 160;
constexpr std::int64_t half = 256;  // nFFT / 2
constexpr std::int64_t winLength = 400;

AudioMelSpectrogram::Config melConfig(const Nemotron3Config& config) {
  AudioMelSpectrogram::Config mel;
  mel.nMels = int(config.melFeatures);
  mel.preemph = 0;  // applied while the samples are gathered, across pieces
  return mel;
}
}  // namespace

Nemotron3StreamingFrontend::Nemotron3StreamingFrontend(const Nemotron3Config& config)
    : geometry_(config), mel_(melConfig(config)) {}

void Nemotron3StreamingFrontend::reset() {
  audio_.clear();
  melCache_.clear();
  audioStart_ = samplesReceived_ = melCacheStart_ = melFramesComputed_ = nextCoreMel_ = 0;
}

void Nemotron3StreamingFrontend::append(std::span<const float> samples) {
  audio_.insert(audio_.end(), samples.begin(), samples.end());
  samplesReceived_ += std::int64_t(samples.size());
}

void Nemotron3StreamingFrontend::computeNewMelFrames(bool final) {
  const auto n = samplesReceived_;
  const auto f = melFramesComputed_;
  // e is the frame count the audio allows so far; frame t is centred on sample 160 t. With 600
  // samples three frames are complete ((600 - 256) / 160 + 1), while a final pass gives five ((600
  // + 112) / 160 + 1).
  std::int64_t e = 0;
  if (final)
    e = n >= 1 ? (n + 2 * half - winLength) / hop + 1 : 0;
  else
    e = n >= half ? (n - half) / hop + 1 : 0;
  if (f >= e) return;

  // Stream samples g ..< l cover the new frames; those outside the received audio are zeros.
  const auto g = f * hop - half;
  const auto l = (e - 1) * hop + half;
  span_.assign(std::size_t(l - g), 0.0f);
  const auto at = [&](std::int64_t k) { return audio_[std::size_t(k - audioStart_)]; };
  for (auto k = std::max<std::int64_t>(g, 0); k < std::min(n, l); ++k)
    span_[std::size_t(k - g)] = k == 0 ? at(0) : at(k) - preemph * at(k - 1);

  mel_.computeFlatTransposedInto(frames_, span_, 0, AudioMelSpectrogram::PaddingMode::prePadded, int(e - f));
  melCache_.insert(melCache_.end(), frames_.mel.begin(), frames_.mel.begin() + (e - f) * geometry_.melFeatures);
  melFramesComputed_ = e;

  // Keep one sample before the next frame's span, the predecessor of its pre-emphasis.
  const auto keep = std::min(n, std::max<std::int64_t>(e * hop - half - 1, 0));
  // After two frames keep is 2 * 160 - 257 = 63, so frame 2, whose span starts at sample 64, still
  // finds its predecessor.
  if (keep > audioStart_) {
    audio_.erase(audio_.begin(), audio_.begin() + (keep - audioStart_));
    audioStart_ = keep;
  }
}

std::optional<Nemotron3FeatureChunk> Nemotron3StreamingFrontend::nextChunk(bool final) {
  computeNewMelFrames(final);
  const auto h = melFramesComputed_;
  const auto start = nextCoreMel_;
  if (final ? start >= h : h < start + geometry_.coreMel + geometry_.rcMel) return std::nullopt;
  Nemotron3FeatureChunk chunk;
  chunk.coreStart = start;
  chunk.coreEnd = std::min(start + geometry_.coreMel, h);
  chunk.rightOffset = std::min(h - chunk.coreEnd, geometry_.rcMel);
  // Near the start of the stream fewer than lcMel frames precede the core, and the window then
  // starts at frame 0.
  chunk.leftOffset = std::min(start, geometry_.lcMel);
  const auto windowStart = start - chunk.leftOffset;
  chunk.length = chunk.coreEnd + chunk.rightOffset - windowStart;
  // Rows past chunk.length stay zero, so a short last chunk is as large as a full one.
  chunk.features.assign(std::size_t(geometry_.capacityMel * geometry_.melFeatures), 0.0f);
  const auto from = melCache_.begin() + (windowStart - melCacheStart_) * geometry_.melFeatures;
  std::copy(from, from + chunk.length * geometry_.melFeatures, chunk.features.begin());
  return chunk;
}

void Nemotron3StreamingFrontend::commit(const Nemotron3FeatureChunk& chunk) {
  nextCoreMel_ = chunk.coreEnd;
  // Negative until lcMel frames are committed, and then nothing is dropped.
  const auto keepFrom = chunk.coreEnd - geometry_.lcMel;
  if (keepFrom > melCacheStart_) {
    melCache_.erase(melCache_.begin(), melCache_.begin() + (keepFrom - melCacheStart_) * geometry_.melFeatures);
    melCacheStart_ = keepFrom;
  }
}

}  // namespace sonwick
