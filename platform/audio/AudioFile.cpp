/*
 * Puts the shared media reader behind this namespace's own results and errors: probing and the
 * readability check turn a MediaError into an empty or false answer, while decoding rethrows it as
 * AudioFileError. Decoding pulls frames from the reader through a sample converter until none is
 * left.
 */
#include "platform/audio/AudioFile.h"

namespace quillory::audio {

std::optional<AudioFileInfo> probeAudioFile(const std::filesystem::path& path) {
  try {
    return media::probeMedia(path);
  } catch (const media::MediaError&) {
    return std::nullopt;
  }
}

bool isReadableAudioFile(const std::filesystem::path& path) {
  try {
    media::AudioReader reader(path);
    return reader.nextFrame() != nullptr;
  } catch (const media::MediaError&) {
    return false;
  }
}

DecodedAudio readAudioFile(const std::filesystem::path& path, std::optional<int> sampleRate,
                           std::optional<int> channels, std::stop_token stop) {
  try {
    // Imported recordings may hold damaged stretches: the sound around them still counts.
    media::AudioReader reader(path, media::DamagedInput::skip);
    DecodedAudio out;
    out.sampleRate = sampleRate.value_or(reader.sampleRate());
    out.channels = channels.value_or(reader.channels());
    // A caller's own zero or negative value ends here too, since value_or prefers it to the
    // stream's.
    if (out.sampleRate <= 0 || out.channels <= 0) throw AudioFileError("the sound has no format");
    media::SampleConverter converter(reader, out.sampleRate, out.channels);
    for (;;) {
      // Looked at before each frame; cancelling discards the samples gathered so far.
      if (stop.stop_requested()) throw AudioCancelled();
      const AVFrame* frame = reader.nextFrame();
      if (!frame) break;
      converter.convert(frame, out.samples);
    }
    converter.convert(nullptr, out.samples);  // flush the resampler
    return out;
  } catch (const media::MediaError& error) {
    throw AudioFileError(error.what());
  }
}

}  // namespace quillory::audio
