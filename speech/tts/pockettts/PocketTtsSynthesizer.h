#pragma once
// Text and a voice to 24 kHz mono speech over a loaded model store: as a stream of 80 ms frames
// that the caller reads while generation runs, or as one finished clip with its WAV bytes.
//
// The store is the caller's, handed in explicitly; the producer job runs on the caller's pool.
// Problems found before generation are thrown by the call, a temperature below 0 or not finite
// first (checkTemperature); problems during it end the stream with their error. A consumer that lets go of its stream stops the producer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/concurrency/WorkerPool.h"
#include "speech/tts/pockettts/PocketTtsModelStore.h"
#include "speech/tts/pockettts/PocketTtsSession.h"

namespace sonwick::PocketTtsSynthesizer {

using AudioFrame = PocketTtsSession::AudioFrame;
using FrameStream = PocketTtsSession::FrameStream;

struct SynthesisResult {
  std::vector<std::uint8_t> audio;  // RIFF/WAVE, mono 16-bit at 24 kHz, peak-normalised
  std::vector<float> samples;       // the frames in order, de-essed when asked, not normalised
  int frameCount = 0;
  std::optional<int> eosStep;  // never set by batch synthesis
};

struct Request {
  std::string text;
  std::optional<float> temperature;  // absent: the language's default
  std::optional<std::uint64_t> seed;  // absent: 8 bytes of the system's random source
  int maxTokensPerChunk = PocketTtsConstants::maxTokensPerChunk;
  PocketTtsLanguage language = PocketTtsLanguage::english;
};

std::shared_ptr<FrameStream> synthesizeStreaming(PocketTtsModelStore& store, quillory::WorkerPool& pool,
                                                 const Request& request, const PocketTtsVoiceData& voice);
// A shipped voice of the pack by name.
std::shared_ptr<FrameStream> synthesizeStreaming(PocketTtsModelStore& store, quillory::WorkerPool& pool,
                                                 const Request& request, const std::string& voice);

// Every frame of the stream, optionally de-essed (-3 dB above about 6 kHz, rumble below 80 Hz
// removed), and its WAV bytes.
SynthesisResult synthesize(PocketTtsModelStore& store, quillory::WorkerPool& pool, const Request& request,
                           const PocketTtsVoiceData& voice, bool deEss);
SynthesisResult synthesize(PocketTtsModelStore& store, quillory::WorkerPool& pool, const Request& request,
                           const std::string& voice, bool deEss);

}  // namespace sonwick::PocketTtsSynthesizer
