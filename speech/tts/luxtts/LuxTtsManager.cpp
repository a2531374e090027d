/*
 * Turns text, phonemes or token ids into speech. The three synthesize calls check readiness,
 * reduce their input to token ids plus pause fractions, and meet in synthesizeInSpans, which picks
 * one pass or several spans, draws each span until its pauses fit, then trims and joins the audio.
 * initialize must have finished first: it publishes the store and the synthesizer together under
 * mutex_, and a synthesis copies both under that lock before working without it. The front end has
 * its own lock and outlives cleanup.
 */
#include "speech/tts/luxtts/LuxTtsManager.h"

#include <algorithm>

#include "platform/errors/DomainError.h"
#include "speech/audio/AudioConverter.h"
#include "speech/models/ModelNames.h"
#include "speech/tts/luxtts/LuxTtsContinuation.h"
#include "speech/tts/luxtts/LuxTtsError.h"
#include "speech/tts/luxtts/LuxTtsMelExtractor.h"
#include "speech/tts/luxtts/LuxTtsText.h"

namespace sonwick {
namespace {

namespace c = LuxTtsConstants;
namespace cont = LuxTtsContinuation;
namespace fs = std::filesystem;

// A kept pass of one span.
struct SpanPass {
  LuxTtsSynthesisResult result;
  cont::SpeechRuns speech;
  int redraws;
  // Pauses heard minus pauses allowed. It can be negative as drawn and is raised to 0 before
  // passes are compared or totalled.
  int residualPauses;
};

void throwIfCancelled(const std::stop_token& stop) {
  if (stop.stop_requested()) throw quillory::CancelledError();
}

}  // namespace

LuxTtsConfig LuxTtsConfig::defaults() { return {std::nullopt, ModelNames::LuxTts::defaultVariant(), std::nullopt, std::nullopt}; }

void LuxTtsConfig::validate() const {
  // The variant names a folder inside the repository; nothing may lead out of it.
  if (variant.empty() || variant == "." || variant == ".." || variant.find('/') != std::string::npos ||
      variant.find('\0') != std::string::npos) {
    throw std::invalid_argument("LuxTTS variant must be one folder name (got \"" + variant + "\")");
  }
}

// The loader is held by reference, so it must outlive the manager. Validation reads config_
// because the parameter has been moved from by then.
LuxTtsManager::LuxTtsManager(LuxTtsConfig config, const quillory::ml::ModelLoader& loader)
    : config_(std::move(config)), loader_(loader) {
  config_.validate();
}

std::unique_ptr<LuxTtsManager> LuxTtsManager::downloadAndCreate(LuxTtsConfig config,
                                                                const quillory::ml::ModelLoader& loader) {
  auto manager = std::make_unique<LuxTtsManager>(std::move(config), loader);
  manager->initialize();
  return manager;
}

bool LuxTtsManager::isAvailable() const {
  std::lock_guard lock(mutex_);
  return synthesizer_.has_value();
}

// The lock is dropped while models download and load, so isAvailable and a cleanup need not wait
// for that. Two callers may therefore both load; the first to finish is kept and the other's store
// is discarded.
void LuxTtsManager::initialize(const ProgressHandler& progressHandler) {
  {
    std::lock_guard lock(mutex_);
    if (synthesizer_) return;
  }
  auto store = std::make_shared<LuxTtsModelStore>(config_.directory, config_.variant, config_.computeUnitsOverride,
                                                  loader_);
  // The store is still local here, so an exception leaves store_ and synthesizer_ untouched and a
  // later call can try again.
  store->loadIfNeeded(progressHandler);
  std::lock_guard lock(mutex_);
  if (synthesizer_) return;  // another initialize finished first
  store_ = store;
  synthesizer_.emplace(AppLogger("LuxTtsSynthesizer"), store);
  logger_.info("LuxTTS ready (variant: " + config_.variant + ")");
}

// A separate mutex keeps a slow build from blocking the model state. If construction throws, g2p_
// stays null and the next call builds again. The returned reference stays valid because g2p_ is
// never reset.
const LuxTtsG2p& LuxTtsManager::englishG2p() {
  std::lock_guard lock(g2pMutex_);
  if (!g2p_) {
    g2p_ = config_.g2pResourceDirectory ? std::make_unique<const LuxTtsG2p>(*config_.g2pResourceDirectory)
                                        : std::make_unique<const LuxTtsG2p>();
  }
  return *g2p_;
}

std::shared_ptr<LuxTtsModelStore> LuxTtsManager::requireStore() const {
  std::lock_guard lock(mutex_);
  if (!store_) throw LuxTtsError::notInitialized();
  return store_;
}

// Puts each pause in the middle of one of n equal parts: n = 4 gives 0.125, 0.375, 0.625, 0.875.
// The loop does not run for zero or a negative n.
std::vector<double> LuxTtsManager::evenPauseFractions(int n) {
  std::vector<double> fractions;
  for (int i = 0; i < n; ++i) fractions.push_back((i + 0.5) / n);
  return fractions;
}

std::vector<double> LuxTtsManager::extraPauseFractions(int allowance, std::size_t tokens) {
  // One fraction per pause allowed: more pauses than the text has tokens mean nothing, and a
  // huge count would only fill memory.
  if (allowance > 0 && static_cast<std::size_t>(allowance) > tokens) {
    throw LuxTtsError::invalidArgument("extraPauseAllowance " + std::to_string(allowance) + " is more than the " +
                                       std::to_string(tokens) + " tokens of the text");
  }
  return evenPauseFractions(allowance);
}

LuxTtsSynthesisResult LuxTtsManager::synthesize(const std::string& text, const fs::path& promptAudio,
                                                const std::string& promptText, const LuxTtsSynthesisOptions& options) {
  // Readiness comes first, so an unready manager reports that rather than a front end failure, and
  // builds nothing.
  const auto store = requireStore();
  const LuxTtsG2p& g2p = englishG2p();
  const LuxTtsTokenizer tokenizer = store->tokenizer();
  const auto textIds = tokenizer.tokenIds(g2p.phonemize(text));
  const auto promptIds = tokenizer.tokenIds(g2p.phonemize(promptText));
  // Pause fractions come from the written text, since marks such as "..." need not survive into
  // the phonemes. extraPauseAllowance is not used on this path.
  return synthesizeInSpans(textIds, promptAudio, promptIds, options, cont::pauseFractions(text));
}

LuxTtsSynthesisResult LuxTtsManager::synthesizePhonemes(const std::string& phonemes, const fs::path& promptAudio,
                                                        const std::string& promptPhonemes,
                                                        const LuxTtsSynthesisOptions& options) {
  const LuxTtsTokenizer tokenizer = requireStore()->tokenizer();
  const auto tokenIds = tokenizer.tokenIds(phonemes);
  return synthesizeInSpans(tokenIds, promptAudio, tokenizer.tokenIds(promptPhonemes), options,
                           extraPauseFractions(options.extraPauseAllowance, tokenIds.size()));
}

LuxTtsSynthesisResult LuxTtsManager::synthesizeTokenIds(const std::vector<int>& tokenIds, const fs::path& promptAudio,
                                                        const std::vector<int>& promptTokenIds,
                                                        const LuxTtsSynthesisOptions& options) {
  // Called only for its exception, so that "not initialized" wins over a bad allowance.
  requireStore();
  return synthesizeInSpans(tokenIds, promptAudio, promptTokenIds, options,
                           extraPauseFractions(options.extraPauseAllowance, tokenIds.size()));
}

// Takes the store out under the lock and unloads it after release, so other callers do not wait
// for the unload. A second call finds no store and does nothing.
void LuxTtsManager::cleanup() {
  std::shared_ptr<LuxTtsModelStore> store;
  {
    std::lock_guard lock(mutex_);
    store = std::move(store_);
    store_.reset();
    synthesizer_.reset();
  }
  if (store) store->unload();
}

LuxTtsSynthesisResult LuxTtsManager::synthesizeInSpans(const std::vector<int>& tokenIds, const fs::path& promptAudio,
                                                       const std::vector<int>& promptTokenIds,
                                                       const LuxTtsSynthesisOptions& options,
                                                       const std::vector<double>& pauseFractions) {
  std::shared_ptr<LuxTtsModelStore> store;
  std::optional<LuxTtsSynthesizer> synthesizer;
  {
    // Copies the pair under one lock, so this call works on a matching store and synthesizer
    // whatever initialize or cleanup does later.
    std::lock_guard lock(mutex_);
    if (!store_ || !synthesizer_) throw LuxTtsError::notInitialized();
    store = store_;
    synthesizer = synthesizer_;
  }
  // Before the prompt is read: the speed sizes the first pass and the spans.
  LuxTtsSynthesizer::checkSpeed(options.speed);
  const AudioConverter converter(static_cast<double>(c::melSampleRate), AudioConverter::ResamplerQuality::balanced);
  std::vector<float> prompt;
  try {
    prompt = converter.resampleAudioFile(promptAudio);
  } catch (const std::exception& error) {
    throw LuxTtsError::invalidPromptAudio("cannot load " + promptAudio.string() + ": " + error.what());
  }
  if (prompt.size() > static_cast<std::size_t>(c::maxPromptSamples)) {
    logger_.warning("LuxTTS prompt is " + LuxTtsText::oneDecimal(static_cast<double>(prompt.size()) / c::melSampleRate) +
                    " s; only the first " + LuxTtsText::oneDecimal(c::maxPromptSeconds) +
                    " s condition the model while the whole transcript sets the duration ratio \u2014 trim the clip "
                    "and transcript to match");
  }
  const LuxTtsTokenizer tokenizer = store->tokenizer();
  // Pauses hold the marks that may sound as a pause; boundaries add the space, where a span may be
  // cut but no pause is allowed for. Tokens absent from the vocabulary are skipped.
  cont::TokenSet pauses, boundaries;
  for (const char* token : {",", ".", ";", ":", "!", "?", "-"}) {
    if (const auto found = tokenizer.tokenToId().find(token); found != tokenizer.tokenToId().end()) {
      pauses.insert(found->second);
    }
  }
  boundaries = pauses;
  if (const auto space = tokenizer.tokenToId().find(" "); space != tokenizer.tokenToId().end()) {
    boundaries.insert(space->second);
  }
  // Counted on the capped length, because the rest of a long prompt does not condition the model:
  // 148800 samples count as 469 frames, the same as 120000.
  const int promptFrames =
      LuxTtsMelExtractor::frameCount(std::min<long long>(static_cast<long long>(prompt.size()), c::maxPromptSamples));

  const int V = static_cast<int>(tokenIds.size());
  const int W = static_cast<int>(promptTokenIds.size());
  const double speed = options.speed;
  // The extra 1 is a pad slot after the tokens: with 256 slots, 102 tokens fit after 153 prompt
  // tokens but not after 154.
  bool singlePass = V <= c::continuationSpanTokens && V + W + 1 <= c::maxTokens;
  if (singlePass && W > 0) {
    // The prompt's frames per token set the expected length. With 469 frames over 50 tokens, 40
    // tokens need ceil(375.2) = 376 frames and fit, while 102 need 957 and do not. The W > 0 test
    // above avoids a division by zero.
    const double estimate = std::ceil(V * (static_cast<double>(promptFrames) / W) / speed);
    singlePass = promptFrames + estimate <= c::maxFrames && estimate <= c::vocoderBuckets.back();
  }
  std::vector<std::vector<int>> spans;
  std::vector<float> output;
  if (singlePass) {
    spans.push_back(tokenIds);
  } else {
    const int limit = cont::spanTokenLimit(promptFrames, W, speed);
    const double density = static_cast<double>(promptFrames) / std::max(W, 1);
    // Both refusals come before any pass. 469 frames over 30 tokens is 15.6 per token, above 12;
    // at 50 tokens the density passes, but speed 0.15 leaves spans of 7 tokens, below 8.
    if (density > c::maxPromptFramesPerToken || limit < c::minimumSpanTokens) {
      throw LuxTtsError::inputTooLong("prompt yields " + LuxTtsText::oneDecimal(density) +
                                      " mel frames per token (plausible \u2264 12) at speed " +
                                      LuxTtsText::shortest(options.speed) + ", leaving spans of " +
                                      std::to_string(limit) +
                                      " tokens (minimum 8); trim prompt silence or check that the transcript "
                                      "matches the clip");
    }
    spans = cont::balancedSpans(tokenIds, limit, boundaries);
    // The joined output grows by about one pass per span: room for all of it at once.
    output.reserve(static_cast<std::size_t>(std::min(V * density * c::hop48k * 1.05, 1e8)));
    logger_.info("LuxTTS continuation synthesis: " + std::to_string(V) + " target tokens in " +
                 std::to_string(spans.size()) + " balanced spans (\u2264 " + std::to_string(limit) + " tokens each)");
  }
  // One length per span, in span order, because allowed is indexed by span in the loop below.
  std::vector<int> lengths;
  for (const auto& span : spans) lengths.push_back(static_cast<int>(span.size()));
  const auto allowed = cont::allowedPausesPerSpan(lengths, pauseFractions);

  std::vector<float> currentPrompt;
  std::vector<int> currentPromptIds;
  int totalRedraws = 0, totalResidual = 0, totalGenerated = 0, firstPromptFrames = 0;
  const std::size_t n = spans.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::vector<int>& span = spans[i];
    const std::string label = "span " + std::to_string(i + 1) + "/" + std::to_string(n);
    const int allowance = cont::interiorPauseCount(span, pauses, boundaries) + allowed[i];
    // For later spans this is a view into currentPrompt, which may be replaced only after the last
    // draw of the span.
    const std::span<const float> passPrompt = i == 0 ? std::span<const float>(prompt) : std::span<const float>(currentPrompt);
    const std::vector<int>& passPromptIds = i == 0 ? promptTokenIds : currentPromptIds;
    // The speed applies to the first span alone. Later spans copy the pace of the audio before
    // them, so applying it again would compound it.
    const float passSpeed = i == 0 ? options.speed : 1.0F;
    // Spans start a stride apart and redraws add 1, 2, 3 and so on: seed 42 gives 42, 106, 170 for
    // three spans, and 107, 108 for redraws of the second. The seeds stay distinct while a span
    // has fewer redraws than the stride.
    const std::uint64_t spanSeed = options.seed + c::continuationSeedStride * i;
    // Draws one pass and counts its surplus pauses. The stop token is checked first, so a request
    // made during a pass takes effect before the next one, redraws included.
    const auto draw = [&](std::uint64_t seed) {
      throwIfCancelled(options.stop);
      LuxTtsSynthesisResult result = synthesizer->synthesize(passPromptIds, span, passPrompt, passSpeed, seed);
      cont::SpeechRuns speech = cont::speechRuns(result.samples, result.sampleRate);
      const int residual = cont::pauseCount(speech, result.sampleRate) - allowance;
      return SpanPass{std::move(result), std::move(speech), 0, residual};
    };
    SpanPass kept = draw(spanSeed);
    if (kept.residualPauses <= 0) {
      kept.residualPauses = 0;
    } else if (options.maxRedraws > 0) {
      int k = 1;
      for (;;) {
        logger_.info("LuxTTS " + label + ": " + std::to_string(kept.residualPauses) +
                     " spurious pause(s) beyond the " + std::to_string(allowance) +
                     " the text allows; re-drawing (attempt " + std::to_string(k) + ")");
        SpanPass again = draw(spanSeed + static_cast<std::uint64_t>(k));
        again.residualPauses = std::max(again.residualPauses, 0);
        // Strictly fewer, so a tie keeps the earlier pass: surpluses of 2, 1, 3, 1 keep the second
        // draw.
        if (again.residualPauses < kept.residualPauses) kept = std::move(again);
        if (kept.residualPauses == 0 || k == options.maxRedraws) break;
        ++k;
      }
      if (kept.residualPauses > 0) {
        logger_.warning("LuxTTS " + label + ": " + std::to_string(kept.residualPauses) +
                        " spurious pause(s) remain after " + std::to_string(k) +
                        " re-draws; keeping the cleanest pass");
      }
      // Counts the attempts made, not which one won. It is set after the loop because a winning
      // redraw arrives with 0 here.
      kept.redraws = k;
    }
    totalRedraws += kept.redraws;
    totalResidual += kept.residualPauses;
    totalGenerated += kept.result.generatedFrames;
    if (i == 0) firstPromptFrames = kept.result.promptFrames;
    // A lone span needs no trimming or joining and is returned as the synthesizer made it, with
    // only the two redraw counts filled in.
    if (n == 1) {
      kept.result.redraws = totalRedraws;
      kept.result.residualPauses = totalResidual;
      return std::move(kept.result);
    }

    const std::vector<float>& samples = kept.result.samples;
    const int sampleRate = kept.result.sampleRate;
    std::size_t start = 0, end = samples.size();
    // Seams lose their silence except for a margin beside the speech. At 48 kHz, with 480-sample
    // windows and a 1440-sample margin, speech from window 10 starts the cut at 4800 - 1440 =
    // 3360. The first span's lead, the last span's tail and the silence after a closing pause mark
    // stay. A span with no speech found is kept whole.
    if (!kept.speech.runs.empty()) {
      const long long window = kept.speech.windowSize;
      const long long margin = static_cast<long long>(sampleRate * c::continuationCrossfadeSeconds);
      if (i > 0) start = static_cast<std::size_t>(std::max(0LL, kept.speech.runs.front().first * window - margin));
      if (i + 1 < n && !cont::endsAtPause(span, pauses, boundaries)) {
        end = static_cast<std::size_t>(std::min(static_cast<long long>(samples.size()),
                                                kept.speech.runs.back().second * window + margin));
      }
      // Keeps end - start from wrapping around as an unsigned length.
      end = std::max(end, start);
    }
    cont::appendCrossfaded(std::span<const float>(samples).subspan(start, end - start), output, c::crossfadeSamples);
    if (i + 1 < n) {
      try {
        // The next prompt is made from the whole pass, not the trimmed cut, so that its audio
        // still corresponds to all the tokens of this span.
        currentPrompt = converter.resample(samples, sampleRate);
      } catch (const std::exception& error) {
        throw LuxTtsError::inferenceFailed("continuation prompt resample", error.what());
      }
      // Resampled audio falls a frame short: 376 generated frames give 375 x 512 samples, or 375 x
      // 256 at the mel rate. Fitting to the generated count keeps the frames per token steady from
      // span to span.
      cont::fitPrompt(currentPrompt, kept.result.generatedFrames);
      currentPromptIds = span;
    }
  }
  // Prompt frames are those of the caller's recording, while generated frames sum over the spans:
  // 469 and 3 x 319 give a features length of 1426.
  return {std::move(output), c::outputSampleRate, firstPromptFrames, totalGenerated,
          firstPromptFrames + totalGenerated, totalRedraws, totalResidual};
}

}  // namespace sonwick
