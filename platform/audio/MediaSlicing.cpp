#include "platform/audio/MediaSlicing.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioFileWriter.h"
#include "platform/audio/FfmpegHandles.h"

namespace quillory::audio {

std::vector<PieceRange> pieceRanges(double total, double pieceLength) {
  std::vector<PieceRange> pieces;
  if (!(pieceLength > 0)) return pieces;
  for (double start = 0; start < total; start += pieceLength) {
    double length = std::min(total - start, pieceLength);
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
  AVFormatContext* raw = nullptr;
  ff::quietLog();
  int rc = avformat_open_input(&raw, source.c_str(), nullptr, nullptr);
  if (rc < 0) throw AudioFileError("cannot open the file: " + ffmpegErrorText(rc));
  ff::Input input(raw);
  rc = avformat_find_stream_info(input.get(), nullptr);
  if (rc < 0) throw AudioFileError("cannot read the file: " + ffmpegErrorText(rc));
  const AVCodec* codec = nullptr;
  int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (index < 0 || codec == nullptr) throw NoSoundError();
  AVStream* stream = input->streams[index];
  ff::Codec decoder(avcodec_alloc_context3(codec));
  avcodec_parameters_to_context(decoder.get(), stream->codecpar);
  rc = avcodec_open2(decoder.get(), codec, nullptr);
  if (rc < 0) throw AudioFileError("cannot decode the sound: " + ffmpegErrorText(rc));

  int channels = std::clamp(decoder->ch_layout.nb_channels, 1, 2);
  AVChannelLayout outLayout;
  av_channel_layout_default(&outLayout, channels);
  SwrContext* rawSwr = nullptr;
  rc = swr_alloc_set_opts2(&rawSwr, &outLayout, AV_SAMPLE_FMT_FLT, kOutputRate, &decoder->ch_layout,
                           decoder->sample_fmt, decoder->sample_rate, 0, nullptr);
  ff::Swr swr(rawSwr);
  if (rc < 0 || swr_init(swr.get()) < 0) throw AudioFileError("cannot convert the sound");

  // Output sample positions of the wanted range, counted from the start of the sound.
  std::int64_t first = 0;
  std::int64_t end = INT64_MAX;
  double origin = 0;
  if (range) {
    first = std::llround(range->start * kOutputRate);
    end = first + std::llround(range->length * kOutputRate);
    // Seek a little before the range; decoding runs forward from a key point.
    std::int64_t target = av_rescale_q(std::llround(std::max(0.0, range->start - 1.0) * AV_TIME_BASE),
                                       AVRational{1, AV_TIME_BASE}, stream->time_base);
    if (stream->start_time != AV_NOPTS_VALUE) target += stream->start_time;
    av_seek_frame(input.get(), index, target, AVSEEK_FLAG_BACKWARD);
  }
  double startTime = stream->start_time != AV_NOPTS_VALUE ? stream->start_time * av_q2d(stream->time_base) : 0;

  AudioFileWriter writer(destination, {AudioCodec::Aac, kOutputRate, channels, 64000LL * channels});
  std::int64_t position = -1;  // output sample position of the next converted sample
  std::vector<float> buffer;
  auto emit = [&](const uint8_t** data, int count, std::int64_t frameStart) {
    if (position < 0) position = frameStart;
    int capacity = swr_get_out_samples(swr.get(), count);
    if (capacity <= 0) return;
    buffer.resize(std::size_t(capacity) * channels);
    uint8_t* target = reinterpret_cast<uint8_t*>(buffer.data());
    int made = swr_convert(swr.get(), &target, capacity, data, count);
    if (made < 0) throw AudioFileError("cannot convert the sound");
    std::int64_t from = std::max(first, position);
    std::int64_t to = std::min(end, position + made);
    if (to > from) writer.write(buffer.data() + (from - position) * channels, std::size_t(to - from));
    position += made;
  };

  ff::Packet packet(av_packet_alloc());
  ff::Frame frame(av_frame_alloc());
  auto drain = [&]() {
    while (true) {
      int got = avcodec_receive_frame(decoder.get(), frame.get());
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
      if (got < 0) throw AudioFileError("cannot decode the sound: " + ffmpegErrorText(got));
      std::int64_t frameStart = 0;
      if (frame->best_effort_timestamp != AV_NOPTS_VALUE) {
        double seconds = frame->best_effort_timestamp * av_q2d(stream->time_base) - startTime - origin;
        frameStart = std::llround(std::max(0.0, seconds) * kOutputRate);
      }
      emit(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples, frameStart);
      av_frame_unref(frame.get());
    }
  };
  while (position < end) {
    if (stop.stop_requested()) throw AudioCancelled();
    rc = av_read_frame(input.get(), packet.get());
    if (rc < 0) break;
    if (packet->stream_index == index) {
      int sent = avcodec_send_packet(decoder.get(), packet.get());
      av_packet_unref(packet.get());
      if (sent < 0 && sent != AVERROR_INVALIDDATA) {
        throw AudioFileError("cannot decode the sound: " + ffmpegErrorText(sent));
      }
      drain();
    } else {
      av_packet_unref(packet.get());
    }
  }
  if (position < end) {
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    emit(nullptr, 0, std::max<std::int64_t>(position, 0));
  }
  writer.close();
}

}  // namespace

void exportSound(const std::filesystem::path& source, const std::filesystem::path& destination,
                 std::optional<PieceRange> range, std::stop_token stop) {
  std::error_code ignored;
  std::filesystem::remove(destination, ignored);
  try {
    transcode(source, destination, range, stop);
  } catch (...) {
    std::filesystem::remove(destination, ignored);
    throw;
  }
}

double extractSound(const std::filesystem::path& source, const std::filesystem::path& destination,
                    std::stop_token stop) {
  std::optional<AudioFileInfo> info = probeAudioFile(source);
  if (!info) {
    // Tell a file without sound from one that cannot be opened at all.
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, source.c_str(), nullptr, nullptr) >= 0) {
      avformat_close_input(&raw);
      throw NoSoundError();
    }
    throw AudioFileError("cannot open the file");
  }
  exportSound(source, destination, std::nullopt, stop);
  std::optional<AudioFileInfo> written = probeAudioFile(destination);
  double duration = info->duration > 0 ? info->duration : (written ? written->duration : 0);
  return duration;
}

}  // namespace quillory::audio
