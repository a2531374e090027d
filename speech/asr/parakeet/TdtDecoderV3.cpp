/*
 * Turns one window of encoder frames into tokens by alternating two networks: the joint decides at
 * a frame, and the decoder is fed each token that is kept or withheld, but no blank after priming.
 * decodeWithTimings checks the lengths, picks the start frame and hands over to a DecodeRun that
 * lives for that one call. Its loop moves a frame cursor forward, an optional flush looks at the
 * tail again, and the last token, projection and time jump go back into the caller's state at the
 * end.
 */
#include "speech/asr/parakeet/TdtDecoderV3.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/parakeet/AsrConstants.h"
#include "speech/runtime/Errors.h"
#include "speech/runtime/MLArrayCache.h"

namespace sonwick {
namespace ml = quillory::ml;

namespace {

float clampedConfidence(float probability) {
  // NaN has to be caught first, because std::clamp would pass it through and it would spoil the
  // summed score. Infinity becomes 0 as well, not 1.
  if (!std::isfinite(probability)) return 0;
  return std::clamp(probability, 0.0f, 1.0f);
}

void checkStop(const std::stop_token& stop) {
  if (stop.stop_requested()) throw CancelledError();
}

// The working values of one decode call.
class DecodeRun {
 public:
  DecodeRun(const ASRConfig& config, TdtModelInference& inference, const TdtDecodeRequest& request,
            ml::Model& decoderModel, ml::Model& jointModel, TdtDecoderState& state, const EncoderFrameView& view,
            std::int64_t frames, std::stop_token stop)
      : tdt_(config.tdtConfig),
        inference_(inference),
        request_(request),
        decoderModel_(decoderModel),
        jointModel_(jointModel),
        state_(state),
        view_(view),
        frames_(frames),
        last_(frames - 1),
        joint_(config.encoderHiddenSize),
        stop_(std::move(stop)) {}

  TdtHypothesis run(std::int64_t start);

 private:
  // The token's id must be a vocabulary id or the blank.
  JointDecision decide(std::int64_t frame) {
    checkStop(stop_);
    JointDecision d = inference_.runJoint(view_, frame, jointModel_, joint_, request_.language.has_value());
    if (d.token < 0 || d.token > tdt_.blankId) {
      throw ASRError::processingFailed("Joint decision token id out of range: " + std::to_string(d.token));
    }
    return d;
  }
  // Changes only the token and its confidence; the duration bin stays the one the joint chose.
  // Blanks are left alone.
  void hint(JointDecision& d, float& confidence) const {
    if (!request_.language || d.token == tdt_.blankId) return;
    TdtDecoderV3::applyLanguageHint(d.token, confidence, d.topKIds, d.topKLogits, request_.language,
                                    request_.vocabulary, tdt_.blankId);
    if (*request_.language == Language::french && request_.vocabulary && d.topKIds && d.topKLogits) {
      TdtDecoderV3::replaceFrenchListedToken(d.token, confidence, *d.topKIds, *d.topKLogits, *request_.vocabulary,
                                             tdt_.blankId);
    }
  }
  void projectInto() {
    // The projection is computed only when absent, for instance after the previous window cleared
    // it. The decoder then runs on the last token, or on the blank if there is none.
    if (!projection_) projection_ = inference_.runDecoder(currentLast_.value_or(tdt_.blankId), state_, decoderModel_, decoderInputs_);
    TdtModelInference::prepareDecoderStep(*projection_, joint_.decoderStep);
  }
  void record(int token, std::int64_t frame, int duration, float confidence) {
    const int g = static_cast<int>(frame) + request_.globalFrameOffset;
    // The limit is inclusive and global: with offset 90 and limit 100, window frame 10 is kept and
    // frame 9 withheld. A withheld token adds nothing to the score but still becomes lastToken.
    if (!request_.suppressBeforeFrame || g >= *request_.suppressBeforeFrame) {
      hyp_.ySequence.push_back(token);
      hyp_.timestamps.push_back(g);
      hyp_.tokenDurations.push_back(duration);
      hyp_.tokenConfidences.push_back(confidence);
      hyp_.score += confidence;
    } else {
      hyp_.suppressedTokens.push_back(token);
      hyp_.suppressedTimestamps.push_back(g);
    }
    hyp_.lastToken = token;
  }
  void feed(int token) {
    projection_ = inference_.runDecoder(token, state_, decoderModel_, decoderInputs_);
  }
  void flush(std::int64_t t);
  bool runsFlush() const { return request_.finalizeTail.value_or(request_.isLastChunk); }

  const TdtConfig& tdt_;
  TdtModelInference& inference_;
  const TdtDecodeRequest& request_;
  ml::Model& decoderModel_;
  ml::Model& jointModel_;
  TdtDecoderState& state_;
  const EncoderFrameView& view_;
  const std::int64_t frames_;
  const std::int64_t last_;
  JointInputs joint_;
  DecoderInputs decoderInputs_;
  std::stop_token stop_;
  TdtHypothesis hyp_;
  std::optional<ml::MultiArray> projection_;
  std::optional<int> currentLast_;
};

TdtHypothesis DecodeRun::run(std::int64_t start) {
  const TdtDecoderState startValue = state_;
  hyp_.decState = state_;
  currentLast_ = state_.lastToken;
  projection_ = state_.predictorOutput;
  // Both must be missing for a fresh start. A window of blanks without a flush leaves no last
  // token but does leave a projection, and the next window has to continue from it.
  if (!state_.lastToken && !state_.predictorOutput) {
    fill(state_.hiddenState, 0);
    fill(state_.cellState, 0);
    feed(tdt_.blankId);
  }

  std::int64_t t = start;
  std::int64_t lastEmissionFrame = -1;
  int symbolsAtFrame = 0;
  int decided = 0;
  while (t < frames_) {
    projectInto();
    JointDecision d = decide(std::min(t, last_));
    float confidence = clampedConfidence(d.probability);
    hint(d, confidence);
    int dur = TdtDecoderV3::duration(d.durationBin, tdt_.durationBins);
    // A blank moves at least one frame, or the loop would stand still. One token of duration 0 may
    // hold the frame for a further symbol; a second one at that frame gets a jump of 1.
    int jump = d.token == tdt_.blankId ? std::max(dur, 1)
               : (dur == 0 && t == lastEmissionFrame && symbolsAtFrame > 0) ? 1
                                                                            : dur;
    std::int64_t tokenFrame = t;
    std::int64_t next = t + jump;
    // Blanks do not change the projection, so this loop asks the joint again without calling
    // projectInto.
    while (d.token == tdt_.blankId && next < frames_) {
      d = decide(std::min(next, last_));
      confidence = clampedConfidence(d.probability);
      hint(d, confidence);
      dur = TdtDecoderV3::duration(d.durationBin, tdt_.durationBins);
      jump = d.token == tdt_.blankId ? std::max(dur, 1) : dur;
      tokenFrame = next;
      next += jump;
    }
    // A token whose jump reaches the end is neither recorded nor fed. The projection stays as it
    // was, so a flush can decide the tail again.
    if (d.token != tdt_.blankId && next < frames_) {
      // Breaking before t advances leaves the cursor at the start of this step, so the time jump
      // can be negative: stopping at frame 3 of 20 gives -17.
      if (++decided > tdt_.maxTokensPerChunk) break;
      record(d.token, tokenFrame, jump, confidence);
      feed(d.token);
      hyp_.decState->hiddenState = state_.hiddenState;
      hyp_.decState->cellState = state_.cellState;
      const auto forceForward = [&] {
        // The clamp keeps the cursor inside the window: with 6 frames, next moves from 1 to 2 but
        // stays at 5.
        next = std::min(last_, next + 1);
        lastEmissionFrame = -1;
        symbolsAtFrame = 0;
      };
      if (tokenFrame != lastEmissionFrame) {
        lastEmissionFrame = tokenFrame;
        symbolsAtFrame = 1;
        if (tdt_.maxSymbolsPerStep <= 1) forceForward();
      } else if (++symbolsAtFrame >= tdt_.maxSymbolsPerStep) {
        forceForward();
      }
      currentLast_ = d.token;
    }
    t = next;
  }

  if (runsFlush()) flush(t);

  // The last token, projection and time jump are written only after the loop and flush, so an
  // exception before this point leaves them as on entry.
  state_.lastToken = currentLast_;
  state_.predictorOutput = projection_;
  const std::set<int> fallback(ASRConstants::punctuationTokens().begin(), ASRConstants::punctuationTokens().end());
  const std::set<int>& punctuation = request_.punctuationTokenIds ? *request_.punctuationTokenIds : fallback;
  // Without a projection, the next window's first step runs the decoder on the punctuation token
  // again.
  if (state_.lastToken && punctuation.contains(*state_.lastToken)) state_.predictorOutput.reset();
  if (request_.isLastChunk) {
    state_.timeJump.reset();
  } else {
    state_.timeJump = static_cast<int>(t - frames_);
  }
  TdtDecoderState handed = startValue;
  // The hypothesis gets the final LSTM arrays but keeps the last token, projection and time jump
  // of entry; the updated ones are in state_.
  handed.hiddenState = state_.hiddenState;
  handed.cellState = state_.cellState;
  hyp_.decState = handed;
  return std::move(hyp_);
}

void DecodeRun::flush(std::int64_t t) {
  if (tdt_.maxSymbolsPerStep >= 1) {
    const std::int64_t lastViewFrame = view_.count() - 1;
    // tf can equal frames_, one past the window, so lookups are clamped to the view and recorded
    // frames to last_.
    std::int64_t tf = std::min(t, frames_);
    int attempt = 0, attemptsLeft = tdt_.maxSymbolsPerStep, blanks = 0;
    while (blanks < tdt_.consecutiveBlankLimit && attemptsLeft > 0) {
      projectInto();
      // Attempts rotate over the cursor, the last frame and the one before it. For a 4-frame view
      // and window with t at 5, they look at frames 3, 3 and 2.
      const std::int64_t candidates[3] = {std::min(lastViewFrame, tf), std::min(lastViewFrame, last_),
                                          std::min(lastViewFrame, std::max<std::int64_t>(frames_ - 2, 0))};
      const JointDecision d = decide(candidates[attempt % 3]);
      const float confidence = clampedConfidence(d.probability);
      const int dur = TdtDecoderV3::duration(d.durationBin, tdt_.durationBins);
      if (d.token == tdt_.blankId) {
        ++blanks;
      } else {
        // A token that opens a new word ends this flush unrecorded and unfed, so the carried state
        // still stands before that word.
        if (!request_.isLastChunk &&
            !TdtDecoderV3::continuesWord(d.token, request_.vocabulary, request_.punctuationTokenIds)) {
          break;
        }
        record(d.token, std::min(last_, tf), dur, confidence);
        feed(d.token);
        hyp_.decState->hiddenState = state_.hiddenState;
        hyp_.decState->cellState = state_.cellState;
        blanks = 0;
        currentLast_ = d.token;
      }
      tf = std::min(frames_, tf + (dur <= 1 ? 1 : dur));
      ++attempt;
      --attemptsLeft;
    }
  }
  // Dropped whatever the flush found, so the next call runs the decoder on the last token, or
  // starts from zeroed states if there is none.
  projection_.reset();
}

}  // namespace

TdtDecoderV3::TdtDecoderV3(ASRConfig config, AppLogger logger) : logger_(std::move(logger)), config_(std::move(config)) {}

int TdtDecoderV3::duration(int bin, const std::vector<int>& bins) {
  if (bin < 0 || bin >= static_cast<int>(bins.size())) {
    throw ASRError::processingFailed("Duration bin index out of range: " + std::to_string(bin));
  }
  return bins[static_cast<std::size_t>(bin)];
}

bool TdtDecoderV3::continuesWord(int token, const Vocabulary* vocabulary, const std::set<int>* punctuationTokenIds) {
  if (punctuationTokenIds && punctuationTokenIds->contains(token)) return true;
  // With no vocabulary, or an id missing from it, the token counts as a word start and ends the
  // flush of a window that is not last.
  if (vocabulary && !vocabulary->empty()) {
    if (auto it = vocabulary->find(token); it != vocabulary->end()) {
      if (it->second.starts_with(ASRConstants::sentencePieceWordBoundary)) return false;
      return !it->second.starts_with(' ');
    }
  }
  return false;
}

TdtHypothesis TdtDecoderV3::decodeWithTimings(const TdtDecodeRequest& request, ml::Model& decoderModel,
                                              ml::Model& jointModel, TdtDecoderState& decoderState,
                                              std::stop_token stop) {
  TdtHypothesis empty;
  empty.decState = decoderState;
  if (request.encoderSequenceLength < 2) return empty;
  const EncoderFrameView view(request.encoderOutput, request.encoderSequenceLength, config_.encoderHiddenSize);
  if (request.encoderSequenceLength > view.timeAxisSize()) {
    throw ASRError::processingFailed("Encoder length " + std::to_string(request.encoderSequenceLength) +
                                     " exceeds the " + std::to_string(view.timeAxisSize()) +
                                     " frames of the encoder output");
  }
  const std::int64_t frames = std::min(request.encoderSequenceLength, request.actualAudioFrames);
  std::int64_t start = 0;
  // An explicit frame wins over the carried jump. Otherwise a jump of 3 with context 25 starts at
  // 28, and -40 with 25 is raised to 0. A zero jump without context skips the standard overlap
  // instead of starting at 0.
  if (request.decodeFromFrame) {
    start = std::max(0, *request.decodeFromFrame);
  } else if (!decoderState.timeJump) {
    start = request.contextFrameAdjustment;
  } else if (request.contextFrameAdjustment == 0 && *decoderState.timeJump == 0) {
    start = ASRConstants::standardOverlapFrames;
  } else {
    start = std::max(0, request.contextFrameAdjustment + *decoderState.timeJump);
  }
  // Returns before the state is touched, so the carried time jump survives a window with nothing
  // to decode.
  if (start >= frames) return empty;
  DecodeRun run(config_, modelInference_, request, decoderModel, jointModel, decoderState, view, frames,
                std::move(stop));
  return run.run(start);
}

}  // namespace sonwick
