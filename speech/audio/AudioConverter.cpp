/*
 * Brings audio from buffers, sample arrays and files to the target sample rate as one channel of
 * floats. Rate changes go through Resampler, a wrapper over libsoxr that is fed with process and
 * must be drained with flush at the end. Buffers of three or more channels take another path,
 * where the channels are averaged and interpolated linearly. Audio already at the target rate is
 * passed on without resampling. Setup and conversion failures are thrown as AudioConverterError.
 */
#include "speech/audio/AudioConverter.h"

#include <soxr.h>

#include "platform/library/LazyLibrary.h"
#include "speech/runtime/StringUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace sonwick {
namespace {

constexpr double kFrameCapacityLimit = 4294967296.0;  // frame capacities are 32-bit

// libsoxr, opened at the first resampler made rather than when the program starts: a program
// that only ever meets audio at 16 kHz never loads it.
namespace lib {
// The static is made on the first call and shared by later ones; C++ makes that initialisation
// happen once even when several threads arrive together.
const quillory::LazyLibrary& library() {
  static const quillory::LazyLibrary opened({QUILLORY_SOXR_SONAME});
  return opened;
}
// Declares a callable in lib with the signature that soxr.h gives the function. decltype does not
// use the function itself, so no link-time reference to libsoxr arises. The macro passes library
// and not library(), so that building these globals at program start does not open the library.
#define QUILLORY_SOXR_FUNCTION(name) const quillory::LazyFunction<decltype(::name)> name{library, #name};
QUILLORY_SOXR_FUNCTION(soxr_create)
QUILLORY_SOXR_FUNCTION(soxr_delete)
QUILLORY_SOXR_FUNCTION(soxr_io_spec)
QUILLORY_SOXR_FUNCTION(soxr_process)
QUILLORY_SOXR_FUNCTION(soxr_quality_spec)
#undef QUILLORY_SOXR_FUNCTION
}  // namespace lib

// A streaming band-limited resampler for one channel.
class Resampler {
 public:
  // A missing libsoxr and a refusal by soxr_create end in the same error, so callers have one
  // failure to handle.
  Resampler(double inRate, double outRate, AudioConverter::ResamplerQuality quality) {
    unsigned long recipe = SOXR_HQ;
    switch (quality) {
      case AudioConverter::ResamplerQuality::fast: recipe = SOXR_MQ; break;
      case AudioConverter::ResamplerQuality::balanced: recipe = SOXR_HQ; break;
      case AudioConverter::ResamplerQuality::best: recipe = SOXR_VHQ; break;
    }
    soxr_error_t error = nullptr;
    try {
      // Interleaved float on both sides; with a single channel that is simply a plain array.
      const soxr_io_spec_t io = lib::soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
      const soxr_quality_spec_t q = lib::soxr_quality_spec(recipe, 0);
      soxr_ = lib::soxr_create(inRate, outRate, 1, &error, &io, &q, nullptr);
    } catch (const quillory::LibraryUnavailable&) {
      throw AudioConverterError::failedToCreateConverter();  // no libsoxr on this system
    }
    if (error || !soxr_) throw AudioConverterError::failedToCreateConverter();
    // Output space reused by each call of process and flush. A sink must copy what it wants to
    // keep, because the next block overwrites it.
    out_.resize(16384);
  }
  // Runs only for a fully constructed object, and the constructor throws when soxr_ is null, so
  // there is a handle to free here.
  ~Resampler() { lib::soxr_delete(soxr_); }
  // A copy would share the handle, and both destructors would then free it.
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  // Passes on whatever output is ready. The filter holds some samples back, so output lags behind
  // input, and the blocks of one stream must go through the same object in order.
  void process(const float* in, std::size_t count, const AudioConverter::Sink& sink) {
    std::size_t offset = 0;
    // soxr may take less than it is offered when out_ fills up, so the rest is offered again from
    // the new offset.
    while (offset < count) {
      std::size_t used = 0, produced = 0;
      soxr_error_t error =
          lib::soxr_process(soxr_, in + offset, count - offset, &used, out_.data(), out_.size(), &produced);
      if (error) throw AudioConverterError::conversionFailed(std::string(error));
      if (produced) sink(out_.data(), produced);
      offset += used;
      // Nothing taken and nothing produced means no progress; without this the loop could run for
      // ever.
      if (!used && !produced) break;
    }
  }

  // A null input tells soxr that the stream has ended, and the loop then collects what the filter
  // still holds until a call gives nothing. Call it once, after the last process; leaving it out
  // loses the end of the audio.
  void flush(const AudioConverter::Sink& sink) {
    for (;;) {
      std::size_t produced = 0;
      soxr_error_t error = lib::soxr_process(soxr_, nullptr, 0, nullptr, out_.data(), out_.size(), &produced);
      if (error) throw AudioConverterError::conversionFailed(std::string(error));
      if (!produced) return;
      sink(out_.data(), produced);
    }
  }

 private:
  soxr_t soxr_ = nullptr;
  std::vector<float> out_;
};

}  // namespace

AudioConverterError AudioConverterError::conversionFailed(std::optional<std::string> underlying) {
  return AudioConverterError(Kind::conversionFailed, "Audio conversion failed: " + underlying.value_or("Unknown error"));
}
AudioConverterError AudioConverterError::failedToCreateConverter() {
  return AudioConverterError(Kind::failedToCreateConverter, "Failed to create audio converter");
}
AudioConverterError AudioConverterError::failedToCreateBuffer() {
  return AudioConverterError(Kind::failedToCreateBuffer, "Failed to create conversion buffer");
}
AudioConverterError AudioConverterError::failedToCreateSourceFormat() {
  return AudioConverterError(Kind::failedToCreateSourceFormat, "Failed to create a source audio format description for CMSampleBuffer.");
}


AudioConverter::AudioConverter(std::optional<AudioFormat> targetFormat, ResamplerQuality resamplerQuality, bool debug)
    : targetFormat_(targetFormat.value_or(AudioFormat::monoFloat(16000))), quality_(resamplerQuality), debug_(debug) {}

AudioConverter::AudioConverter(double sampleRate, ResamplerQuality resamplerQuality, bool debug)
    : AudioConverter(AudioFormat::monoFloat(sampleRate), resamplerQuality, debug) {}

// The rate, channel count, sample type and layout must all agree, because a match makes
// resampleBuffer return the samples unconverted. A NaN rate matches nothing, not even another NaN.
bool AudioConverter::matchesTargetFormat(const AudioFormat& format) const {
  if (std::isnan(format.sampleRate) || std::isnan(targetFormat_.sampleRate) ||
      format.sampleRate != targetFormat_.sampleRate) {
    return false;
  }
  return format.channelCount == targetFormat_.channelCount && format.commonFormat == targetFormat_.commonFormat &&
         format.interleaved == targetFormat_.interleaved;
}

// Copies the first channel into a new vector, so the result does not depend on the buffer's
// lifetime. A buffer without frames or float data gives an empty one.
std::vector<float> AudioConverter::extractFloatArray(const AudioPcmBuffer& buffer) {
  if (!buffer.hasFloatChannelData() || buffer.frameLength() <= 0) return {};
  const float* channel = buffer.floatChannel(0);
  return std::vector<float>(channel, channel + buffer.frameLength());
}

std::vector<float> AudioConverter::resampleBuffer(const AudioPcmBuffer& buffer) const {
  if (matchesTargetFormat(buffer.format())) return extractFloatArray(buffer);
  return convertBuffer(buffer, targetFormat_, maxBufferFrames);
}

std::vector<float> AudioConverter::convertBuffer(const AudioPcmBuffer& buffer, const AudioFormat& destination,
                                                 std::int64_t maxCapacity) const {
  if (buffer.format().channelCount >= 3) return mixAndInterpolate(buffer, destination);

  const double sourceRate = buffer.format().sampleRate;
  const double ratio = destination.sampleRate / sourceRate;
  // For 8000 frames going from 8 kHz to 16 kHz the ratio is 2, the estimate 16000 and the capacity
  // 20096, unless maxCapacity is lower.
  const double estimated = std::ceil(static_cast<double>(buffer.frameLength()) * ratio);
  const double capacity = std::max(4096.0, std::min(static_cast<double>(maxCapacity), estimated + 4096.0));
  // capacity serves only this check; the reservation below uses the estimate. A source rate of 0
  // gives an estimate that is not finite and is refused here, before the estimate is cast to an
  // integer.
  if (!std::isfinite(estimated) || capacity >= kFrameCapacityLimit || sourceRate >= kFrameCapacityLimit) {
    throw AudioConverterError::failedToCreateBuffer();
  }
  std::vector<float> result;
  result.reserve(static_cast<std::size_t>(std::max(0.0, estimated)));

  // Channel mapping of a one- or two-channel source to mono: the first channel.
  std::vector<float> input(static_cast<std::size_t>(buffer.frameLength()));
  for (std::int64_t i = 0; i < buffer.frameLength(); ++i) input[static_cast<std::size_t>(i)] = buffer.sample(i, 0);
  if (sourceRate == destination.sampleRate) {
    result = std::move(input);
  } else {
    // Made afresh for each call, so no filter state passes from one buffer to the next: each is
    // converted as a recording of its own, with its own flush.
    Resampler resampler(sourceRate, destination.sampleRate, quality_);
    auto append = [&](const float* p, std::size_t n) { result.insert(result.end(), p, p + n); };
    resampler.process(input.data(), input.size(), append);
    resampler.flush(append);
  }
  if (debug_) {
    const double frames = static_cast<double>(buffer.frameLength());
    logger_.debug("Audio conversion: " + std::to_string(buffer.frameLength()) + " samples → " +
                  std::to_string(result.size()) + " samples, ratio: " +
                  StringUtils::shortestDecimal(static_cast<double>(result.size()) / frames));
  }
  return result;
}

// Gives each channel the same weight: samples 0.3, 0.6 and 0 mix to 0.3. The channels are read as
// float data, so a buffer without it is refused at the start.
std::vector<float> AudioConverter::mixAndInterpolate(const AudioPcmBuffer& buffer, const AudioFormat& destination) const {
  if (!buffer.hasFloatChannelData()) throw AudioConverterError::failedToCreateBuffer();
  const int channels = buffer.format().channelCount;
  const std::int64_t frames = buffer.frameLength();
  const float scale = 1.0f / static_cast<float>(channels);
  std::vector<float> mono(static_cast<std::size_t>(frames));
  for (std::int64_t i = 0; i < frames; ++i) {
    float sum = 0.0f;
    for (int c = 0; c < channels; ++c) sum += buffer.floatChannel(c)[i];
    mono[static_cast<std::size_t>(i)] = scale * sum;
  }
  const double sourceRate = buffer.format().sampleRate;
  if (sourceRate == destination.sampleRate) return mono;

  // Source frames per output frame. From 44.1 kHz to 16 kHz it is 2.75625, so output 1 lies
  // between frames 2 and 3 and takes 0.24375 of the former and 0.75625 of the latter.
  const double step = sourceRate / destination.sampleRate;
  const auto n = static_cast<std::int64_t>(static_cast<double>(frames) / step);
  std::vector<float> out(static_cast<std::size_t>(std::max<std::int64_t>(0, n)));
  for (std::int64_t i = 0; i < n; ++i) {
    const double position = static_cast<double>(i) * step;
    const auto g = static_cast<std::int64_t>(position);
    const float frac = static_cast<float>(position - static_cast<double>(g));
    // Interpolation needs a right-hand neighbour. The last frame has none and is used as it
    // stands.
    if (g < frames - 1) {
      const float a = mono[static_cast<std::size_t>(g)] * (1.0f - frac);
      const float b = mono[static_cast<std::size_t>(g + 1)] * frac;
      out[static_cast<std::size_t>(i)] = a + b;
    } else if (g == frames - 1) {
      out[static_cast<std::size_t>(i)] = mono[static_cast<std::size_t>(g)];
    }
  }
  if (debug_) {
    logger_.debug("Manual resampling: " + std::to_string(channels) + " channels → mono, " + StringUtils::shortestDecimal(sourceRate) +
                  "Hz → " + StringUtils::shortestDecimal(destination.sampleRate) + "Hz");
  }
  return out;
}

std::vector<float> AudioConverter::resample(std::span<const float> samples, double sourceRate) const {
  if (samples.empty()) return {};
  if (sourceRate == targetFormat_.sampleRate) return std::vector<float>(samples.begin(), samples.end());
  // Written as a negated comparison so that NaN is refused together with zero and negative rates.
  if (!(sourceRate > 0) || !(targetFormat_.sampleRate > 0)) throw AudioConverterError::failedToCreateSourceFormat();

  // Limits how many samples go to soxr in one call. The slices all pass through one resampler,
  // which keeps its filter state, so the cuts leave no seams in the result.
  const std::size_t slice = std::min<std::size_t>(samples.size(), static_cast<std::size_t>(maxBufferFrames));
  const double ratio = targetFormat_.sampleRate / sourceRate;
  if (std::ceil(ratio * static_cast<double>(slice)) + 4096 >= kFrameCapacityLimit) {
    throw AudioConverterError::failedToCreateBuffer();
  }
  std::vector<float> result;
  // The extra 4096 leaves headroom, so that a result slightly longer than the estimate does not
  // force a reallocation.
  result.reserve(static_cast<std::size_t>(std::ceil(static_cast<double>(samples.size()) * ratio)) + 4096);
  Resampler resampler(sourceRate, targetFormat_.sampleRate, quality_);
  auto append = [&](const float* p, std::size_t n) { result.insert(result.end(), p, p + n); };
  for (std::size_t offset = 0; offset < samples.size(); offset += slice) {
    const std::size_t n = std::min(slice, samples.size() - offset);
    resampler.process(samples.data() + offset, n, append);
  }
  resampler.flush(append);
  if (debug_) {
    logger_.debug("Audio resample: " + std::to_string(samples.size()) + " samples → " + std::to_string(result.size()) +
                  " samples, ratio: " +
                  StringUtils::shortestDecimal(static_cast<double>(result.size()) / static_cast<double>(std::max<std::size_t>(samples.size(), 1))));
  }
  return result;
}

// Hands a file to the sink block by block, so the whole recording is never held here. The pointer
// given to the sink is good only during that call, since the buffers behind it are reused. Files
// contribute their first channel however many they have, unlike buffers of three or more channels,
// which are averaged.
void AudioConverter::streamAudioFile(AudioFile& file, const Sink& sink) const {
  const AudioFormat reading = file.processingFormat();
  const double targetRate = targetFormat_.sampleRate;
  if (!(targetRate > 0)) throw AudioConverterError::failedToCreateSourceFormat();
  // Comes before the rate is cast and used to size the read buffer.
  if (reading.sampleRate >= kFrameCapacityLimit) throw AudioConverterError::failedToCreateBuffer();
  // One second of audio, but at least 4096 frames: 44100 frames at 44.1 kHz, 4096 at 2 kHz.
  const std::int64_t block = std::max<std::int64_t>(4096, static_cast<std::int64_t>(reading.sampleRate));
  AudioPcmBuffer input(reading, block);

  // Reads the next block. A failure within the last block, after earlier reads returned frames,
  // is the end of a file whose length was only an estimate.
  bool readAny = false;
  auto readBlock = [&]() -> std::int64_t {
    // Taken before the read, so that remaining below also counts the block that failed.
    const std::int64_t before = file.framePosition();
    try {
      const std::int64_t n = file.read(input, block);
      if (n > 0) readAny = true;
      return n;
    } catch (const AudioFileError&) {
      const std::int64_t remaining = file.length() - before;
      // With blocks of 16000 frames, a failure 9000 frames before the estimated end counts as the
      // end, while one 40000 frames before it is thrown on. A failure before any frames were read
      // is thrown on too, so an unreadable file does not pass for an empty one.
      if (readAny && remaining <= block) {
        logger_.warning("Read failed " + std::to_string(remaining) +
                        " frames before the estimated end; treating it as end of file");
        return 0;
      }
      throw;
    }
  };

  // Only audio that already has the right rate, one channel and separate float samples can go from
  // the read buffer straight to the sink. A stereo file at the target rate uses the lower loop,
  // without a resampler.
  const bool direct = reading.sampleRate == targetRate && reading.channelCount == 1 &&
                      reading.commonFormat == SampleFormat::float32 && !reading.interleaved;
  if (direct) {
    // Reads go on until the decoder has nothing more, even past an estimated length.
    for (;;) {
      const std::int64_t n = readBlock();
      if (n == 0) break;
      sink(input.floatChannel(0), static_cast<std::size_t>(n));
    }
    return;
  }
  // Bounds the output of a single block, not of the file. A source rate of 0 makes the quotient
  // infinite and is refused here as well.
  if (std::ceil(static_cast<double>(block) * targetRate / reading.sampleRate) + 4096 >= kFrameCapacityLimit) {
    throw AudioConverterError::failedToCreateBuffer();
  }
  // Stays empty when the rates agree and only the channels or the sample layout differ.
  std::optional<Resampler> resampler;
  if (reading.sampleRate != targetRate) resampler.emplace(reading.sampleRate, targetRate, quality_);
  for (;;) {
    const std::int64_t n = readBlock();
    if (n == 0) break;
    // Channel mapping to mono: the first channel.
    const float* channel = input.floatChannel(0);
    if (resampler) {
      resampler->process(channel, static_cast<std::size_t>(n), sink);
    } else {
      sink(channel, static_cast<std::size_t>(n));
    }
  }
  // Has to follow the last block, because it ends the soxr stream; the sink receives the tail of
  // the audio here.
  if (resampler) resampler->flush(sink);
}

// The file's length sizes the array in advance: 60 seconds at 48 kHz are 2880000 frames, so 960000
// samples at 16 kHz plus 4096 spare.
std::vector<float> AudioConverter::resampleAudioFile(const std::filesystem::path& path) const {
  AudioFile file(path);
  const double ratio = targetFormat_.sampleRate / file.processingFormat().sampleRate;
  std::vector<float> result;
  result.reserve(static_cast<std::size_t>(std::ceil(static_cast<double>(file.length()) * ratio)) + 4096);
  streamAudioFile(file, [&](const float* p, std::size_t n) {
    // The length is an estimate for compressed files: past it, grow by an eighth rather than
    // doubling, so that a long file's array is not held twice over.
    if (result.size() + n > result.capacity()) result.reserve(std::max(result.size() + n, result.capacity() / 8 * 9));
    result.insert(result.end(), p, p + n);
  });
  return result;
}

}  // namespace sonwick
