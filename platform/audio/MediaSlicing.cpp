/*
 * Cuts a duration into pieces and writes the sound of a media file, whole or in part, as AAC.
 * exportSound() clears the destination, runs transcode() and, on failure, removes the partial file
 * and turns media errors into this module's own. extractSound() probes the source first, then
 * exports all of it.
 */
#include "platform/audio/MediaSlicing.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioFileWriter.h"
#include "platform/media/AudioReader.h"

namespace quillory::audio {

std::vector<PieceRange> pieceRanges(double total, double pieceLength) {
  std::vector<PieceRange> pieces;
  // A step of zero would never reach the end of the loop below.
  if (!(pieceLength > 0)) return pieces;
  for (double start = 0; start < total; start += pieceLength) {
    double length = std::min(total - start, pieceLength);
    // For 1000 s in pieces of 480, the 40 s left at 960 join the second piece, making it 520 s
    // long. A short first piece has nothing to join and stays.
    if (length < 60 && !pieces.empty()) {
      pieces.back().length += length;
    } else {
      pieces.push_back({start, length});
    }
  }
  return pieces;
}

namespace {

constexpr int kOutputRate = 44100;

void transcode(const std::filesystem::path& source, const std::filesystem::path& destination,
               std::optional<PieceRange> range, std::stop_token stop) {
  media::AudioReader reader(source, media::DamagedInput::skip);
  const int channels = std::clamp(reader.channels(), 1, 2);
  media::SampleConverter converter(reader, kOutputRate, channels);

  // Output sample positions of the wanted range, counted from the start of the sound.
  std::int64_t first = 0;
  std::int64_t end = INT64_MAX;
  if (range) {
    // A range of 3 s from 4 s on becomes samples 176400 up to, not including, 308700.
    first = std::llround(range->start * kOutputRate);
    end = first + std::llround(range->length * kOutputRate);
    // Seek a little before the range; decoding runs forward from a key point.
    reader.seek(range->start - 1.0);
  }

  AudioFileWriter writer(destination, {AudioCodec::Aac, kOutputRate, channels, 64000LL * channels});
  std::int64_t position = -1;  // output sample position of the next converted sample
  std::vector<float> buffer;
  auto emit = [&](const AVFrame* frame, std::int64_t frameStart) {
    // Only the first frame's time sets the position; after that it advances by the samples made,
    // so output stays continuous.
    if (position < 0) position = frameStart;
    buffer.clear();
    const auto made = std::int64_t(converter.convert(frame, buffer));
    std::int64_t from = std::max(first, position);
    std::int64_t to = std::min(end, position + made);
    // Writes just the overlap with the range. With `first` at 176400, a block of 1000 at 176000
    // loses its first 400 samples per channel and 600 are written.
    if (to > from) writer.write(buffer.data() + (from - position) * channels, std::size_t(to - from));
    position += made;
  };

  while (position < end) {
    if (stop.stop_requested()) throw AudioCancelled();
    const AVFrame* frame = reader.nextFrame();
    if (!frame) {
      // What the converter yields for the null frame passes through the same clipping. If no frame
      // came at all, the position starts at 0.
      emit(nullptr, std::max<std::int64_t>(position, 0));
      break;
    }
    const auto seconds = reader.frameStart(*frame);
    emit(frame, seconds ? std::llround(std::max(0.0, *seconds) * kOutputRate) : 0);
  }
  writer.close();
}

}  // namespace

void exportSound(const std::filesystem::path& source, const std::filesystem::path& destination,
                 std::optional<PieceRange> range, std::stop_token stop) {
  std::error_code ignored;
  // The old file goes before the source is opened, so the two paths must not name the same file.
  std::filesystem::remove(destination, ignored);
  try {
    transcode(source, destination, range, stop);
  } catch (const media::MediaError& error) {
    std::filesystem::remove(destination, ignored);
    if (error.kind() == media::MediaError::Kind::noSound) throw NoSoundError();
    throw AudioFileError(error.what());
  } catch (...) {
    // Covers cancellation too. The writer inside transcode() is already destroyed by the time this
    // runs.
    std::filesystem::remove(destination, ignored);
    throw;
  }
}

double extractSound(const std::filesystem::path& source, const std::filesystem::path& destination,
                    std::stop_token stop) {
  std::optional<AudioFileInfo> info;
  try {
    info = media::probeMedia(source);
  } catch (const media::MediaError& error) {
    // Tell a file without sound from one that cannot be opened at all.
    if (error.kind() == media::MediaError::Kind::cannotOpen) throw AudioFileError("cannot open the file");
    throw NoSoundError();
  }
  exportSound(source, destination, std::nullopt, stop);
  std::optional<AudioFileInfo> written = probeAudioFile(destination);
  // The source's own duration is preferred; the written file's is used when the source reports
  // none.
  double duration = info->duration > 0 ? info->duration : (written ? written->duration : 0);
  return duration;
}

}  // namespace quillory::audio
