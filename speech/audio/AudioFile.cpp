#include "speech/audio/AudioFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace sonwick {
namespace {

std::string avError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

struct AudioFile::Decoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwrContext* swr = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  bool inputDone = false;   // no more packets
  bool drained = false;     // decoder flushed completely
  std::vector<std::deque<float>> pending;  // decoded samples per channel

  ~Decoder() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&swr);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

AudioFile::AudioFile(const std::filesystem::path& path) : decoder_(std::make_unique<Decoder>()), path_(path) {
  // Failures reach the caller as exceptions; FFmpeg's own console messages would only repeat them.
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
  auto fail = [&](const std::string& why) { return AudioFileError("Cannot read audio file " + path.string() + ": " + why); };
  Decoder& d = *decoder_;
  // Local files only: a path is never taken for a network or other protocol address, and the
  // demuxer may open nothing but files.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  const std::string url = "file:" + path.string();
  const int opened = avformat_open_input(&d.format, url.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (opened < 0) throw fail(avError(opened));
  if (int rc = avformat_find_stream_info(d.format, nullptr); rc < 0) throw fail(avError(rc));
  const AVCodec* codec = nullptr;
  d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (d.stream < 0 || !codec) throw fail("no audio stream");
  AVStream* stream = d.format->streams[d.stream];
  d.codec = avcodec_alloc_context3(codec);
  if (!d.codec) throw fail("out of memory");
  if (int rc = avcodec_parameters_to_context(d.codec, stream->codecpar); rc < 0) throw fail(avError(rc));
  if (int rc = avcodec_open2(d.codec, codec, nullptr); rc < 0) throw fail(avError(rc));
  const int channels = d.codec->ch_layout.nb_channels;
  if (channels < 1 || d.codec->sample_rate < 1) throw fail("no channels or sample rate");

  format_ = AudioFormat{static_cast<double>(d.codec->sample_rate), channels, SampleFormat::float32, false};
  d.pending.resize(static_cast<std::size_t>(channels));
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
    length_ = av_rescale_q(stream->duration, stream->time_base, AVRational{1, d.codec->sample_rate});
  } else if (d.format->duration != AV_NOPTS_VALUE && d.format->duration > 0) {
    length_ = av_rescale(d.format->duration, d.codec->sample_rate, AV_TIME_BASE);
  }

  // Sample-format conversion only (same rate and layout) to planar float.
  if (int rc = swr_alloc_set_opts2(&d.swr, &d.codec->ch_layout, AV_SAMPLE_FMT_FLTP, d.codec->sample_rate,
                                   &d.codec->ch_layout, d.codec->sample_fmt, d.codec->sample_rate, 0, nullptr);
      rc < 0 || swr_init(d.swr) < 0) {
    throw fail("cannot convert its sample format");
  }
  d.packet = av_packet_alloc();
  d.frame = av_frame_alloc();
  if (!d.packet || !d.frame) throw fail("out of memory");
}

AudioFile::~AudioFile() = default;

bool AudioFile::decodeMore() {
  Decoder& d = *decoder_;
  auto fail = [&](int rc) { return AudioFileError("Cannot decode audio file " + path_.string() + ": " + avError(rc)); };
  while (!d.drained) {
    int rc = avcodec_receive_frame(d.codec, d.frame);
    if (rc == 0) {
      const int channels = format_.channelCount;
      std::vector<std::vector<float>> planes(static_cast<std::size_t>(channels),
                                             std::vector<float>(static_cast<std::size_t>(d.frame->nb_samples)));
      std::vector<std::uint8_t*> out(static_cast<std::size_t>(channels));
      for (int c = 0; c < channels; ++c) out[c] = reinterpret_cast<std::uint8_t*>(planes[c].data());
      const int converted = swr_convert(d.swr, out.data(), d.frame->nb_samples,
                                        const_cast<const std::uint8_t**>(d.frame->extended_data), d.frame->nb_samples);
      av_frame_unref(d.frame);
      if (converted < 0) throw fail(converted);
      for (int c = 0; c < channels; ++c) d.pending[c].insert(d.pending[c].end(), planes[c].begin(), planes[c].begin() + converted);
      if (converted > 0) return true;
      continue;
    }
    if (rc == AVERROR_EOF) {
      d.drained = true;
      return false;
    }
    if (rc != AVERROR(EAGAIN)) throw fail(rc);
    if (d.inputDone) {
      // Already flushed and the decoder wants more: nothing left.
      d.drained = true;
      return false;
    }
    rc = av_read_frame(d.format, d.packet);
    if (rc == AVERROR_EOF) {
      d.inputDone = true;
      avcodec_send_packet(d.codec, nullptr);
      continue;
    }
    if (rc < 0) throw fail(rc);
    if (d.packet->stream_index == d.stream) {
      rc = avcodec_send_packet(d.codec, d.packet);
      av_packet_unref(d.packet);
      if (rc < 0 && rc != AVERROR(EAGAIN)) throw fail(rc);
    } else {
      av_packet_unref(d.packet);
    }
  }
  return false;
}

std::int64_t AudioFile::read(AudioPcmBuffer& buffer, std::int64_t frames) {
  Decoder& d = *decoder_;
  frames = std::min(frames, buffer.frameCapacity());
  if (d.pending[0].empty() && deferredError_) std::rethrow_exception(std::exchange(deferredError_, nullptr));
  try {
    while (!deferredError_ && static_cast<std::int64_t>(d.pending[0].size()) < frames && decodeMore()) {
    }
  } catch (const AudioFileError&) {
    if (d.pending[0].empty()) throw;
    deferredError_ = std::current_exception();  // hand out what was decoded first
  }
  const std::int64_t n = std::min<std::int64_t>(frames, static_cast<std::int64_t>(d.pending[0].size()));
  for (int c = 0; c < format_.channelCount; ++c) {
    auto& queue = d.pending[c];
    if (buffer.hasFloatChannelData()) {
      std::copy(queue.begin(), queue.begin() + n, buffer.floatChannel(c));
    } else {
      for (std::int64_t i = 0; i < n; ++i) buffer.setSample(i, c, queue[static_cast<std::size_t>(i)]);
    }
    queue.erase(queue.begin(), queue.begin() + n);
  }
  buffer.setFrameLength(n);
  position_ += n;
  // The length is an estimate until the end is reached.
  length_ = n == 0 ? position_ : std::max(length_, position_);
  return n;
}

}  // namespace sonwick
