/*
 * Turns a recording into timed words and can label them with speakers. The path is encode, which
 * makes normalised mel features and stitches the encoder's windows into one state array, then
 * decode, which runs the CTC head over that array, then wordsFromTokenIds. Both model loops follow
 * planWindows: they feed a core with its context and keep the core's output. Methods that run the
 * models directly take mutex_, while encode and decode expect it to be held.
 * transcribeWithSpeakers must not take it, because the transcribe it calls does and the mutex is
 * not recursive.
 */
#include "speech/asr/transcribe-lite/NemotronTranscribeLiteManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>

#include "platform/errors/DomainError.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/transcribe-lite/NemotronTranscribeLiteConfig.h"
#include "speech/asr/transcribe-lite/TranscribeLiteSpeakers.h"
#include "speech/audio/AudioConverter.h"

namespace sonwick {

namespace ml = quillory::ml;
using namespace NemotronTranscribeLiteConfig;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

AudioMelSpectrogram::Config melConfig(const NemotronTranscribeLiteModels& models) {
  AudioMelSpectrogram::Config config;
  config.sampleRate = static_cast<int>(sampleRate);
  config.nMels = static_cast<int>(nMels);
  config.nFFT = static_cast<int>(nFFT);
  config.hopLength = static_cast<int>(hopLength);
  config.winLength = static_cast<int>(winLength);
  config.preemph = 0.97f;
  config.padTo = 1;
  config.logFloor = 5.9604645e-08f;  // 2^-24
  config.logFloorMode = AudioMelSpectrogram::LogFloorMode::additive;
  config.windowPeriodic = false;
  config.window = models.melWindow;
  config.filterbank = models.melFilterbank;
  return config;
}

ml::MultiArray lengthInput(std::int64_t value) {
  const auto length = static_cast<std::int32_t>(value);
  return ml::MultiArray::fromInts({1}, std::span(&length, 1));
}

// Rounds up for a non-negative `a` and a positive `b`: 4000 / 8 gives 500 and 4001 / 8 gives 501.
std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

// Per mel bin over the first `frames` frames of a frame-major array: (x - mean) / (sd + 1e-5),
// the sample standard deviation, both in double precision; in place.
void normalizeMelFeatures(float* features, std::int64_t frames) {
  std::vector<double> mean(nMels, 0.0), spread(nMels, 0.0);
  for (std::int64_t f = 0; f < frames; ++f) {
    const float* row = features + f * nMels;
    for (std::int64_t b = 0; b < nMels; ++b) mean[b] += row[b];
  }
  for (auto& m : mean) m /= double(frames);
  for (std::int64_t f = 0; f < frames; ++f) {
    const float* row = features + f * nMels;
    for (std::int64_t b = 0; b < nMels; ++b) {
      const double d = row[b] - mean[b];
      spread[b] += d * d;
    }
  }
  // The divisor frames - 1 needs at least two frames, which the minimum length checked in encode
  // ensures. The added constant keeps the later division finite for a bin that never changes.
  for (auto& s : spread) s = std::sqrt(s / double(frames - 1)) + 0.00001;
  for (std::int64_t f = 0; f < frames; ++f) {
    float* row = features + f * nMels;
    for (std::int64_t b = 0; b < nMels; ++b) row[b] = static_cast<float>((row[b] - mean[b]) / spread[b]);
  }
}

}  // namespace

// melConfig reads models_, which works because models_ is declared before mel_ and so is
// initialised first. Swapping the two members would break this.
NemotronTranscribeLiteManager::NemotronTranscribeLiteManager(NemotronTranscribeLiteModels models)
    : models_(std::move(models)), mel_(melConfig(models_)) {}

std::unique_ptr<NemotronTranscribeLiteManager> NemotronTranscribeLiteManager::load(
    ml::ComputeUnits computeUnits, const ProgressHandler& progress, const std::optional<std::filesystem::path>& cacheRoot,
    std::stop_token stop, const ml::ModelLoader& loader) {
  return std::make_unique<NemotronTranscribeLiteManager>(
      NemotronTranscribeLiteModels::downloadAndLoad(computeUnits, progress, cacheRoot, stop, loader));
}

// The inputs have the same full window shapes that encode and decode feed, so later runs meet
// shapes the models have already seen.
void NemotronTranscribeLiteManager::warmup() {
  std::lock_guard lock(mutex_);
  const ml::MultiArray mel({1, nMels, windowMelFrames}, ml::ElementType::float32);
  models_.encoder->predict(ml::DictionaryFeatureProvider({{"mel", mel}, {"enc_len", lengthInput(windowEncoderFrames)}}));
  const ml::MultiArray states({1, encoderChannels, windowEncoderFrames}, ml::ElementType::float32);
  models_.ctcHead->predict(
      ml::DictionaryFeatureProvider({{"states", states}, {"enc_len", lengthInput(windowEncoderFrames)}}));
}

// Resampling is done before the other overload takes the lock, so a long conversion does not hold
// up other callers.
NemotronTranscribeLiteResult NemotronTranscribeLiteManager::transcribe(const std::filesystem::path& audioFile) {
  return transcribe(AudioConverter().resampleAudioFile(audioFile));
}

NemotronTranscribeLiteResult NemotronTranscribeLiteManager::transcribe(std::span<const float> audio) {
  // The lock is taken before the clock starts, so time spent waiting for another transcription is
  // not in the timings.
  std::lock_guard lock(mutex_);
  const auto t0 = Clock::now();
  const auto states = encode(audio);
  NemotronTranscribeLiteResult result;
  result.timings.encoderSeconds = secondsSince(t0);
  const auto t1 = Clock::now();
  const auto ids = decode(states);
  result.words = wordsFromTokenIds(ids, models_.vocabulary);
  result.timings.ctcSeconds = secondsSince(t1);
  // Taken from the sample count, so it includes a tail too short for a mel frame: 48000 samples
  // are 3 s.
  result.durationSeconds = double(audio.size()) / double(sampleRate);
  result.timings.totalSeconds = secondsSince(t0);
  return result;
}

NemotronTranscribeLiteManager::SpeakerDiarization NemotronTranscribeLiteManager::nemotron3Diarization(
    quillory::ml::ComputeUnits computeUnits) {
  return [computeUnits](std::span<const float> audio, std::stop_token stop) {
    const auto& config = Nemotron3Config::offline();
    auto models = Nemotron3Models::loadFromHuggingFace(config, std::nullopt, computeUnits);
    // Cancellation is checked between loading and running. processComplete does not receive the
    // token, so once it has begun, a failed transcription waits for it to finish.
    if (stop.stop_requested()) throw quillory::CancelledError();
    Nemotron3Diarizer diarizer(config, std::move(models));
    return diarizer.processComplete(audio);
  };
}

NemotronTranscribeLiteResult NemotronTranscribeLiteManager::transcribeWithSpeakers(
    std::span<const float> audio, quillory::ml::ComputeUnits diarizerComputeUnits) {
  return transcribeWithSpeakers(audio, nemotron3Diarization(diarizerComputeUnits));
}

NemotronTranscribeLiteResult NemotronTranscribeLiteManager::transcribeWithSpeakers(std::span<const float> audio,
                                                                                  const SpeakerDiarization& diarize) {
  const auto t0 = Clock::now();
  struct Diarized {
    Nemotron3Diarizer::Probabilities speakers;
    double seconds = 0;
  };
  // The job shares `audio` and `diarize` with this call, which always waits for it to end. A job
  // the pool drops unstarted breaks the promise, which the wait reports.
  auto promise = std::make_shared<std::promise<Diarized>>();
  auto diarized = promise->get_future();
  const auto stop = diarizerPool_.submit([promise, audio, &diarize](std::stop_token token) {
    try {
      const auto d0 = Clock::now();
      // A job that starts after the stop request ends here without calling the diarizer.
      if (token.stop_requested()) throw quillory::CancelledError();
      auto speakers = diarize(audio, token);
      promise->set_value({std::move(speakers), secondsSince(d0)});
    } catch (...) {
      // The error travels through the promise and is rethrown on the calling thread by get().
      promise->set_exception(std::current_exception());
    }
  });
  NemotronTranscribeLiteResult result;
  try {
    result = transcribe(audio);
  } catch (...) {
    // Stop comes first to shorten the wait, and the wait must end before the throw, as the job
    // still uses the caller's audio and diarize. wait() is used and not get(), so a diarizer error
    // cannot replace the transcription's.
    stop.request_stop();
    diarized.wait();
    throw;
  }
  const auto [speakers, diarizerSeconds] = diarized.get();
  // Must give the same count as encode: whole mel frames, then groups of 8 rounded up. 16000
  // samples make 100 mel frames and 13 encoder frames.
  const std::int64_t encoderFrames = (static_cast<std::int64_t>(audio.size()) / hopLength + stack - 1) / stack;
  const auto labels = TranscribeLiteSpeakers::assignSpeakers(result.words, speakers.probabilities, speakers.frameCount,
                                                             encoderFrames, speakerColumns);
  result.words = TranscribeLiteSpeakers::attachSpeakers(result.words, labels);
  result.timings.diarizerSeconds = diarizerSeconds;
  // Replaces the total set by transcribe with the elapsed time of the whole call. As the two jobs
  // overlap, it can be less than the sum of their times.
  result.timings.totalSeconds = secondsSince(t0);
  return result;
}

std::vector<NemotronTranscribeLiteManager::Window> NemotronTranscribeLiteManager::planWindows(std::int64_t total,
                                                                                              std::int64_t core,
                                                                                              std::int64_t context) {
  std::vector<Window> windows;
  // Cores touch without gap or overlap, so stitching writes each frame once; `core` must be
  // positive or the loop never ends. For 9000 frames with core 4000 and context 400, the cores [0,
  // 4000), [4000, 8000) and [8000, 9000) are fed as [0, 4400), [3600, 8400) and [7600, 9000).
  for (std::int64_t start = 0; start < total; start += core) {
    const std::int64_t end = std::min(total, start + core);
    windows.push_back({start, end, std::max<std::int64_t>(0, start - context), std::min(total, end + context)});
  }
  return windows;
}

NemotronTranscribeLiteManager::EncoderStates NemotronTranscribeLiteManager::runEncoder(std::span<const float> audio) {
  std::lock_guard lock(mutex_);
  return encode(audio);
}

std::vector<std::int32_t> NemotronTranscribeLiteManager::runCtcHead(const EncoderStates& states) {
  std::lock_guard lock(mutex_);
  return decode(states);
}

NemotronTranscribeLiteManager::EncoderStates NemotronTranscribeLiteManager::encode(std::span<const float> audio) {
  const auto n = static_cast<std::int64_t>(audio.size());
  if (n < minimumSamples) throw ASRError::invalidAudioData();
  const std::int64_t melFrames = n / hopLength;

  // Frame-major (frame f, bin b at f * 128 + b), normalised in place; the windows copy from it.
  AudioMelSpectrogram::FlatResult features;
  // Centred framing gives one frame more than n / hopLength, so 16000 samples make 101. The last
  // one is neither normalised nor fed.
  mel_.computeFlatTransposedInto(features, audio, 0, AudioMelSpectrogram::PaddingMode::center,
                                 static_cast<int>(melFrames + 1));
  // Done over the whole recording before it is cut up, so a frame has the same values in both
  // windows that share it.
  normalizeMelFeatures(features.mel.data(), melFrames);

  const std::int64_t encoderFrames = ceilDiv(melFrames, stack);
  // Every value is written by exactly one window's core.
  EncoderStates states{StateBuffer(static_cast<std::size_t>(encoderChannels * encoderFrames)), encoderFrames};
  // This one array is reused for every window. Its row stride is read from the array instead of
  // being assumed to equal the window length.
  const ml::MultiArray input({1, nMels, windowMelFrames}, ml::ElementType::float32);
  const std::int64_t binStride = input.strides()[1];
  float* in = input.dataAs<float>();
  for (const auto& window : planWindows(melFrames, coreMelFrames, contextMelFrames)) {
    // Each row holds the fed frames and zeros after them (clearing only what is not written).
    const std::int64_t fed = window.contextEnd - window.contextStart;
    for (std::int64_t f = 0; f < fed; ++f) {
      const float* row = features.mel.data() + (window.contextStart + f) * nMels;
      for (std::int64_t b = 0; b < nMels; ++b) in[b * binStride + f] = row[b];
    }
    // Without this a short window would still carry the previous one's frames. In the 9000-frame
    // case the last window feeds 1400 after 4800, so frames 1400 to 4799 are cleared.
    for (std::int64_t b = 0; b < nMels; ++b) std::fill(in + b * binStride + fed, in + b * binStride + windowMelFrames, 0.0f);
    const auto outputs = models_.encoder->predict(
        ml::DictionaryFeatureProvider({{"mel", input}, {"enc_len", lengthInput(ceilDiv(fed, stack))}}));
    const auto output = outputs.featureValue("states");
    if (!output || !output->valid()) throw ASRError::processingFailed("Encoder returned no states");

    // Core and context starts are multiples of 8, so just the end of the last window can need
    // rounding. For the core [8000, 9000) fed from 7600, `first` is 1000, `count` is 125 and
    // `offset` is 50, which skips the left context in the output.
    const std::int64_t first = ceilDiv(window.start, stack);
    const std::int64_t count = ceilDiv(window.end, stack) - first;
    const std::int64_t offset = (window.start - window.contextStart) / stack;
    // A model that returns fewer channels or frames than the window needs would be read past
    // its end.
    if (output->rank() != 3 || output->shape()[1] < encoderChannels || output->shape()[2] < offset + count) {
      throw ASRError::processingFailed("Encoder returned states of an unexpected shape");
    }
    // Half floats are read as they are and widened during the copy; types other than the two
    // floats are converted first. The const reference keeps a converted array alive until the
    // loops end.
    const auto& source = output->elementType() == ml::ElementType::float16 ||
                                 output->elementType() == ml::ElementType::float32
                             ? *output
                             : output->converted(ml::ElementType::float32);
    const std::int64_t s1 = source.strides()[1], s2 = source.strides()[2];
    for (std::int64_t c = 0; c < encoderChannels; ++c) {
      float* into = states.values.data() + c * states.frames + first;
      // Position of channel c at the first kept frame, built from the strides because the output
      // need not be tightly packed.
      const std::int64_t at = offset * s2 + c * s1;
      if (source.elementType() == ml::ElementType::float16) {
        const auto* from = source.dataAs<const std::uint16_t>() + at;
        for (std::int64_t j = 0; j < count; ++j) into[j] = ml::halfToFloat(from[j * s2]);
      } else {
        const auto* from = source.dataAs<const float>() + at;
        for (std::int64_t j = 0; j < count; ++j) into[j] = from[j * s2];
      }
    }
  }
  return states;
}

std::vector<std::int32_t> NemotronTranscribeLiteManager::decode(const EncoderStates& states) {
  const std::int64_t frames = states.frames;
  // Encoder frame e owns slots 2e and 2e + 1.
  std::vector<std::int32_t> ids(static_cast<std::size_t>(2 * frames), blankId);
  const ml::MultiArray input({1, encoderChannels, windowEncoderFrames}, ml::ElementType::float32);
  const std::int64_t channelStride = input.strides()[1];
  float* in = input.dataAs<float>();
  for (const auto& window : planWindows(frames, coreEncoderFrames, contextEncoderFrames)) {
    const std::int64_t fed = window.contextEnd - window.contextStart;
    for (std::int64_t c = 0; c < encoderChannels; ++c) {
      const float* from = states.values.data() + c * frames + window.contextStart;
      // std::copy returns the end of what it wrote, and the fill clears the row from there, so
      // nothing of the previous window remains.
      std::fill(std::copy(from, from + fed, in + c * channelStride), in + c * channelStride + windowEncoderFrames, 0.0f);
    }
    // The windows here are already counted in encoder frames, so `fed` is passed without dividing
    // by 8.
    const auto outputs =
        models_.ctcHead->predict(ml::DictionaryFeatureProvider({{"states", input}, {"enc_len", lengthInput(fed)}}));
    const auto output = outputs.featureValue("token_ids");
    if (!output || !output->valid()) throw ASRError::processingFailed("CTC head returned no token_ids");
    // Both counts are doubled because there are two ids per frame. The second full window skips
    // 100 ids of left context and keeps 1000, which land from slot 1000 on.
    const std::int64_t skip = 2 * (window.start - window.contextStart);
    const std::int64_t kept = 2 * (window.end - window.start);
    // Rank 0 is tested first because back() on an empty shape is undefined.
    if (output->rank() == 0 || output->shape().back() < skip + kept) {
      throw ASRError::processingFailed("CTC head returned fewer token_ids than frames");
    }
    const auto& source =
        output->elementType() == ml::ElementType::int32 ? *output : output->converted(ml::ElementType::int32);
    const std::int64_t m = source.strides().back();
    const auto* from = source.dataAs<const std::int32_t>();
    for (std::int64_t i = 0; i < kept; ++i) ids[2 * window.start + i] = from[(skip + i) * m];
  }
  return ids;
}

std::vector<NemotronTranscribeLiteWord> NemotronTranscribeLiteManager::wordsFromTokenIds(
    std::span<const std::int32_t> ids, const std::vector<std::string>& vocabulary) {
  std::vector<NemotronTranscribeLiteWord> words;
  // No vocabulary id is negative, so the first real id is never taken for a repeat.
  std::int64_t previous = -1;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::int64_t id = ids[i];
    if (id == previous) continue;
    // Set before the filters below, so that a dropped id still separates: 5, 5 gives one piece,
    // but 5, blank, 5 gives two.
    previous = id;
    if (id == blankId || id < 0 || id >= static_cast<std::int64_t>(vocabulary.size())) continue;
    const std::string& piece = vocabulary[static_cast<std::size_t>(id)];
    if (piece.starts_with('<')) continue;
    // The time is that of the first slot in a run of equal ids: slot 25 is 1.0 s. Pieces that
    // extend a word leave its start unchanged.
    const double start = double(i) * ctcFrameSeconds;
    if (piece.starts_with(wordStart)) {
      // Strips repeated markers as well. A piece of nothing but markers opens an empty word, which
      // the pieces after it fill while it keeps the marker's time.
      std::size_t at = 0;
      while (std::string_view(piece).substr(at).starts_with(wordStart)) at += wordStart.size();
      words.push_back({piece.substr(at), start, std::nullopt});
    } else if (!words.empty()) {
      words.back().text += piece;
    } else {
      // Reached when the first usable piece has no marker; it starts a word so its text is not
      // lost.
      words.push_back({piece, start, std::nullopt});
    }
  }
  // Has to wait until the loop is over: an empty word may still be filled, and removing it early
  // would join the next piece to the word before.
  std::erase_if(words, [](const auto& word) { return word.text.empty(); });
  return words;
}

}  // namespace sonwick
