#pragma once
// One window of Canary audio (at most 15 s of 16 kHz mono samples) to the token ids the model
// writes after its prompt, and token ids to text.
//
// Every model sees fixed shapes: the preprocessor 240000 samples, the decoder 188 encoder frames
// and a token sequence of the length its "input_ids" declares (128 when it declares none); masks
// and lengths say which part is real. Decoding is greedy, one decoder and one projection run per
// token, with no key/value cache: each step runs the decoder over the whole sequence and takes
// the hidden state of the last filled position.
//
// Threading: not synchronised; its owner (CanaryManager) runs one window at a time. The input
// buffers are kept between windows.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/ml/Model.h"
#include "platform/ml/MultiArray.h"
#include "speech/asr/canary/CanaryModels.h"

namespace sonwick {

class CanaryWindowDecoder {
 public:
  // Throws std::invalid_argument for an empty prompt.
  CanaryWindowDecoder(CanaryModels models, std::vector<std::int32_t> prompt);

  const std::vector<std::int32_t>& prompt() const { return prompt_; }

  // The tokens after the prompt, without the end token. Samples past 240000 are dropped with a
  // warning. A missing model output throws ASRError::processingFailed; model errors pass through.
  std::vector<int> decodeWindow(std::span<const float> samples);
  std::string tokensToText(const std::vector<int>& tokens) const;

  // Pieces joined, "▁" as a space, "<|...|>" tags removed, spaces and tabs trimmed.
  static std::string tokensToText(const std::vector<int>& tokens, const PieceVocabulary& vocabulary);
  // Index and value of the first largest logit, in storage order; NaN never wins.
  static std::pair<std::int64_t, float> selectToken(const quillory::ml::MultiArray& logits);
  // The last dimension of the decoder's "input_ids", or 128 when it states none.
  static std::int64_t decoderSequenceLength(const quillory::ml::Model& decoder);

 private:
  void runPreprocessor(std::span<const float> samples);
  void runEncoder();
  void prepareEncoderInputs(const quillory::ml::MultiArray& encoded, std::int64_t encoderLength);
  std::vector<int> greedyDecode();

  CanaryModels models_;
  std::vector<std::int32_t> prompt_;
  std::int64_t sequenceLength_;
  quillory::ml::MultiArray audioSignal_, audioLength_, featuresLength_;
  std::size_t paddedSamples_ = 0;  // samples of audioSignal_ that may be non-zero
  quillory::ml::MultiArray processed_, processedLength_;
  quillory::ml::MultiArray embeddings_, encoderMask_, inputIds_, decoderMask_, hidden_;
  // Arrays the models write into, the same for every window and step, so that none of them
  // allocates or frees its outputs (where the models state their output shapes).
  quillory::ml::PredictionOptions processedOutput_, encoderOutput_, decoderOutput_;
};

}  // namespace sonwick
