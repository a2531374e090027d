/*
 * Turns queued text into audio frames for one voice. The pump cleans each text and hands it to
 * speak, which splits it into chunks that fit the key/value cache; generateChunk then rewinds the
 * cache to the voice, feeds the chunk's tokens and pushes one frame per step. Engine state and
 * random generator carry over from chunk to chunk, so utterances have to run one after another.
 * Cancellation is polled between chunks and before each step.
 */
#include "speech/tts/pockettts/small/PocketTtsSmallSession.h"

#include <algorithm>
#include <cmath>

#include "platform/errors/DomainError.h"
#include "platform/text/Unicode.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/pockettts/PocketTtsTextChunker.h"

namespace sonwick {

namespace synth = PocketTtsSynthesizer;

namespace {

const AppLogger& sessionLogger() {
  static const AppLogger instance("PocketTtsSmallSession");
  return instance;
}

// The search resumes behind the inserted text, so a replacement is not scanned again. The searched
// text must not be empty, since that matches everywhere and the loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

PocketTtsSmallSession::PocketTtsSmallSession(std::unique_ptr<PocketTtsSmallEngine> engine,
                                             std::shared_ptr<const PocketTtsSmallConstants> constants,
                                             PocketTtsStateEngine::Fp16Snapshot voiceSnapshot, float temperature,
                                             std::uint64_t seed, TextNormalizer textNormalizer)
    : engine_(std::move(engine)),
      constants_(std::move(constants)),
      voiceSnapshot_(std::move(voiceSnapshot)),
      voicePosition_(static_cast<std::int64_t>(voiceSnapshot_.position)),
      temperature_(temperature),
      rng_(seed),
      textNormalizer_(std::move(textNormalizer)) {
  checkTemperature(temperature_);
  // Started last, as the callbacks use the members through this, and a refused temperature must
  // throw before that. A caller's normalizer replaces the default clean-up rather than adding to
  // it.
  pump_.start(
      [this](const std::string& text) { return textNormalizer_ ? textNormalizer_(text) : defaultCleanUp(text); },
      [this](const std::string& text, int utterance, std::stop_token stop) { speak(text, utterance, stop); });
}

PocketTtsSmallSession::~PocketTtsSmallSession() { cancel(); }

std::shared_ptr<PocketTtsSmallSession::FrameStream> PocketTtsSmallSession::frames() { return pump_.frames(); }

void PocketTtsSmallSession::enqueue(std::string text) { pump_.enqueue(std::move(text)); }
void PocketTtsSmallSession::finish() { pump_.finish(); }

void PocketTtsSmallSession::cancel() { pump_.cancel(); }

// No spaces are added: "5–6" becomes "5,6".
std::string PocketTtsSmallSession::defaultCleanUp(const std::string& text) {
  std::string out = text;
  replaceAll(out, "\u2013", ",");
  replaceAll(out, "\u2014", ",");
  replaceAll(out, "\u2019", "'");
  replaceAll(out, "\u2018", "'");
  return out;
}

void PocketTtsSmallSession::speak(const std::string& text, int utterance, std::stop_token stop) {
  const int capacity = constants_->state().kvCacheLen;
  const int budget = synth::chunkTokenBudget(PocketTtsConstants::maxTokensPerChunk, voicePosition_, capacity);
  const auto chunks = synth::chunkText(
      text, {constants_->tokenizer(), budget, std::min(budget, PocketTtsConstants::preferredTokensPerChunk),
                voicePosition_, PocketTtsLanguage::english, capacity});
  sessionLogger().info("Small session enqueued '" + text + "', " + std::to_string(chunks.size()) + " chunk(s)");
  // Reset once per utterance, not per chunk, so the audio decoder runs on across chunk borders.
  engine_->resetMimiState();
  const int count = static_cast<int>(chunks.size());
  for (int i = 0; i < count && !pump_.cancelled(stop); ++i) {
    const auto& chunk = chunks[static_cast<std::size_t>(i)];
    generateChunk(chunk.text, chunk.isMidSentence, i, count, utterance, stop);
  }
}

void PocketTtsSmallSession::generateChunk(const std::string& text, bool isMidSentence, int chunkIndex,
                                          int chunkCount, int utterance, std::stop_token stop) {
  const auto& arch = constants_->arch();
  const int capacity = constants_->state().kvCacheLen;
  const auto prepared = synth::prepareText(text, isMidSentence, PocketTtsLanguage::english);
  std::vector<int> ids;
  if (!prepared.text.empty()) ids = constants_->tokenizer().encode(prepared.text);
  const auto rows = constants_->embed(ids);
  // Each chunk starts from the bare voice, which frees the positions used by the previous chunk;
  // its text and latents no longer condition this one.
  engine_->restoreKVCache(voiceSnapshot_.kBuffers, voiceSnapshot_.vBuffers, voiceSnapshot_.position);
  engine_->prefill(rows, static_cast<std::int64_t>(ids.size()));
  const auto position = static_cast<std::int64_t>(engine_->position());
  sessionLogger().info("Small chunk " + std::to_string(chunkIndex) + ": '" + prepared.text + "' (" +
                std::to_string(ids.size()) + " tokens, KV at " + std::to_string(position) + ")");
  const std::int64_t room = capacity - position;  // 0 or more: the prefill stays within the cache
  const std::int64_t maxSteps = std::min<std::int64_t>(room, synth::maxGenerationFrames(prepared.text));
  const std::int64_t tail = prepared.framesAfterEos + arch.framesAfterEosExtra();
  const auto ramp = arch.fadeInRamp();
  std::vector<float> previous = constants_->bosEmbedding();
  std::optional<std::int64_t> eos;
  for (std::int64_t step = 0; step < maxSteps; ++step) {
    if (pump_.cancelled(stop)) return;
    const auto noise = rng_.latentNoise(static_cast<std::size_t>(arch.ldim), temperature_);
    auto result = engine_->generateStep(previous, noise);
    if (!eos && step >= arch.minFramesBeforeEos && result.eos > arch.eosThreshold) {
      eos = step;
      sessionLogger().info("Small chunk " + std::to_string(chunkIndex) + " EOS at step " + std::to_string(step));
    }
    // With EOS at step 20 and a tail of 5, frames 20 to 24 are still pushed and step 25 is
    // computed but dropped. A tail of 0 drops the EOS frame itself.
    if (eos && step >= *eos + tail) break;
    if (step == 0) {
      for (std::size_t i = 0; i < std::min(result.audio.size(), ramp.size()); ++i) result.audio[i] *= ramp[i];
    }
    pump_.push({std::move(result.audio), static_cast<int>(step), chunkIndex, chunkCount, utterance});
    previous = std::move(result.latent);
  }
  if (pump_.cancelled(stop)) return;
  // Here the cache set the limit. With room 56 and a tail of 5, EOS at step 51 needs exactly 56
  // frames and is complete; EOS at 52, or none, is an error, though the frames made so far have
  // already been pushed.
  if (room == maxSteps) {
    if (eos && room >= *eos + tail) return;
    throw PocketTTSError::processingFailed(
        "PocketTTS generation exhausted the KV cache before completing the text: conditioning ended at position " +
        std::to_string(position) + ", capacity " + std::to_string(capacity));
  }
  // Running into the text's frame estimate without EOS is only logged, and the frames stand.
  if (!eos) {
    sessionLogger().warning("Small chunk " + std::to_string(chunkIndex) + " reached the frame limit (" +
                     std::to_string(maxSteps) + ") without EOS");
  }
}

}  // namespace sonwick
