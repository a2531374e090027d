#pragma once
// Greedy token-and-duration transducer decoding of one window of encoder output: at each frame
// the joint network names the likeliest token and how many frames to jump; blanks only move time
// forward, other tokens are recorded with their frame, duration and confidence and fed back into
// the decoder. The call can continue from the previous window's state, skip left-context frames,
// withhold the tokens before a frame, keep tokens in a language's script, and finish the tail of
// the last window (the end-of-window flush).
//
// Every index a model returns is checked: a token id outside 0...blank id, a duration class
// outside the bins or an encoder length beyond the encoder output fails with
// ASRError::processingFailed. Not thread-safe: one call per state and decoder at a time.
#include <cstdint>
#include <optional>
#include <set>
#include <stop_token>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/asr/parakeet/ASRConfig.h"
#include "speech/asr/parakeet/TdtDecoderState.h"
#include "speech/asr/parakeet/TdtModelInference.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/Language.h"

namespace sonwick {

struct TdtHypothesis {
  float score = 0;
  std::vector<int> ySequence;
  std::optional<TdtDecoderState> decState;
  std::vector<int> timestamps;  // window frame + global frame offset
  std::vector<int> tokenDurations;
  std::vector<float> tokenConfidences;
  std::vector<int> suppressedTokens;
  std::vector<int> suppressedTimestamps;
  std::optional<int> lastToken;
};

// The arguments of one decode besides the models and the state.
struct TdtDecodeRequest {
  quillory::ml::MultiArray encoderOutput;
  std::int64_t encoderSequenceLength = 0;
  std::int64_t actualAudioFrames = 0;
  int contextFrameAdjustment = 0;
  bool isLastChunk = false;
  std::optional<bool> finalizeTail;  // absent: as isLastChunk
  int globalFrameOffset = 0;
  std::optional<Language> language;
  const Vocabulary* vocabulary = nullptr;
  const std::set<int>* punctuationTokenIds = nullptr;
  std::optional<int> suppressBeforeFrame;
  std::optional<int> decodeFromFrame;
};

class TdtDecoderV3 {
 public:
  TdtDecoderV3(ASRConfig config, AppLogger logger = AppLogger("TDT"));

  // Throws CancelledError when `stop` is requested before a joint prediction.
  TdtHypothesis decodeWithTimings(const TdtDecodeRequest& request, quillory::ml::Model& decoderModel,
                                  quillory::ml::Model& jointModel, TdtDecoderState& decoderState,
                                  std::stop_token stop = {});

  // Frames of a duration class; ASRError::processingFailed outside the bins.
  static int duration(int bin, const std::vector<int>& bins);
  // A token that belongs to the word before it: punctuation, or a piece without a word-start mark.
  static bool continuesWord(int token, const Vocabulary* vocabulary, const std::set<int>* punctuationTokenIds);
  // Replaces a token whose text leaves the language's script by the best top-K candidate in it.
  static void applyLanguageHint(int& token, float& confidence, const std::optional<std::vector<int>>& topKIds,
                                const std::optional<std::vector<float>>& topKLogits, std::optional<Language> language,
                                const Vocabulary* vocabulary, int blankId);
  // For the French hint: a token of the fixed list becomes the best Latin top-K candidate.
  static void replaceFrenchListedToken(int& token, float& confidence, const std::vector<int>& topKIds,
                                       const std::vector<float>& topKLogits, const Vocabulary& vocabulary, int blankId);
  static const std::set<int>& frenchReplaceableTokenIds();

  const ASRConfig& config() const { return config_; }

 private:
  AppLogger logger_;
  ASRConfig config_;
  TdtModelInference modelInference_;
};

}  // namespace sonwick
