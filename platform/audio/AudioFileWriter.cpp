/*
 * Encodes interleaved float samples into audio files with FFmpeg, and copies or converts existing
 * ones. Samples given to write are changed to the encoder's sample format, queued in a FIFO, cut
 * into encoder-sized frames and muxed as packets; close drains what is left and writes the
 * trailer. After close, write throws, while flush and another close do nothing. remuxAudioFile
 * passes packets on without decoding them, whereas convertAudioFile decodes the whole source into
 * memory and encodes it again.
 */
#include "platform/audio/AudioFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/media/FfmpegHandles.h"

namespace quillory::audio {

namespace ff = media::ff;

namespace {
// Recordings are the user's voice: the file is made for its owner alone before FFmpeg opens it
// (FFmpeg would create it 0666 less the umask). An existing file is emptied and tightened.
void createPrivately(const std::filesystem::path& path) {
  // The mode given here counts only when the file is created; the fchmod below covers one that
  // already existed.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;  // FFmpeg's own open reports the error
  ::fchmod(fd, 0600);
  ::close(fd);
}

// Closes the file before freeing the context that points to it. avio_closep sets pb to null, so a
// file that close() has already closed is not closed twice.
struct OutputDeleter {
  void operator()(AVFormatContext* c) const {
    if (c->pb != nullptr && !(c->oformat->flags & AVFMT_NOFILE)) ff::avio_closep(&c->pb);
    ff::avformat_free_context(c);
  }
};
}  // namespace

// The stream belongs to the output context and is not freed on its own. nextPts counts the samples
// sent to the encoder, which are its time units.
struct AudioFileWriter::State {
  std::unique_ptr<AVFormatContext, OutputDeleter> output;
  ff::Codec encoder;
  AVStream* stream = nullptr;
  ff::Swr swr;
  ff::Fifo fifo;
  ff::Frame frame;
  ff::Packet packet;
  std::int64_t nextPts = 0;
  bool headerWritten = false;
};

// Picks the nearest format the writer can make: "pcm_s24le" gives Pcm16, "mp3" gives Mp3, and
// anything else, such as "opus", gives Aac. Values the probe could not tell fall back to 44100 Hz,
// mono and 64000 bit/s.
EncoderSettings EncoderSettings::like(const AudioFileInfo& info) {
  EncoderSettings settings;
  settings.codec = info.codec.rfind("pcm_", 0) == 0 ? AudioCodec::Pcm16
                   : info.codec == "mp3"            ? AudioCodec::Mp3
                                                    : AudioCodec::Aac;
  settings.sampleRate = info.sampleRate > 0 ? info.sampleRate : 44100;
  settings.channels = info.channels > 0 ? info.channels : 1;
  settings.bitRate = info.bitRate > 0 ? info.bitRate : 64000;
  return settings;
}

// The encoder is started before the file is touched, so settings it refuses leave an existing file
// as it was. When the constructor throws, the destructor does not run: State's own handles are
// released and no trailer is written.
AudioFileWriter::AudioFileWriter(const std::filesystem::path& path, const EncoderSettings& settings)
    : state_(std::make_unique<State>()), settings_(settings) {
  ff::quietLog();
  State& s = *state_;
  AVFormatContext* raw = nullptr;
  int rc = ff::avformat_alloc_output_context2(&raw, nullptr, nullptr, path.c_str());
  if (rc < 0 || raw == nullptr) throw AudioFileError("no container for " + path.filename().string());
  s.output.reset(raw);

  const AVCodec* codec = ff::avcodec_find_encoder(settings.codec == AudioCodec::Aac   ? AV_CODEC_ID_AAC
                                              : settings.codec == AudioCodec::Mp3 ? AV_CODEC_ID_MP3
                                                                                  : AV_CODEC_ID_PCM_S16LE);
  if (codec == nullptr) throw AudioFileError("no encoder for the sound");
  s.encoder.reset(ff::avcodec_alloc_context3(codec));
  AVCodecContext* enc = s.encoder.get();
  enc->sample_rate = settings.sampleRate;
  ff::av_channel_layout_default(&enc->ch_layout, settings.channels);
  const bool compressed = settings.codec != AudioCodec::Pcm16;
  // FFmpeg's AAC encoder takes planar floats, the PCM one interleaved 16-bit integers.
  enc->sample_fmt = compressed ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16;
  if (compressed) enc->bit_rate = settings.bitRate;
  // One tick per sample, so a timestamp is simply a sample count.
  enc->time_base = AVRational{1, settings.sampleRate};
  // Containers such as MP4 keep the codec's setup data in their header, not in the packets. The
  // flag has to be set before the encoder is opened.
  if (s.output->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  rc = ff::avcodec_open2(enc, codec, nullptr);
  if (rc < 0) throw AudioFileError("cannot start the encoder: " + ffmpegErrorText(rc));

  s.stream = ff::avformat_new_stream(s.output.get(), nullptr);
  if (s.stream == nullptr) throw AudioFileError("out of memory");
  // Only a wish: writing the header may replace it, which is why packets are rescaled before they
  // are muxed.
  s.stream->time_base = enc->time_base;
  ff::avcodec_parameters_from_context(s.stream->codecpar, enc);

  // Has to come before avio_open, which then opens the existing file and keeps its mode.
  createPrivately(path);
  rc = ff::avio_open(&s.output->pb, path.c_str(), AVIO_FLAG_WRITE);
  if (rc < 0) throw AudioFileError("cannot create " + path.filename().string() + ": " + ffmpegErrorText(rc));
  rc = ff::avformat_write_header(s.output.get(), nullptr);
  if (rc < 0) throw AudioFileError("cannot write " + path.filename().string() + ": " + ffmpegErrorText(rc));
  s.headerWritten = true;

  AVChannelLayout layout;
  ff::av_channel_layout_default(&layout, settings.channels);
  SwrContext* swr = nullptr;
  // Rate and layout are the same on both sides, so only the sample format changes. Callers of
  // write must supply the rate and channel count of the settings.
  rc = ff::swr_alloc_set_opts2(&swr, &layout, enc->sample_fmt, settings.sampleRate, &layout,
                           AV_SAMPLE_FMT_FLT, settings.sampleRate, 0, nullptr);
  // Owned before the result is checked, so a failure below still frees it.
  s.swr.reset(swr);
  if (rc < 0 || ff::swr_init(swr) < 0) throw AudioFileError("cannot convert the sound");
  // 4096 is only the starting size: the FIFO grows when more is written.
  s.fifo.reset(ff::av_audio_fifo_alloc(enc->sample_fmt, settings.channels, 4096));
  s.frame.reset(ff::av_frame_alloc());
  s.packet.reset(ff::av_packet_alloc());
  if (!s.fifo || !s.frame || !s.packet) throw AudioFileError("out of memory");
}

// Completes the file if the caller did not. An exception must not leave a destructor, so a failure
// goes unreported here; call close() to learn of it.
AudioFileWriter::~AudioFileWriter() {
  if (!closed_) {
    try {
      close();
    } catch (const AudioFileError&) {
    }
  }
}

void AudioFileWriter::write(const float* samples, std::size_t frames) {
  if (closed_) throw AudioFileError("the file is already closed");
  if (frames == 0) return;
  State& s = *state_;
  int count = static_cast<int>(frames);
  // Planar formats need one pointer for each channel; interleaved ones use the first alone.
  std::vector<uint8_t*> planes(std::max(settings_.channels, 1));
  if (ff::av_samples_alloc(planes.data(), nullptr, settings_.channels, count, s.encoder->sample_fmt, 0) < 0) {
    throw AudioFileError("out of memory");
  }
  const uint8_t* in = reinterpret_cast<const uint8_t*>(samples);
  int made = ff::swr_convert(s.swr.get(), planes.data(), count, &in, count);
  if (made > 0) ff::av_audio_fifo_write(s.fifo.get(), reinterpret_cast<void**>(planes.data()), made);
  // The planes share one allocation, so freeing the first frees them all. It is done before the
  // check below, so a failed conversion does not leak.
  ff::av_freep(&planes[0]);
  if (made < 0) throw AudioFileError("cannot convert the sound");
  framesWritten_ += made;
  encodeAvailable(false);
}

// Sends queued samples in whole encoder frames and muxes the packets that come out. With frames of
// 1024, 2500 queued samples make two frames and leave 452 waiting for the next write; with flush
// set they go out as a short last frame.
void AudioFileWriter::encodeAvailable(bool flush) {
  State& s = *state_;
  AVCodecContext* enc = s.encoder.get();
  // PCM encoders report a frame size of 0 because they take any count.
  int frameSize = enc->frame_size > 0 ? enc->frame_size : 1024;
  auto receive = [&]() {
    while (true) {
      int rc = ff::avcodec_receive_packet(enc, s.packet.get());
      // Neither is a failure: the encoder wants more input, or it has been fully drained.
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
      if (rc < 0) throw AudioFileError("cannot encode the sound: " + ffmpegErrorText(rc));
      ff::av_packet_rescale_ts(s.packet.get(), enc->time_base, s.stream->time_base);
      s.packet->stream_index = s.stream->index;
      // Takes over the packet's data and leaves it blank, ready for the next receive.
      rc = ff::av_interleaved_write_frame(s.output.get(), s.packet.get());
      if (rc < 0) throw AudioFileError("cannot write the sound: " + ffmpegErrorText(rc));
    }
  };
  while (ff::av_audio_fifo_size(s.fifo.get()) >= frameSize ||
         (flush && ff::av_audio_fifo_size(s.fifo.get()) > 0)) {
    int count = std::min(frameSize, ff::av_audio_fifo_size(s.fifo.get()));
    AVFrame* frame = s.frame.get();
    // The encoder may still hold the previous buffer, so each round gets a new one. This also
    // resets the fields, which are therefore set again below.
    ff::av_frame_unref(frame);
    frame->nb_samples = count;
    frame->format = enc->sample_fmt;
    frame->sample_rate = enc->sample_rate;
    ff::av_channel_layout_copy(&frame->ch_layout, &enc->ch_layout);
    if (ff::av_frame_get_buffer(frame, 0) < 0) throw AudioFileError("out of memory");
    ff::av_audio_fifo_read(s.fifo.get(), reinterpret_cast<void**>(frame->data), count);
    frame->pts = s.nextPts;
    s.nextPts += count;
    int rc = ff::avcodec_send_frame(enc, frame);
    if (rc < 0) throw AudioFileError("cannot encode the sound: " + ffmpegErrorText(rc));
    receive();
  }
  if (flush) {
    // A null frame starts draining, after which the encoder takes no more input; so only close()
    // asks for a flush.
    ff::avcodec_send_frame(enc, nullptr);
    receive();
  }
}

// Pushes out the bytes the muxer has already produced. Samples still in the FIFO or the encoder
// stay there until more sound arrives or the file is closed.
void AudioFileWriter::flush() {
  if (closed_) return;
  AVIOContext* io = state_->output->pb;
  ff::avio_flush(io);
  if (io->error < 0) throw AudioFileError("cannot write the sound: " + ffmpegErrorText(io->error));
}

void AudioFileWriter::close() {
  if (closed_) return;
  // Set before the work, so that the destructor does not try again after a failure.
  closed_ = true;
  State& s = *state_;
  encodeAvailable(true);
  int rc = ff::av_write_trailer(s.output.get());
  // Closed before either result is checked, so the file handle is released even when the trailer
  // fails.
  int closeRc = ff::avio_closep(&s.output->pb);
  if (rc < 0) throw AudioFileError("cannot complete the file: " + ffmpegErrorText(rc));
  if (closeRc < 0) throw AudioFileError("cannot complete the file: " + ffmpegErrorText(closeRc));
}

namespace {

// An ADTS frame states its own length; a shorter one was cut off.
bool isCutShortAdtsFrame(const AVPacket& packet) {
  // An ADTS header has at least 7 bytes and starts with twelve set bits; other packets are not
  // judged.
  if (packet.size < 7 || packet.data[0] != 0xFF || (packet.data[1] & 0xF0) != 0xF0) return false;
  // The 13-bit length counts the header too and spans three bytes. With 0x80, 0x2E, 0x7F it is 0 |
  // 368 | 3 = 371, so a packet of 366 bytes was cut short.
  const int length = ((packet.data[3] & 0x03) << 11) | (packet.data[4] << 3) | (packet.data[5] >> 5);
  return packet.size < length;
}

}  // namespace

// Returns the number of packets copied, which is 0 when none was usable. The two paths must name
// different files, since the target is emptied while the source is still being read.
std::int64_t remuxAudioFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  ff::quietLog();
  AVFormatContext* rawInput = nullptr;
  int rc = ff::avformat_open_input(&rawInput, from.c_str(), nullptr, nullptr);
  if (rc < 0) throw AudioFileError("cannot open " + from.filename().string() + ": " + ffmpegErrorText(rc));
  ff::Input input(rawInput);
  rc = ff::avformat_find_stream_info(input.get(), nullptr);
  if (rc < 0) throw AudioFileError("cannot read " + from.filename().string() + ": " + ffmpegErrorText(rc));
  const int source = ff::av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (source < 0) throw AudioFileError(from.filename().string() + " holds no sound");
  AVStream* in = input->streams[source];

  AVFormatContext* rawOutput = nullptr;
  rc = ff::avformat_alloc_output_context2(&rawOutput, nullptr, nullptr, to.c_str());
  if (rc < 0 || rawOutput == nullptr) throw AudioFileError("no container for " + to.filename().string());
  std::unique_ptr<AVFormatContext, OutputDeleter> output(rawOutput);
  AVStream* out = ff::avformat_new_stream(output.get(), nullptr);
  if (out == nullptr) throw AudioFileError("out of memory");
  rc = ff::avcodec_parameters_copy(out->codecpar, in->codecpar);
  if (rc < 0) throw AudioFileError("cannot copy the sound: " + ffmpegErrorText(rc));
  // Codec tags differ between containers; zero lets the new one choose its own.
  out->codecpar->codec_tag = 0;
  out->time_base = in->time_base;
  createPrivately(to);
  rc = ff::avio_open(&output->pb, to.c_str(), AVIO_FLAG_WRITE);
  if (rc < 0) throw AudioFileError("cannot create " + to.filename().string() + ": " + ffmpegErrorText(rc));
  rc = ff::avformat_write_header(output.get(), nullptr);
  if (rc < 0) throw AudioFileError("cannot write " + to.filename().string() + ": " + ffmpegErrorText(rc));

  ff::Packet packet(ff::av_packet_alloc());
  if (!packet) throw AudioFileError("out of memory");
  std::int64_t copied = 0;
  // The bytes of one sample across all channels: 4 for 16-bit stereo, where a packet of 4094 bytes
  // is trimmed to 4092.
  const int blockAlign = in->codecpar->block_align;
  // Compressed codecs such as AAC and MP3 report no exact bits per sample, so their packets are
  // not trimmed.
  const bool linear = ff::avcodec_get_type(in->codecpar->codec_id) == AVMEDIA_TYPE_AUDIO &&
                      ff::av_get_exact_bits_per_sample(in->codecpar->codec_id) > 0;
  while (ff::av_read_frame(input.get(), packet.get()) >= 0) {
    // Linear samples: only whole sample frames.
    if (linear && blockAlign > 0) packet->size -= packet->size % blockAlign;
    // A packet trimmed to nothing is dropped here too.
    const bool keep = packet->stream_index == source && packet->size > 0 && !isCutShortAdtsFrame(*packet);
    if (keep) {
      ff::av_packet_rescale_ts(packet.get(), in->time_base, out->time_base);
      packet->stream_index = out->index;
      // The byte position in the source means nothing in the new file; -1 marks it unknown.
      packet->pos = -1;
      rc = ff::av_interleaved_write_frame(output.get(), packet.get());
      if (rc < 0) throw AudioFileError("cannot write the sound: " + ffmpegErrorText(rc));
      ++copied;
    }
    // Frees the packets that were skipped; one already written is blank by now.
    ff::av_packet_unref(packet.get());
  }
  rc = ff::av_write_trailer(output.get());
  if (rc < 0) throw AudioFileError("cannot complete the file: " + ffmpegErrorText(rc));
  rc = ff::avio_closep(&output->pb);
  if (rc < 0) throw AudioFileError("cannot complete the file: " + ffmpegErrorText(rc));
  return copied;
}

// Does not convert: the settings must have the rate and channel count of the sound. 20000 frames
// are written as blocks of 8192, 8192 and 3616.
void writeAudioFile(const std::filesystem::path& path, const EncoderSettings& settings,
                    const DecodedAudio& audio) {
  AudioFileWriter writer(path, settings);
  const std::size_t block = 8192;
  for (std::size_t frame = 0; frame < audio.frames(); frame += block) {
    std::size_t count = std::min(block, audio.frames() - frame);
    writer.write(audio.samples.data() + frame * audio.channels, count);
  }
  // Called here rather than left to the destructor, which would swallow a failure.
  writer.close();
}

void convertAudioFile(const std::filesystem::path& from, const std::filesystem::path& to,
                      const EncoderSettings& settings) {
  // The source is decoded completely before the target is opened, so an unreadable source leaves
  // the target untouched.
  writeAudioFile(to, settings, readAudioFile(from, settings.sampleRate, settings.channels));
}

}  // namespace quillory::audio
