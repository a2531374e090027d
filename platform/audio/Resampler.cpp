/*
 * Converts interleaved float audio between rates and channel counts through one libswresample
 * context. The constructor sets the context up or throws; process() and flush() both go through
 * convert(), which sizes the output, runs the conversion and trims the result. Chunks must come in
 * order, because the context keeps samples between calls. toInt16() stands apart and needs no
 * context.
 */
#include "platform/audio/Resampler.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioFile.h"
#include "platform/media/FfmpegHandles.h"

namespace quillory::audio {

namespace ff = media::ff;

struct Resampler::State {
  ff::Swr swr;
};

Resampler::Resampler(int inRate, int inChannels, int outRate, int outChannels)
    : state_(std::make_unique<State>()), outRate_(outRate), outChannels_(outChannels) {
  if (inRate <= 0 || inChannels <= 0 || outRate <= 0 || outChannels <= 0) {
    throw AudioFileError("unusable audio format");
  }
  AVChannelLayout in, out;
  ff::av_channel_layout_default(&in, inChannels);
  ff::av_channel_layout_default(&out, outChannels);
  SwrContext* swr = nullptr;
  int rc = ff::swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_FLT, outRate, &in, AV_SAMPLE_FMT_FLT,
                               inRate, 0, nullptr);
  // Owned before the checks, so a failing swr_init() still frees the context when the constructor
  // throws.
  state_->swr.reset(swr);
  if (rc < 0 || ff::swr_init(swr) < 0) throw AudioFileError("cannot convert the sound");
}

Resampler::~Resampler() = default;

std::vector<float> Resampler::convert(const float* samples, std::size_t frames) {
  int count = static_cast<int>(frames);
  // An upper bound in frames that counts what the context has buffered, so one call can take the
  // whole chunk.
  int capacity = ff::swr_get_out_samples(state_->swr.get(), count);
  std::vector<float> out(std::size_t(std::max(capacity, 0)) * outChannels_);
  if (capacity <= 0) return out;
  uint8_t* target = reinterpret_cast<uint8_t*>(out.data());
  const uint8_t* source = reinterpret_cast<const uint8_t*>(samples);
  // A null source asks swresample to drain its buffer, which is how flush() works.
  int made = ff::swr_convert(state_->swr.get(), &target, capacity, samples ? &source : nullptr, count);
  if (made < 0) throw AudioFileError("cannot convert the sound");
  out.resize(std::size_t(made) * outChannels_);
  return out;
}

std::vector<float> Resampler::process(const float* samples, std::size_t frames) {
  // Returns early so that an empty chunk with a null pointer is not taken for a flush in
  // mid-stream.
  if (frames == 0) return {};
  return convert(samples, frames);
}

std::vector<float> Resampler::flush() { return convert(nullptr, 0); }

std::vector<std::int16_t> toInt16(const std::vector<float>& samples) {
  std::vector<std::int16_t> out(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Scaling by 32767 keeps both ends in range: -1.0 gives -32767, and 0.5 gives 16383.5, which
    // lrint rounds to the even 16384 in the default rounding mode.
    float v = std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f;
    out[i] = static_cast<std::int16_t>(std::lrint(v));
  }
  return out;
}

}  // namespace quillory::audio
