#pragma once
// The greedy token-and-blank decoder of the multilingual Nemotron streaming model: it turns the
// encoder frames of one chunk into tokens with the step models of a model set.
//
// Step paths, chosen afresh at every step (first match wins):
//   B3 "decoder_joint_noencproj"  logits from the frame's encoder projection (when the chunk has one)
//   B2 "decoder_joint_argmax"     the model's own token choice (only without a vocabulary bias)
//   B1 "decoder_joint"            logits from the encoder frame
//   bare "decoder" + "joint"      prediction network, then the joint on a dense copy of its output
// With a bias and only B2 among the logits paths, B2 runs and the bias only follows the text.
// When the chunk has a projection and the set has "decoder" and "joint_noencproj_batched", runs of
// blank frames are passed over in windows of K frames (one decoder and one batched joint call per
// window); the first frame with a token is emitted from the window's scores and then drained frame
// by frame. Both ways give the same tokens and timings. At most ten tokens are emitted per frame.
//
// A chunk is decoded from a snapshot of the decoder state and never changes the decoder: the
// result carries the new state, the emitted tokens with their timings and the counters, and the
// recogniser commits them with the chunk's encoder caches in one call at the end of the chunk. A
// failed chunk leaves everything as it was.
//
// Threading: `decodeChunk`, `seeded` and `setCustomVocabulary` share the output backings and
// scratch arrays and run one at a time (the recogniser's operation lock); `state`, `commit`,
// `reset` and `counters` touch only the committed state and may run beside a chunk under the
// recogniser's short lock. The step models are shared with other recognisers of the same set.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "platform/ml/MultiArray.h"
#include "speech/asr/parakeet/ASRResult.h"
#include "speech/runtime/AppLogger.h"
#include "speech/streaming/nemotron/NemotronMultilingualTokenizer.h"
#include "speech/streaming/nemotron/NemotronStreamingConfig.h"
#include "speech/streaming/nemotron/NemotronVocabularyBias.h"
#include "speech/streaming/nemotron/SharedNemotronMultilingualModels.h"
#include "speech/vocabulary/CustomVocabulary.h"

namespace sonwick {

// The switches the decoder follows (the recogniser reads them from the environment).
struct NemotronDecoderSwitches {
  // The per-frame loop makes its token inputs anew at every step instead of reusing its own.
  bool tokenPreallocDisabled = false;
  // Speculative windows are used where the models allow them.
  bool speculativeWindows = true;
};

enum class NemotronStepPath { b1, b2, b3, bare };

// What carries over from one chunk to the next.
struct NemotronDecoderState {
  quillory::ml::MultiArray hState;  // f32 [decoderLayers, 1, decoderHidden]
  quillory::ml::MultiArray cState;
  std::int32_t lastToken = 0;       // the blank id after a reset, or the forced language tag
  std::optional<std::string> firstDetectedLanguage;
  std::u32string biasTail;          // the end of the text emitted so far, for the vocabulary bias
};

// Counters the recogniser reports; they only grow.
struct NemotronDecoderCounters {
  std::int64_t specWindowsTotal = 0;
  std::int64_t specWindowsAllBlank = 0;
  std::int64_t specWindowsHitNonBlank = 0;
  std::int64_t stepPredictions = 0;  // every prediction of a step model
  std::uint64_t decNanos = 0;        // wrapping

  NemotronDecoderCounters& operator+=(const NemotronDecoderCounters& other);
};

// The encoder output of one chunk, frame after frame.
struct NemotronEncodedChunk {
  std::span<const float> frames;      // frameCount x width ("encoded", one frame per row)
  std::int64_t frameCount = 0;
  std::int64_t width = 0;
  std::span<const float> projection;  // frameCount x 640 ("encoder_proj"), or empty
  std::int64_t absoluteFrameBase = 0; // encoder frames of all earlier chunks, for the timings
};

// One decoded chunk, to be committed whole.
struct NemotronChunkDecoding {
  NemotronDecoderState state;
  std::vector<int> tokenIds;          // every emitted id, language tags included
  std::vector<TokenTiming> timings;   // one per emitted id that is not a language tag
  NemotronDecoderCounters counters;   // this chunk's increments
};

class NemotronMultilingualDecoder {
 public:
  static constexpr int maxSymbolsPerFrame = 10;
  static constexpr double secondsPerFrame = 0.08;
  static constexpr std::int64_t projectionWidth = 640;

  // Takes the step models of the set and makes the output backings and scratch arrays they need;
  // one that cannot be made is left out. `loader` loads "decoder_joint" for a vocabulary, from the
  // set's model folder, when the set has no step that returns logits.
  explicit NemotronMultilingualDecoder(const SharedNemotronMultilingualModels& models,
                                       NemotronDecoderSwitches switches = {},
                                       const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  // Zero states, the blank as the last token, no language, no emitted text.
  NemotronDecoderState initialState() const;

  const NemotronDecoderState& state() const { return state_; }
  const NemotronDecoderCounters& counters() const { return counters_; }
  // The chunk's state becomes the decoder's; its counters are added.
  void commit(const NemotronChunkDecoding& chunk);
  void reset() { state_ = initialState(); }
  // Sets the state as it stands (a forced prefix seeded, a span re-decoded).
  void restore(NemotronDecoderState state) { state_ = std::move(state); }

  // Decodes a chunk from `from` (a copy of the state taken under the lock that guards `reset`
  // and `commit`). Throws ASRError::processingFailed naming the failed step, or the model
  // runtime's error; the decoder itself is never changed.
  NemotronChunkDecoding decodeChunk(const NemotronEncodedChunk& chunk, const NemotronDecoderState& from);

  // `from` after the language tag `tagId` went through the prediction network once: the tag is
  // the last token and, while none is set, its language the detected one. Nothing when the set
  // has no bare decoder or its outputs lack a state. Prediction errors pass through.
  std::optional<NemotronDecoderState> seeded(const NemotronDecoderState& from, std::int64_t tagId);

  // Rebuilds the bias from the terms (an empty list clears it), loading "decoder_joint" from the
  // model folder when the set has no logits-producing step. Never throws; logs.
  void setCustomVocabulary(const std::vector<CustomVocabularyTerm>& terms);
  bool hasVocabularyBias() const { return bias_ != nullptr; }
  // A bias is set and a step that returns logits from the encoder frame (B1 or bare) exists.
  bool canApplyVocabularyBias() const;

  // The path of a per-frame step, given whether the frame has a projection; none when no model fits.
  std::optional<NemotronStepPath> stepPath(bool hasProjection) const;
  // Frames per speculative window.
  std::int64_t windowSize() const { return windowSize_; }
  // Whether a chunk with (or without) a projection is decoded in speculative windows.
  bool usesSpeculativeWindows(const NemotronEncodedChunk& chunk) const;

 private:
  struct Scratch;
  class ChunkRun;

  // "decoder_joint" from the model folder, when the set lacks it and the folder has it.
  void loadDecoderJointForVocabulary();
  // The chunk carries a 640-wide projection of every frame.
  static bool hasProjection(const NemotronEncodedChunk& chunk);

  SharedNemotronMultilingualModels models_;
  NemotronDecoderSwitches switches_;
  const quillory::ml::ModelLoader* loader_;
  AppLogger logger_{"NemotronMultilingualStreaming"};
  std::shared_ptr<Scratch> scratch_;
  std::unique_ptr<NemotronVocabularyBias> bias_;
  std::int64_t windowSize_ = 8;
  NemotronDecoderState state_;
  NemotronDecoderCounters counters_;
};

}  // namespace sonwick
