/*
 * Decodes recordings into peaks and reduces them to bars for drawing. The files are read in order
 * into one shared list, so several recordings form a single waveform, scaled against their common
 * loudest chunk. That list is then cut down to the wanted number of bars, and the view turns each
 * bar into a height.
 */
#include "app/ui-kit/WaveformPeaks.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/media/AudioReader.h"

namespace quillory {

std::vector<float> barPeaks(const std::vector<float>& raw, int count) {
  if (raw.empty() || count <= 0) return {};
  const std::size_t n = raw.size();
  std::vector<float> bars(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const std::size_t start = i * n / std::size_t(count);
    // The end is at least one past the start, so no bar has an empty range. With 3 chunks and 5
    // bars the bars read chunks 0, 0, 1, 1 and 2.
    const std::size_t end = std::min(std::max((i + 1) * n / std::size_t(count), start + 1), n);
    bars[i] = *std::max_element(raw.begin() + std::ptrdiff_t(start), raw.begin() + std::ptrdiff_t(end));
  }
  float m = *std::max_element(bars.begin(), bars.end());
  // Silence would otherwise divide zero by zero; this way its bars all end at the 0.08 floor.
  if (m < 0.0001f) m = 0.0001f;
  for (float& v : bars) {
    v = std::sqrt(v / m);
    if (v <= 0.08f) v = 0.08f;
  }
  return bars;
}

namespace {

constexpr std::size_t kChunkFrames = 4096;

// Appends the peak of every chunk of the file to `raw`.
void readChunkPeaks(const std::filesystem::path& file, std::vector<float>& raw) {
  std::unique_ptr<media::AudioReader> reader;
  std::unique_ptr<media::SampleConverter> converter;
  try {
    reader = std::make_unique<media::AudioReader>(file);
    converter = std::make_unique<media::SampleConverter>(*reader, reader->sampleRate(), reader->channels());
  } catch (const media::MediaError&) {
    return;  // not readable as audio: skipped
  }
  const std::size_t channels = std::size_t(std::max(reader->channels(), 1));
  std::vector<float> samples;
  float peak = 0;
  std::size_t framesInChunk = 0;
  auto take = [&] {
    // Takes one sample per frame. The running peak and count live outside the lambda because a
    // chunk can span several decoded frames.
    for (std::size_t i = 0; i < samples.size(); i += channels) {
      peak = std::max(peak, std::fabs(samples[i]));
      if (++framesInChunk == kChunkFrames) {
        raw.push_back(peak);
        peak = 0;
        framesInChunk = 0;
      }
    }
    samples.clear();
  };
  try {
    while (const AVFrame* frame = reader->nextFrame()) {
      converter->convert(frame, samples);
      take();
    }
    converter->convert(nullptr, samples);
    take();
  } catch (const media::MediaError&) {
    return;  // a failed read ends this file; the chunk it was in is not counted
  }
  // The short last chunk counts too: 10000 frames give 3 peaks, the last from 1808 frames.
  if (framesInChunk > 0) raw.push_back(peak);
}

}  // namespace

std::vector<float> loadPeaks(const std::vector<std::filesystem::path>& files, int count) {
  std::vector<float> raw;
  for (const auto& file : files) readChunkPeaks(file, raw);
  return barPeaks(raw, count);
}

double waveformBarHeight(const std::vector<float>& peaks, int index) {
  // Full height is 31 points, the floor 5.24.
  const float peak = index >= 0 && std::size_t(index) < peaks.size() ? peaks[std::size_t(index)] : 0.12f;
  return double(peak) * 28 + 3;
}

}  // namespace quillory
