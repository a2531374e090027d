#pragma once
// Nemotron 3.5 Transcribe Lite: a whole recording of 16 kHz mono audio to words with start
// times. The log-mel features of the whole recording are computed and normalised once (per mel
// bin, over the recording); the encoder runs over 48 s windows whose 40 s cores are stitched
// into one run of encoder states; the CTC head runs over windows of 600 encoder frames and gives
// two token ids per encoder frame (40 ms each), which a greedy CTC collapse turns into words.
//
// The windows cover the whole recording, however long; memory grows with it (the features and
// the stitched states, 1280 floats per 80 ms).
//
// Speaker turns: `transcribeWithSpeakers` runs a diarizer over the same recording on the
// manager's diarizer thread while the calling thread transcribes, and labels every word with the
// most probable speaker near its start.
//
// Threading: transcriptions on one manager run one at a time (a second caller waits); a call
// waiting for its diarizer holds no lock. Managers share nothing but their immutable models.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/concurrency/WorkerPool.h"
#include "speech/asr/transcribe-lite/NemotronTranscribeLiteModels.h"
#include "speech/asr/transcribe-lite/NemotronTranscribeLiteResult.h"
#include "speech/audio/AudioMelSpectrogram.h"
#include "speech/diarization/nemotron3/Nemotron3Diarizer.h"

namespace sonwick {

class NemotronTranscribeLiteManager {
 public:
  // The set's window must hold 400 values and its filterbank 32,896 (every loaded set does);
  // std::invalid_argument otherwise.
  explicit NemotronTranscribeLiteManager(NemotronTranscribeLiteModels models);

  static std::unique_ptr<NemotronTranscribeLiteManager> load(
      quillory::ml::ComputeUnits computeUnits, const ProgressHandler& progress = {},
      const std::optional<std::filesystem::path>& cacheRoot = std::nullopt, std::stop_token stop = {},
      const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  // One run of each model on zeros.
  void warmup();

  // The file's audio converted to 16 kHz mono; the conversion is not part of the timings.
  NemotronTranscribeLiteResult transcribe(const std::filesystem::path& audioFile);
  // ASRError::invalidAudioData below 320 samples (two mel frames).
  NemotronTranscribeLiteResult transcribe(std::span<const float> audio);

  // Speaker probabilities of a whole recording: frame-major, one row of 8 columns per 10 ms. Runs
  // on the diarizer thread; `stop` is requested when the transcription beside it fails.
  using SpeakerDiarization =
      std::function<Nemotron3Diarizer::Probabilities(std::span<const float> audio, std::stop_token stop)>;
  // The Nemotron-3 diarizer's offline preset, fetched into the default model cache and loaded
  // for each call.
  static SpeakerDiarization nemotron3Diarization(quillory::ml::ComputeUnits computeUnits);

  // `transcribe` with every word labelled with a speaker and `diarizerSeconds` set (the
  // diarizer's load and run). The diarizer always ends before this returns: when the
  // transcription fails it is cancelled and awaited and the transcription's error is thrown;
  // when the diarizer fails its error is thrown after the transcription. std::invalid_argument
  // when the diarizer returns fewer probabilities than its frame count needs.
  NemotronTranscribeLiteResult transcribeWithSpeakers(std::span<const float> audio,
                                                      quillory::ml::ComputeUnits diarizerComputeUnits);
  NemotronTranscribeLiteResult transcribeWithSpeakers(std::span<const float> audio, const SpeakerDiarization& diarize);

  // The encoder states of the whole recording, channel-major (channel c, frame e at
  // c * frames + e), one frame per 8 mel frames.
  // Growing it does not clear it: the windows write every value.
  using StateBuffer = std::vector<float, UninitializedAllocator<float>>;
  struct EncoderStates {
    StateBuffer values;
    std::int64_t frames = 0;
  };
  EncoderStates runEncoder(std::span<const float> audio);
  // Two token ids per encoder frame.
  std::vector<std::int32_t> runCtcHead(const EncoderStates& states);

  // One model run: the core [start, end) whose outputs are kept, and the frames fed to the model,
  // [contextStart, contextEnd).
  struct Window {
    std::int64_t start = 0, end = 0, contextStart = 0, contextEnd = 0;
    bool operator==(const Window&) const = default;
  };
  // Cores of `core` frames from frame 0 over `total` frames, each with up to `context` frames on
  // either side; none for no frames.
  static std::vector<Window> planWindows(std::int64_t total, std::int64_t core, std::int64_t context);

  // Greedy CTC decoding: repeats collapse (a blank or any other id between two equal ids keeps
  // the second); blanks, ids outside the vocabulary and pieces beginning with "<" are dropped; a
  // piece beginning with "▁" starts a word at its 40 ms frame, any other piece extends the last
  // word (or starts the first). Words left empty are dropped.
  static std::vector<NemotronTranscribeLiteWord> wordsFromTokenIds(std::span<const std::int32_t> ids,
                                                                    const std::vector<std::string>& vocabulary);

 private:
  // runEncoder and runCtcHead without taking the lock.
  EncoderStates encode(std::span<const float> audio);
  std::vector<std::int32_t> decode(const EncoderStates& states);

  NemotronTranscribeLiteModels models_;
  AudioMelSpectrogram mel_;
  std::mutex mutex_;
  quillory::WorkerPool diarizerPool_{"lite-diarizer"};  // last: ends first
};

}  // namespace sonwick
