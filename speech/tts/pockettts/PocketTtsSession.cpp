/*
 * Turns queued texts into audio frames, one chunk at a time. The pump calls speak() for a text,
 * which splits it and hands each chunk to one of two backends: models that take and return their
 * cache arrays, or a state engine that holds the cache itself. Either way a chunk starts again
 * from the voice, is conditioned on its tokens and then enters runSteps(), whose frames go back to
 * the pump's stream. The random stream is not restarted between chunks or texts, so the same seed
 * gives the same noise only for the same sequence of work.
 */
#include "speech/tts/pockettts/PocketTtsSession.h"

#include <algorithm>
#include <cmath>

#include "platform/errors/DomainError.h"
#include "platform/text/Unicode.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/pockettts/PocketTtsFlowDecode.h"
#include "speech/tts/pockettts/PocketTtsFlowLM.h"
#include "speech/tts/pockettts/PocketTtsStepLoop.h"
#include "speech/tts/pockettts/PocketTtsTextChunker.h"

namespace sonwick {

namespace ml = quillory::ml;
namespace synth = PocketTtsSynthesizer;

namespace {

constexpr int capacity = PocketTtsConstants::kvCacheMaxLen;

// Built on first use, so it does not depend on the order in which static objects of different
// files are initialised.
const AppLogger& sessionLogger() {
  static const AppLogger instance("PocketTtsSession");
  return instance;
}

// Lays the rows end to end, first row first, as the prefill calls expect them. The width in the
// reservation is just a size hint: a row is copied at its own length.
std::vector<float> joinedRows(const std::vector<std::vector<float>>& rows) {
  std::vector<float> values;
  values.reserve(rows.size() * PocketTtsConstants::embeddingDim);
  for (const auto& row : rows) values.insert(values.end(), row.begin(), row.end());
  return values;
}

// A position as the step loop and the log lines use it: truncated; one that is no number is
// refused rather than silently turned into some integer.
std::int64_t wholePosition(float position) {
  // Converting NaN or an infinity to an integer is undefined in C++, so this test must come before
  // the cast. A position of 125.9 becomes 125.
  if (!std::isfinite(position)) throw PocketTTSError::processingFailed("PocketTTS state position is not finite");
  return static_cast<std::int64_t>(position);
}

}  // namespace

// The initialisers read settings_ and not the moved-from parameter, so settings_ must stay
// declared before bosEmb_ and rng_. The pump starts last: its callback uses this object, and a
// refused temperature has to throw before any text can be spoken.
PocketTtsSession::PocketTtsSession(Settings settings, std::variant<IOBackend, StateBackend> backend)
    : settings_(std::move(settings)),
      backend_(std::move(backend)),
      bosEmb_(synth::makeVectorInput(settings_.constants->bosEmbedding)),
      rng_(settings_.seed) {
  checkTemperature(settings_.temperature);
  pump_.start({}, [this](const std::string& text, int utterance, std::stop_token stop) {
    speak(text, utterance, stop);
  });
}

// The pump's callback holds a bare pointer to this session, so work is cancelled before the
// members are destroyed.
PocketTtsSession::~PocketTtsSession() { cancel(); }

std::shared_ptr<PocketTtsSession::FrameStream> PocketTtsSession::frames() { return pump_.frames(); }

void PocketTtsSession::enqueue(std::string text) { pump_.enqueue(std::move(text)); }

void PocketTtsSession::finish() { pump_.finish(); }

void PocketTtsSession::cancel() { pump_.cancel(); }

void PocketTtsSession::speak(const std::string& text, int utterance, std::stop_token stop) {
  // The preferred size is capped by the caller's maximum, so a small maximum lowers both. The
  // voice's position goes in beside the capacity, as voice and text share one cache.
  const synth::ChunkLimits limits{settings_.constants->tokenizer, settings_.maxTokensPerChunk,
                                  std::min(settings_.maxTokensPerChunk, PocketTtsConstants::preferredTokensPerChunk),
                                  settings_.voiceCachePosition, settings_.language,
                                  capacity};
  const auto chunks = synth::chunkText(text, limits);
  sessionLogger().info("Session enqueued '" + text + "', " + std::to_string(chunks.size()) + " chunk(s)");
  const int count = static_cast<int>(chunks.size());
  // Cancellation is asked before every chunk, so the remaining chunks are dropped. Two chunks
  // carry the positions 0 of 2 and 1 of 2; a text without chunks produces no frame.
  for (int i = 0; i < count && !pump_.cancelled(stop); ++i) {
    generateChunk(chunks[static_cast<std::size_t>(i)].text, chunks[static_cast<std::size_t>(i)].isMidSentence,
                  {i, count, utterance}, stop);
  }
}

void PocketTtsSession::generateChunk(const std::string& text, bool isMidSentence, const ChunkPosition& at,
                                     std::stop_token stop) {
  if (std::holds_alternative<StateBackend>(backend_)) {
    generateChunkWithState(text, isMidSentence, at, stop);
    return;
  }
  const IOBackend& io = std::get<IOBackend>(backend_);
  // The prefill model and its keys are not in this list because the code below can do without
  // them.
  if (!io.condModel || !io.stepModel || !io.flowModel || !io.condLayerKeys || !io.flowlmLayerKeys ||
      !io.voiceKVSnapshot) {
    throw PocketTTSError::processingFailed("PocketTTS session misconfigured: IO models missing");
  }
  // The model text is logged as soon as it is known, before the tokens.
  auto prepared = synth::prepareText(text, isMidSentence, settings_.language);
  sessionLogger().info("Session chunk " + std::to_string(at.chunkIndex) + ": '" + prepared.text + "'");
  std::vector<int> ids;
  if (!prepared.text.empty()) ids = settings_.constants->tokenizer.encode(prepared.text);
  const auto rows = synth::embedTokens(ids, *settings_.constants);

  // The voice alone: a model never writes the arrays it is given, so the copy shares them until
  // the first prediction replaces them.
  PocketTtsKVCacheState state = *io.voiceKVSnapshot;
  // With prefill keys and the flag set, the token rows go through in one call, by the conditioning
  // model if there is no separate prefill model. Otherwise they go one by one, in order, since
  // each step builds on the state the one before it left. Without tokens the state stays at the
  // voice.
  if (io.condPrefillLayerKeys && io.useCondPrefill) {
    if (!rows.empty()) {
      ml::Model& model = io.condPrefillModel ? *io.condPrefillModel : *io.condModel;
      PocketTtsFlowLM::runCondPrefill(joinedRows(rows), static_cast<std::int64_t>(rows.size()), state, model,
                                      *io.condPrefillLayerKeys);
    }
  } else {
    for (const auto& row : rows) {
      PocketTtsFlowLM::runCondStep(makeFrameArray(row, 0, row.size()), state, *io.condModel, *io.condLayerKeys);
    }
  }

  // The first step has no earlier latent. A flow model whose keys include vCacheKeys gets the BOS
  // embedding in its place, any other the input from makeBosLatentInput().
  ml::MultiArray sequence = io.flowlmLayerKeys->vCacheKeys
                                ? synth::makeLatentInput(settings_.constants->bosEmbedding)
                                : synth::makeBosLatentInput();
  // Shared by the two callbacks below: the first fills it and the second dereferences it, so a
  // step must run before its latent is asked for.
  std::optional<PocketTtsFlowLM::StepOutput> output;
  runSteps(
      state.currentPosition(), text, prepared.framesAfterEos, at, "Session chunk " + std::to_string(at.chunkIndex),
      [&] {
        output = PocketTtsFlowLM::runFlowLMStep(sequence, bosEmb_, state, *io.stepModel, *io.flowlmLayerKeys);
        return output->eosLogit;
      },
      [&] {
        // The decoder draws from a copy, which is stored back once it has returned. If it throws,
        // the session's stream stays where it was.
        PocketTtsSeededRng advanced = rng_;
        auto latent = synth::flowDecode(output->transformerOut, *io.flowModel, advanced, settings_.temperature);
        rng_ = advanced;
        // The latent has two uses: it is returned for the audio and becomes the input of the next
        // step.
        sequence = synth::makeLatentInput(latent);
        return latent;
      },
      stop);
}

// Built by the first chunk that needs it and then kept, so a session without models fails here and
// not in its constructor.
PocketTtsStateEngine& PocketTtsSession::stateEngine() {
  if (stateEngine_) return *stateEngine_;
  const auto& backend = std::get<StateBackend>(backend_);
  if (!backend.models) throw PocketTTSError::processingFailed("PocketTTS state session missing multifunction models");
  stateEngine_.emplace(*backend.models, transformerLayers(settings_.language));
  return *stateEngine_;
}

// The voice as the engine's starting state, worked out once. It comes from a stored cache, from a
// freshly reset engine when there is no prompt, or from a prefill of the prompt. The last two
// overwrite the engine's state, so the caller must restore() afterwards.
const PocketTtsStateEngine::Fp16Snapshot& PocketTtsSession::stateVoiceSnapshot(PocketTtsStateEngine& engine) {
  if (stateVoiceSnapshot_) return *stateVoiceSnapshot_;
  const auto& backend = std::get<StateBackend>(backend_);
  if (!backend.voice) throw PocketTTSError::processingFailed("PocketTTS state session missing voice data");
  const PocketTtsVoiceData& voice = *backend.voice;
  PocketTtsStateEngine::Fp16Snapshot snapshot;
  if (voice.cacheSnapshot) {
    snapshot = PocketTtsStateEngine::fromVoiceCache(voice.cacheSnapshot->layers, voice.cacheSnapshot->cacheSeqLen,
                                                    transformerLayers(settings_.language));
  } else if (voice.promptLength <= 0) {
    engine.reset();
    snapshot = engine.snapshot();
  } else {
    const auto& bos = settings_.constants->bosBeforeVoice;
    if (!bos) {
      throw PocketTTSError::processingFailed(
          "PocketTTS cloned-voice prefill requires bos_before_voice constant. Re-download the language pack "
          "(Sonwick #592 fix).");
    }
    constexpr std::size_t width = PocketTtsConstants::embeddingDim;
    const auto prompt = static_cast<std::size_t>(voice.promptLength);
    // Rows that would not line up are refused rather than read past or misplaced.
    if (bos->size() != width) {
      throw PocketTTSError::processingFailed("bos_before_voice has " + std::to_string(bos->size()) +
                                             " floats, expected " + std::to_string(width));
    }
    if (voice.audioPrompt.size() < prompt * width) {
      throw PocketTTSError::processingFailed("PocketTTS voice prompt holds " +
                                             std::to_string(voice.audioPrompt.size()) + " floats, expected " +
                                             std::to_string(prompt * width));
    }
    // The BOS row goes first, hence one row more than the prompt: 125 prompt rows make a prefill
    // of 126. Floats beyond promptLength rows are left out.
    std::vector<float> rows(*bos);
    rows.insert(rows.end(), voice.audioPrompt.begin(),
                voice.audioPrompt.begin() + static_cast<std::ptrdiff_t>(prompt * width));
    engine.reset();
    engine.prefill(rows, voice.promptLength + 1);
    snapshot = engine.snapshot();
  }
  // This conversion throws on a position that is not finite, and it runs before the snapshot is
  // stored, so such a snapshot is not kept for later chunks.
  sessionLogger().info("Session state voice snapshot ready at position " +
                std::to_string(wholePosition(snapshot.position)));
  stateVoiceSnapshot_ = std::move(snapshot);
  return *stateVoiceSnapshot_;
}

void PocketTtsSession::generateChunkWithState(const std::string& text, bool isMidSentence, const ChunkPosition& at,
                                              std::stop_token stop) {
  PocketTtsStateEngine& engine = stateEngine();
  const auto& snapshot = stateVoiceSnapshot(engine);
  auto prepared = synth::prepareText(text, isMidSentence, settings_.language);
  sessionLogger().info("Session chunk " + std::to_string(at.chunkIndex) + " (state): '" + prepared.text + "'");
  std::vector<int> ids;
  if (!prepared.text.empty()) ids = settings_.constants->tokenizer.encode(prepared.text);
  const auto rows = synth::embedTokens(ids, *settings_.constants);
  // Puts the engine back to the voice, which removes the text and frames of the chunk before. The
  // prefill then appends this chunk's tokens, and the position read after it is where generation
  // begins.
  engine.restore(snapshot);
  engine.prefill(joinedRows(rows), static_cast<std::int64_t>(rows.size()));
  const std::int64_t position = wholePosition(engine.position());
  sessionLogger().info("State KV prefilled to position " + std::to_string(position));

  std::vector<float> sequence = settings_.constants->bosEmbedding;
  std::vector<float> latent;
  runSteps(
      position, text, prepared.framesAfterEos, at, "Session chunk " + std::to_string(at.chunkIndex) + " (state)",
      [&] {
        // The engine returns the EOS logit and the latent from one call, so the noise is drawn at
        // every step, even if the latent is then not used. The other backend draws only when the
        // latent is asked for.
        const auto noise = rng_.latentNoise(PocketTtsConstants::latentDim, settings_.temperature);
        auto step = engine.generate(sequence, noise);
        latent = std::move(step.latent);
        return step.eosLogit;
      },
      [&] {
        sequence = latent;
        return latent;
      },
      stop);
}

// Joins either backend to the common step loop. The callbacks refer to this call's arguments and
// must not outlive it. Each frame is pushed with its step number and its chunk and utterance, so a
// listener can place it.
void PocketTtsSession::runSteps(std::int64_t conditionedTo, const std::string& chunkText, int framesAfterEos,
                                const ChunkPosition& at, const std::string& label, const std::function<float()>& step,
                                const std::function<std::vector<float>()>& latent, std::stop_token stop) {
  const PocketTtsStepLoop::Steps steps{
      step, latent,
      [&](std::vector<float> samples, int s) {
        pump_.push({std::move(samples), s, at.chunkIndex, at.chunkCount, at.utteranceIndex});
      },
      [&] { return pump_.cancelled(stop); }};
  PocketTtsStepLoop::run({conditionedTo, chunkText, framesAfterEos, label}, steps, settings_.mimiState,
                         *settings_.mimiModel, settings_.mimiKeys, sessionLogger());
}

}  // namespace sonwick
