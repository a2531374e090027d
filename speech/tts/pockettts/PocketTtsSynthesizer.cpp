/*
 * Turns a request and a voice into a stream of frames or a finished clip. The public functions
 * check the temperature, obtain a loaded voice and pass on to streamVoice, which both forms share;
 * collectVoice merely drains that stream and encodes the result. streamVoice takes one of two ways
 * by the store's placement: a session for aneState, otherwise a PocketTtsStreamingGenerator run as
 * a job on the pool. In both, the returned pointer's deleter is what cancels the work, so a caller
 * has to hold it for as long as it wants frames.
 */
#include "speech/tts/pockettts/PocketTtsSynthesizer.h"

#include <chrono>
#include <cstdio>

#include "speech/audio/AudioWAV.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/SeededRandom.h"
#include "speech/tts/pockettts/PocketTtsSessionFactory.h"
#include "speech/tts/pockettts/PocketTtsStreamingGenerator.h"
#include "speech/tts/pockettts/PocketTtsTextChunker.h"
#include "speech/tts/shared/AudioPostProcessor.h"

namespace sonwick::PocketTtsSynthesizer {

namespace {

constexpr int capacity = PocketTtsConstants::kvCacheMaxLen;

const AppLogger& logger() {
  static const AppLogger instance("PocketTtsSynthesizer");
  return instance;
}

std::string twoDecimals(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// A request over a loaded voice, its temperature checked.
std::shared_ptr<FrameStream> streamVoice(PocketTtsModelStore& store, quillory::WorkerPool& pool, const Request& request,
                                         std::shared_ptr<const PocketTtsLoadedVoice> loaded) {
  // Refers into the object behind loaded. Moving loaded into the generator later only hands over
  // ownership, so the reference stays good.
  const PocketTtsVoiceData& voice = loaded->data();
  logger().info("PocketTTS streaming synthesis with custom voice: '" + request.text + "'");
  // The voice already fills part of the cache, so its length has to be known before the tokens
  // left for a chunk's text can be worked out.
  const std::int64_t position = voiceCachePosition(voice);
  const int budget = chunkTokenBudget(request.maxTokensPerChunk, position, capacity);
  const float temperature = request.temperature.value_or(defaultTemperature(request.language));

  if (store.placement() == PocketTtsModelPlacement::aneState) {
    std::shared_ptr<PocketTtsSession> session = PocketTtsSessionFactory::makeStateSession(
        store, voice, temperature, request.seed, budget, request.language);
    // The session gets this one text and is then told that no more will come, so its frames can
    // end.
    session->enqueue(request.text);
    session->finish();
    auto frames = session->frames();
    // The stream keeps its session alive; letting go of both cancels it.
    return std::shared_ptr<FrameStream>(frames.get(), [session, frames](FrameStream*) mutable {
      // The deleter owns both pointers; they are let go only when the last copy of the returned
      // pointer is gone, the stream first and then the session.
      frames.reset();
      session.reset();
    });
  }

  auto generator = std::make_shared<PocketTtsStreamingGenerator>();
  generator->constants = store.constants();
  generator->voice = std::move(loaded);
  // The preferred chunk size is capped by the budget, so a voice that leaves little room lowers
  // both limits.
  generator->chunks = chunkText(request.text, {generator->constants->tokenizer, budget,
                                               std::min(budget, PocketTtsConstants::preferredTokensPerChunk),
                                               position, request.language, capacity});
  generator->condModel = store.condStep();
  generator->stepModel = store.flowlmStep();
  generator->flowModel = store.flowDecoder();
  generator->mimiModel = store.mimiDecoder();
  generator->condLayerKeys = store.condLayerKeys();
  generator->useCondPrefill = store.hasCondPrefill();
  generator->condPrefillModel = generator->condModel;
  // Without a prefill model the layer keys stay empty, and the generator then passes a null
  // pointer for them.
  if (generator->useCondPrefill) {
    generator->condPrefillModel = store.condPrefill();
    generator->condPrefillLayerKeys = store.condPrefillLayerKeys();
  }
  generator->flowlmLayerKeys = store.flowlmLayerKeys();
  generator->mimiKeys = store.mimiDecoderKeys();
  // Needs mimiKeys from the line above: its state shapes tell which tensors to load. Each request
  // loads its own starting state, so decoding does not carry over between requests.
  generator->mimiState.tensors = PocketTtsMimiState::loadInitial(store.repoDir(), generator->mimiKeys.stateShapes);
  // The same seed starts the same noise stream; without one, each request draws a new seed.
  generator->rng = PocketTtsSeededRng(request.seed ? *request.seed : systemRandomSeed());
  generator->temperature = temperature;
  generator->language = request.language;

  auto frames = std::make_shared<FrameStream>();
  // The job holds its own references to the generator and the stream, so both outlive a consumer
  // that leaves early.
  const auto stop = pool.submit([generator, frames](std::stop_token token) { generator->run(*frames, token); });
  // The consumer letting go of its stream stops the producer.
  return std::shared_ptr<FrameStream>(frames.get(), [frames, stop](FrameStream*) mutable {
    // Terminating marks the stream and request_stop sets the token; the generator's cancelled
    // check looks at both, between steps.
    frames->terminate();
    stop.request_stop();
  });
}

// Every frame of a request over a loaded voice, its temperature checked.
SynthesisResult collectVoice(PocketTtsModelStore& store, quillory::WorkerPool& pool, const Request& request,
                             std::shared_ptr<const PocketTtsLoadedVoice> loaded, bool deEss) {
  logger().info("PocketTTS synthesizing with custom voice: '" + request.text + "'");
  // The clock starts before the stream is set up, so the logged time includes chunking and loading
  // the Mimi state as well as generation.
  const auto started = std::chrono::steady_clock::now();
  Request resolved = request;
  resolved.temperature = request.temperature.value_or(defaultTemperature(request.language));
  auto stream = streamVoice(store, pool, resolved, std::move(loaded));
  SynthesisResult result;
  // Frames are appended in the order they arrive until the stream has no more.
  while (auto frame = stream->next()) {
    result.samples.insert(result.samples.end(), frame->samples.begin(), frame->samples.end());
    ++result.frameCount;
  }
  logger().info("Generated " + std::to_string(result.frameCount) + " frames in " +
                twoDecimals(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()) + "s");
  // Changes the samples in place before the WAV bytes are made, so both outputs carry the
  // de-essing.
  if (deEss) {
    AudioPostProcessor::applyTtsPostProcessing(result.samples, PocketTtsConstants::audioSampleRate, -3.0f, false);
  }
  result.audio = AudioWAV::data(result.samples, PocketTtsConstants::audioSampleRate, true);
  logger().info("Audio duration: " +
                twoDecimals(static_cast<double>(result.samples.size()) / PocketTtsConstants::audioSampleRate) + "s");
  return result;
}

}  // namespace

std::shared_ptr<FrameStream> synthesizeStreaming(PocketTtsModelStore& store, quillory::WorkerPool& pool,
                                                 const Request& request, const std::string& voice) {
  // Checked before the store is asked for the voice, so a bad temperature is reported even when
  // the voice name is bad too.
  checkTemperature(request.temperature);
  Request resolved = request;
  resolved.temperature = request.temperature.value_or(defaultTemperature(request.language));
  return streamVoice(store, pool, resolved, store.loadedVoice(voice));
}

std::shared_ptr<FrameStream> synthesizeStreaming(PocketTtsModelStore& store, quillory::WorkerPool& pool,
                                                 const Request& request, const PocketTtsVoiceData& voice) {
  checkTemperature(request.temperature);
  // Wraps the caller's data in a new PocketTtsLoadedVoice for this call, where the overload by
  // name takes the store's.
  return streamVoice(store, pool, request, std::make_shared<const PocketTtsLoadedVoice>(voice));
}

SynthesisResult synthesize(PocketTtsModelStore& store, quillory::WorkerPool& pool, const Request& request,
                           const std::string& voice, bool deEss) {
  // The check belongs here because neither collectVoice nor streamVoice repeats it.
  checkTemperature(request.temperature);
  return collectVoice(store, pool, request, store.loadedVoice(voice), deEss);
}

SynthesisResult synthesize(PocketTtsModelStore& store, quillory::WorkerPool& pool, const Request& request,
                           const PocketTtsVoiceData& voice, bool deEss) {
  checkTemperature(request.temperature);
  return collectVoice(store, pool, request, std::make_shared<const PocketTtsLoadedVoice>(voice), deEss);
}

}  // namespace sonwick::PocketTtsSynthesizer
