#include "platform/audio/AudioFile.h"

#include "platform/audio/FfmpegHandles.h"

namespace quillory::audio {

std::string ffmpegErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

namespace {

ff::Input openInput(const std::filesystem::path& path) {
  AVFormatContext* raw = nullptr;
  ff::quietLog();
  int rc = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
  if (rc < 0) throw AudioFileError("cannot open " + path.filename().string() + ": " + ffmpegErrorText(rc));
  ff::Input input(raw);
  rc = avformat_find_stream_info(input.get(), nullptr);
  if (rc < 0) throw AudioFileError("cannot read " + path.filename().string() + ": " + ffmpegErrorText(rc));
  return input;
}

struct OpenedAudio {
  ff::Input input;
  int stream = -1;
  ff::Codec decoder;
};

OpenedAudio openAudio(const std::filesystem::path& path) {
  OpenedAudio opened;
  opened.input = openInput(path);
  const AVCodec* codec = nullptr;
  opened.stream = av_find_best_stream(opened.input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (opened.stream < 0 || codec == nullptr) throw AudioFileError("the file has no sound");
  opened.decoder.reset(avcodec_alloc_context3(codec));
  if (!opened.decoder) throw AudioFileError("out of memory");
  avcodec_parameters_to_context(opened.decoder.get(),
                                opened.input->streams[opened.stream]->codecpar);
  int rc = avcodec_open2(opened.decoder.get(), codec, nullptr);
  if (rc < 0) throw AudioFileError("cannot decode the sound: " + ffmpegErrorText(rc));
  return opened;
}

double streamDuration(const AVFormatContext* input, const AVStream* stream) {
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
    return double(stream->duration) * av_q2d(stream->time_base);
  }
  if (input->duration != AV_NOPTS_VALUE && input->duration > 0) {
    return double(input->duration) / AV_TIME_BASE;
  }
  return 0;
}

}  // namespace

std::optional<AudioFileInfo> probeAudioFile(const std::filesystem::path& path) {
  try {
    ff::Input input = openInput(path);
    int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) return std::nullopt;
    const AVStream* stream = input->streams[index];
    AudioFileInfo info;
    info.duration = streamDuration(input.get(), stream);
    info.sampleRate = stream->codecpar->sample_rate;
    info.channels = stream->codecpar->ch_layout.nb_channels;
    info.codec = avcodec_get_name(stream->codecpar->codec_id);
    info.bitRate = stream->codecpar->bit_rate;
    info.hasVideo = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0) >= 0;
    return info;
  } catch (const AudioFileError&) {
    return std::nullopt;
  }
}

bool isReadableAudioFile(const std::filesystem::path& path) {
  try {
    OpenedAudio opened = openAudio(path);
    ff::Packet packet(av_packet_alloc());
    ff::Frame frame(av_frame_alloc());
    while (av_read_frame(opened.input.get(), packet.get()) >= 0) {
      bool ours = packet->stream_index == opened.stream;
      int rc = ours ? avcodec_send_packet(opened.decoder.get(), packet.get()) : 0;
      av_packet_unref(packet.get());
      if (rc < 0) return false;
      if (ours && avcodec_receive_frame(opened.decoder.get(), frame.get()) >= 0) return true;
    }
    avcodec_send_packet(opened.decoder.get(), nullptr);
    return avcodec_receive_frame(opened.decoder.get(), frame.get()) >= 0;
  } catch (const AudioFileError&) {
    return false;
  }
}

DecodedAudio readAudioFile(const std::filesystem::path& path, std::optional<int> sampleRate,
                           std::optional<int> channels, std::stop_token stop) {
  OpenedAudio opened = openAudio(path);
  AVCodecContext* decoder = opened.decoder.get();
  DecodedAudio out;
  out.sampleRate = sampleRate.value_or(decoder->sample_rate);
  out.channels = channels.value_or(decoder->ch_layout.nb_channels);
  if (out.sampleRate <= 0 || out.channels <= 0) throw AudioFileError("the sound has no format");

  AVChannelLayout outLayout;
  av_channel_layout_default(&outLayout, out.channels);
  SwrContext* rawSwr = nullptr;
  int rc = swr_alloc_set_opts2(&rawSwr, &outLayout, AV_SAMPLE_FMT_FLT, out.sampleRate,
                               &decoder->ch_layout, decoder->sample_fmt, decoder->sample_rate, 0,
                               nullptr);
  ff::Swr swr(rawSwr);
  if (rc < 0 || swr_init(swr.get()) < 0) throw AudioFileError("cannot convert the sound");

  ff::Packet packet(av_packet_alloc());
  ff::Frame frame(av_frame_alloc());
  auto convert = [&](const uint8_t** data, int count) {
    int capacity = swr_get_out_samples(swr.get(), count);
    if (capacity <= 0) return;
    std::size_t offset = out.samples.size();
    out.samples.resize(offset + std::size_t(capacity) * out.channels);
    uint8_t* target = reinterpret_cast<uint8_t*>(out.samples.data() + offset);
    int made = swr_convert(swr.get(), &target, capacity, data, count);
    if (made < 0) throw AudioFileError("cannot convert the sound");
    out.samples.resize(offset + std::size_t(made) * out.channels);
  };
  auto drain = [&]() {
    while (true) {
      int got = avcodec_receive_frame(decoder, frame.get());
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
      if (got < 0) throw AudioFileError("cannot decode the sound: " + ffmpegErrorText(got));
      convert(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
      av_frame_unref(frame.get());
    }
  };
  while (true) {
    if (stop.stop_requested()) throw AudioCancelled();
    rc = av_read_frame(opened.input.get(), packet.get());
    if (rc < 0) break;
    if (packet->stream_index == opened.stream) {
      int sent = avcodec_send_packet(decoder, packet.get());
      av_packet_unref(packet.get());
      if (sent < 0 && sent != AVERROR_INVALIDDATA) {
        throw AudioFileError("cannot decode the sound: " + ffmpegErrorText(sent));
      }
      drain();
    } else {
      av_packet_unref(packet.get());
    }
  }
  avcodec_send_packet(decoder, nullptr);
  drain();
  convert(nullptr, 0);  // flush the resampler
  return out;
}

}  // namespace quillory::audio
