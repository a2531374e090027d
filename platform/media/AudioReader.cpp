/*
 * Reads the sound of a media file through FFmpeg and converts it to interleaved float samples.
 * `AudioReader` opens the container, picks one audio stream and decodes it frame by frame;
 * `SampleConverter` takes those frames and appends them, at a chosen rate and channel count, to a
 * vector. `probeMedia` uses the same opening steps but sets up no decoder. Failures to open, read,
 * decode or convert are thrown as `MediaError`.
 */
#include "platform/media/AudioReader.h"

#include <algorithm>
#include <cmath>

#include "platform/media/FfmpegHandles.h"

namespace quillory::media {

std::string ffmpegErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  ff::av_strerror(code, text, sizeof text);
  return text;
}

namespace {

MediaError decodeError(const std::string& detail) {
  return MediaError(MediaError::Kind::cannotDecode, "cannot decode the sound: " + detail, detail);
}

MediaError conversionError() {
  return MediaError(MediaError::Kind::cannotDecode, "cannot convert the sound", "cannot convert its sample format");
}

ff::Input openContainer(const std::filesystem::path& path) {
  ff::quietLog();
  // Local files only: the demuxer may open nothing but files, so a path that looks like an
  // address is still a file name.
  AVDictionary* options = nullptr;
  ff::av_dict_set(&options, "protocol_whitelist", "file", 0);
  const std::string url = "file:" + path.string();
  AVFormatContext* raw = nullptr;
  int rc = ff::avformat_open_input(&raw, url.c_str(), nullptr, &options);
  // Entries that the demuxer did not use remain in the dictionary, so it is freed on success and
  // failure alike.
  ff::av_dict_free(&options);
  if (rc < 0) {
    throw MediaError(MediaError::Kind::cannotOpen,
                     "cannot open " + path.filename().string() + ": " + ffmpegErrorText(rc), ffmpegErrorText(rc));
  }
  // avformat_open_input frees the context itself when it fails, so ownership starts only here;
  // from now on a throw closes the input.
  ff::Input input(raw);
  rc = ff::avformat_find_stream_info(input.get(), nullptr);
  if (rc < 0) {
    throw MediaError(MediaError::Kind::unreadable,
                     "cannot read " + path.filename().string() + ": " + ffmpegErrorText(rc), ffmpegErrorText(rc));
  }
  return input;
}

// With a null `codec` a stream counts even if no decoder for it exists, which is enough for
// probing. With a non-null one, a stream that cannot be decoded is reported as no sound.
int audioStream(AVFormatContext* input, const AVCodec** codec) {
  const int index = ff::av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, codec, 0);
  if (index < 0 || (codec != nullptr && *codec == nullptr)) {
    throw MediaError(MediaError::Kind::noSound, "the file has no sound", "no audio stream");
  }
  return index;
}

// Seconds, from the stream's own duration if known, else the container's, else 0. A stream
// duration of 441000 with time base 1/44100 gives 10.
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

MediaInfo probeMedia(const std::filesystem::path& path) {
  ff::Input input = openContainer(path);
  const AVStream* stream = input->streams[audioStream(input.get(), nullptr)];
  MediaInfo info;
  info.duration = streamDuration(input.get(), stream);
  info.sampleRate = stream->codecpar->sample_rate;
  info.channels = stream->codecpar->ch_layout.nb_channels;
  info.codec = ff::avcodec_get_name(stream->codecpar->codec_id);
  info.bitRate = stream->codecpar->bit_rate;
  info.hasVideo = ff::av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0) >= 0;
  return info;
}

struct AudioReader::State {
  ff::Input input;
  ff::Codec decoder;
  ff::Packet packet{ff::av_packet_alloc()};
  ff::Frame frame{ff::av_frame_alloc()};
  // Points into `input`, which owns the stream, so it is valid only as long as that is.
  AVStream* stream = nullptr;
  int index = -1;
  DamagedInput damaged = DamagedInput::fail;
  bool inputDone = false;  // no more packets; the decoder was told so
  bool drained = false;    // the decoder gave its last frame
};

AudioReader::AudioReader(const std::filesystem::path& path, DamagedInput damaged)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.damaged = damaged;
  s.input = openContainer(path);
  const AVCodec* codec = nullptr;
  s.index = audioStream(s.input.get(), &codec);
  s.stream = s.input->streams[s.index];
  s.decoder.reset(ff::avcodec_alloc_context3(codec));
  if (!s.decoder || !s.packet || !s.frame) throw decodeError("out of memory");
  if (int rc = ff::avcodec_parameters_to_context(s.decoder.get(), s.stream->codecpar); rc < 0) {
    throw decodeError(ffmpegErrorText(rc));
  }
  if (int rc = ff::avcodec_open2(s.decoder.get(), codec, nullptr); rc < 0) throw decodeError(ffmpegErrorText(rc));
}

AudioReader::~AudioReader() = default;

int AudioReader::sampleRate() const { return state_->decoder->sample_rate; }

int AudioReader::channels() const { return state_->decoder->ch_layout.nb_channels; }

const AVStream& AudioReader::stream() const { return *state_->stream; }

double AudioReader::duration() const { return streamDuration(state_->input.get(), state_->stream); }

// Computed from the stated duration, not by counting decoded frames, so it can differ from what
// `nextFrame` delivers; 0 means unknown. A container duration of 2500000 (2.5 s) at 44100 Hz gives
// 110250.
std::int64_t AudioReader::frameCount() const {
  const State& s = *state_;
  const int rate = s.decoder->sample_rate;
  if (rate <= 0) return 0;
  if (s.stream->duration != AV_NOPTS_VALUE && s.stream->duration > 0) {
    return ff::av_rescale_q(s.stream->duration, s.stream->time_base, AVRational{1, rate});
  }
  if (s.input->duration != AV_NOPTS_VALUE && s.input->duration > 0) {
    return ff::av_rescale(s.input->duration, rate, AV_TIME_BASE);
  }
  return 0;
}

// Seconds from the start of the stream, whose first timestamp need not be 0. With time base
// 1/48000, start time 1000 and timestamp 49000, the result is 1.0.
std::optional<double> AudioReader::frameStart(const AVFrame& frame) const {
  if (frame.best_effort_timestamp == AV_NOPTS_VALUE) return std::nullopt;
  const AVStream& stream = *state_->stream;
  const double origin = stream.start_time != AV_NOPTS_VALUE ? stream.start_time * av_q2d(stream.time_base) : 0;
  return frame.best_effort_timestamp * av_q2d(stream.time_base) - origin;
}

void AudioReader::seek(double seconds) {
  State& s = *state_;
  // Negative times count as 0. With time base 1/48000, 1.5 s becomes 1500000 microseconds and then
  // 72000 ticks.
  std::int64_t target = ff::av_rescale_q(std::llround(std::max(0.0, seconds) * AV_TIME_BASE),
                                     AVRational{1, AV_TIME_BASE}, s.stream->time_base);
  // Adds back the origin that `frameStart` subtracts, because the demuxer works with raw
  // timestamps.
  if (s.stream->start_time != AV_NOPTS_VALUE) target += s.stream->start_time;
  ff::av_seek_frame(s.input.get(), s.index, target, AVSEEK_FLAG_BACKWARD);
}

// The returned frame belongs to the reader and is overwritten by the next call. The decoder is
// asked for a frame first and fed only when it wants more input, since one packet can yield
// several frames or none. After the end, further calls keep returning null.
const AVFrame* AudioReader::nextFrame() {
  State& s = *state_;
  ff::av_frame_unref(s.frame.get());
  while (!s.drained) {
    int rc = ff::avcodec_receive_frame(s.decoder.get(), s.frame.get());
    if (rc == 0) return s.frame.get();
    if (rc == AVERROR_EOF) break;
    if (rc != AVERROR(EAGAIN)) throw decodeError(ffmpegErrorText(rc));
    if (s.inputDone) break;  // flushed, and the decoder still wants more: nothing left
    rc = ff::av_read_frame(s.input.get(), s.packet.get());
    if (rc < 0) {
      // With `DamagedInput::skip` a read error is treated like the end of the file, so the frames
      // still held in the decoder are delivered before null.
      if (rc != AVERROR_EOF && s.damaged == DamagedInput::fail) throw decodeError(ffmpegErrorText(rc));
      s.inputDone = true;
      // A null packet tells the decoder that no input follows, which makes it release the frames
      // it has held back.
      ff::avcodec_send_packet(s.decoder.get(), nullptr);
      continue;
    }
    if (s.packet->stream_index != s.index) {
      ff::av_packet_unref(s.packet.get());
      continue;
    }
    rc = ff::avcodec_send_packet(s.decoder.get(), s.packet.get());
    // Released before the result is examined, so the packet is empty for the next read even when
    // the error below is thrown.
    ff::av_packet_unref(s.packet.get());
    const bool passedOver = rc == AVERROR_INVALIDDATA && s.damaged == DamagedInput::skip;
    if (rc < 0 && rc != AVERROR(EAGAIN) && !passedOver) throw decodeError(ffmpegErrorText(rc));
  }
  s.drained = true;
  return nullptr;
}

struct SampleConverter::State {
  ff::Swr swr;
};

// Needs the reader only during construction, to learn the decoder's sample format, rate and
// layout.
SampleConverter::SampleConverter(const AudioReader& reader, int sampleRate, int channels)
    : state_(std::make_unique<State>()), channels_(channels) {
  AVCodecContext* decoder = reader.state_->decoder.get();
  AVChannelLayout layout = {};
  // An equal channel count keeps the source's own layout, so channels stay in place. Otherwise the
  // default layout for the count is used and the converter mixes, as from 6 channels down to 2.
  if (channels == decoder->ch_layout.nb_channels) {
    ff::av_channel_layout_copy(&layout, &decoder->ch_layout);
  } else {
    ff::av_channel_layout_default(&layout, channels);
  }
  SwrContext* raw = nullptr;
  const int rc = ff::swr_alloc_set_opts2(&raw, &layout, AV_SAMPLE_FMT_FLT, sampleRate, &decoder->ch_layout,
                                     decoder->sample_fmt, decoder->sample_rate, 0, nullptr);
  ff::av_channel_layout_uninit(&layout);
  // Owned before the check, so the context is freed if `swr_init` fails and the constructor
  // throws.
  state_->swr.reset(raw);
  if (rc < 0 || ff::swr_init(raw) < 0) throw conversionError();
}

SampleConverter::~SampleConverter() = default;

// Appends to `out` and returns the number of samples per channel, not of floats. A null frame
// flushes what the resampler still holds back.
std::size_t SampleConverter::convert(const AVFrame* frame, std::vector<float>& out) {
  const int count = frame ? frame->nb_samples : 0;
  // An upper bound, so the vector is first grown and then cut to what was made. With 2 channels,
  // 100 floats present, capacity 1100 and 1024 made, the size goes from 100 to 2300 to 2148.
  const int capacity = ff::swr_get_out_samples(state_->swr.get(), count);
  if (capacity <= 0) return 0;
  const std::size_t offset = out.size();
  out.resize(offset + std::size_t(capacity) * channels_);
  // The output format is interleaved, so a single plane pointer serves for every channel.
  uint8_t* target = reinterpret_cast<uint8_t*>(out.data() + offset);
  const int made = ff::swr_convert(state_->swr.get(), &target, capacity,
                               frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, count);
  if (made < 0) {
    // Drops the unfilled space, leaving the caller's earlier samples as they were.
    out.resize(offset);
    throw conversionError();
  }
  out.resize(offset + std::size_t(made) * channels_);
  return std::size_t(made);
}

}  // namespace quillory::media
