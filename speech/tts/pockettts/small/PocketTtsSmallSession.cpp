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

const AppLogger& logger() {
  static const AppLogger instance("PocketTtsSmallSession");
  return instance;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

struct PocketTtsSmallSession::Control {
  std::stop_source stop;
  AsyncStream<std::string> text;
  FrameStream frames;
};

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
      textNormalizer_(std::move(textNormalizer)),
      control_(std::make_shared<Control>()) {
  auto ended = std::make_shared<std::promise<void>>();
  ended_ = ended->get_future().share();
  pool_.submit(
      [this, ended](std::stop_token stop) {
        run(stop);
        ended->set_value();
      },
      control_->stop);
}

PocketTtsSmallSession::~PocketTtsSmallSession() { cancel(); }

std::shared_ptr<PocketTtsSmallSession::FrameStream> PocketTtsSmallSession::frames() {
  std::lock_guard lock(handleMutex_);
  if (auto handle = handle_.lock()) return handle;
  auto control = control_;
  std::shared_ptr<FrameStream> handle(&control->frames, [control](FrameStream*) {
    control->frames.terminate();
    control->stop.request_stop();
    control->text.finish();
  });
  handle_ = handle;
  return handle;
}

void PocketTtsSmallSession::enqueue(std::string text) { control_->text.push(std::move(text)); }
void PocketTtsSmallSession::finish() { control_->text.finish(); }

void PocketTtsSmallSession::cancel() {
  control_->stop.request_stop();
  control_->text.finish();
  ended_.wait();
}

bool PocketTtsSmallSession::cancelled(std::stop_token stop) const {
  return stop.stop_requested() || control_->frames.isTerminated();
}

std::string PocketTtsSmallSession::defaultCleanUp(const std::string& text) {
  std::string out = text;
  replaceAll(out, "\u2013", ",");
  replaceAll(out, "\u2014", ",");
  replaceAll(out, "\u2019", "'");
  replaceAll(out, "\u2018", "'");
  return out;
}

void PocketTtsSmallSession::run(std::stop_token stop) {
  int utterance = 0;
  std::exception_ptr failure;
  try {
    while (auto received = control_->text.pop(stop)) {
      if (cancelled(stop)) break;
      const std::string cleaned = quillory::text::trimmedWhere(
          textNormalizer_ ? textNormalizer_(*received) : defaultCleanUp(*received), quillory::text::isWhiteSpace);
      if (cleaned.empty()) continue;
      const int capacity = constants_->state().kvCacheLen;
      const int budget = synth::chunkTokenBudget(512, voicePosition_, capacity);
      const auto chunks = synth::chunkText(
          cleaned, {constants_->tokenizer(), budget, std::min(budget, PocketTtsConstants::preferredTokensPerChunk),
                    voicePosition_, PocketTtsLanguage::english, capacity});
      logger().info("Small session enqueued '" + cleaned + "', " + std::to_string(chunks.size()) + " chunk(s)");
      engine_->resetMimiState();
      const int count = static_cast<int>(chunks.size());
      for (int i = 0; i < count && !cancelled(stop); ++i) {
        const auto& chunk = chunks[static_cast<std::size_t>(i)];
        generateChunk(chunk.text, chunk.isMidSentence, i, count, utterance, stop);
      }
      ++utterance;
    }
  } catch (const quillory::CancelledError&) {
  } catch (...) {
    failure = std::current_exception();
  }
  control_->text.finish();
  control_->frames.finish(failure);
}

void PocketTtsSmallSession::generateChunk(const std::string& text, bool isMidSentence, int chunkIndex,
                                          int chunkCount, int utterance, std::stop_token stop) {
  const auto& arch = constants_->arch();
  const int capacity = constants_->state().kvCacheLen;
  const auto prepared = synth::prepareText(text, isMidSentence, PocketTtsLanguage::english);
  std::vector<int> ids;
  if (!prepared.text.empty()) ids = constants_->tokenizer().encode(prepared.text);
  const auto rows = constants_->embed(ids);
  engine_->restoreKVCache(voiceSnapshot_.kBuffers, voiceSnapshot_.vBuffers, voiceSnapshot_.position);
  engine_->prefill(rows, static_cast<std::int64_t>(ids.size()));
  const auto position = static_cast<std::int64_t>(engine_->position());
  logger().info("Small chunk " + std::to_string(chunkIndex) + ": '" + prepared.text + "' (" +
                std::to_string(ids.size()) + " tokens, KV at " + std::to_string(position) + ")");
  const std::int64_t room = std::max<std::int64_t>(capacity - position, 0);
  const std::int64_t maxSteps = std::min<std::int64_t>(room, synth::maxGenerationFrames(prepared.text));
  const std::int64_t tail = prepared.framesAfterEos + arch.framesAfterEosExtra();
  const auto ramp = arch.fadeInRamp();
  std::vector<float> previous = constants_->bosEmbedding();
  std::optional<std::int64_t> eos;
  for (std::int64_t step = 0; step < maxSteps; ++step) {
    if (cancelled(stop)) return;
    const auto noise = rng_.latentNoise(static_cast<std::size_t>(arch.ldim), temperature_);
    auto result = engine_->generateStep(previous, noise);
    if (!eos && step >= arch.minFramesBeforeEos && result.eos > arch.eosThreshold) {
      eos = step;
      logger().info("Small chunk " + std::to_string(chunkIndex) + " EOS at step " + std::to_string(step));
    }
    if (eos && step >= *eos + tail) break;
    if (step == 0) {
      for (std::size_t i = 0; i < std::min(result.audio.size(), ramp.size()); ++i) result.audio[i] *= ramp[i];
    }
    control_->frames.push({std::move(result.audio), static_cast<int>(step), chunkIndex, chunkCount, utterance});
    if (step + 1 == maxSteps) break;
    previous = std::move(result.latent);
  }
  if (cancelled(stop)) return;
  if (room == maxSteps) {
    if (eos && room >= *eos + tail) return;
    throw PocketTTSError::processingFailed(
        "PocketTTS generation exhausted the KV cache before completing the text: conditioning ended at position " +
        std::to_string(position) + ", capacity " + std::to_string(capacity));
  }
  if (!eos) {
    logger().warning("Small chunk " + std::to_string(chunkIndex) + " reached the frame limit (" +
                     std::to_string(maxSteps) + ") without EOS");
  }
}

}  // namespace sonwick
