#pragma once
// The text decoder: the wrapper of the "TextDecoder" model with its key/value cache. It makes
// the decoder inputs of a transcription, lays out the prompt of a window, runs one model step,
// writes each step's cache update, decodes a window token by token (filters, sampler, progress
// reports that may stop the window early, the fallback verdict) and detects the spoken language
// from the first position. Several transcriptions may use one decoder at once, each with its
// own inputs; the tokenizer and extra filters are guarded by a lock.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "whisper/core/Decoding.h"
#include "whisper/pipeline/LogitsFilters.h"
#include "whisper/pipeline/MLModels.h"
#include "whisper/pipeline/TokenSampler.h"
#include "whisper/tokenizer/WhisperTokenizer.h"

namespace murmel {

struct TextDecoderStep {
  quillory::ml::MultiArray logits;
  DecodingCache cache;  // key and value updates of the step, its alignment weights when given
};

class TextDecoding {
 public:
  virtual ~TextDecoding() = default;
  virtual std::shared_ptr<const WhisperTokenizer> tokenizer() const = 0;
  virtual void setTokenizer(std::shared_ptr<const WhisperTokenizer> tokenizer) = 0;
  virtual bool isModelMultilingual() const = 0;
  virtual void setModelMultilingual(bool multilingual) = 0;
  virtual bool supportsWordTimestamps() const = 0;
  virtual std::optional<std::int64_t> logitsSize() const = 0;
  virtual std::vector<std::shared_ptr<const LogitsFiltering>> logitsFilters() const = 0;
  virtual void setLogitsFilters(std::vector<std::shared_ptr<const LogitsFiltering>> filters) = 0;
  virtual std::optional<std::int64_t> kvCacheEmbedDim() const = 0;
  virtual std::optional<std::int64_t> kvCacheMaxSequenceLength() const = 0;
  virtual std::optional<std::int64_t> windowSize() const = 0;
  virtual std::optional<std::int64_t> embedSize() const = 0;

  virtual std::optional<TextDecoderStep> predictLogits(const DecodingInputs& inputs, const quillory::ml::MultiArray& encoderOutput,
                                                       std::stop_token stop = {}) = 0;
  // Fresh inputs for a transcription with the given prompt. Throws
  // WhisperError.prepareDecoderInputsFailed when the model's sizes cannot be read.
  virtual DecodingInputs prepareDecoderInputs(const std::vector<std::int64_t>& prompt) const;
  // Writes the window prompt into the inputs: [previous text] start, [language, task],
  // timestamp or no-timestamps token, [prefix]. Throws WhisperError.tokenizerUnavailable.
  virtual void prefillDecoderInputs(DecodingInputs& inputs, const std::optional<DecodingOptions>& options) const;
  virtual DecodingResult decodeText(const quillory::ml::MultiArray& encoderOutput, DecodingInputs& inputs,
                                    TokenSampling& sampler, const DecodingOptions& options,
                                    const ProgressCallback& callback = {}, std::stop_token stop = {}) = 0;
  virtual DecodingResult detectLanguage(const quillory::ml::MultiArray& encoderOutput, DecodingInputs& inputs,
                                        TokenSampling& sampler, const DecodingOptions& options, float temperature,
                                        std::stop_token stop = {}) = 0;

  // Writes one step's key and value updates into the caches at `insertAtIndex` (element types
  // converted when they differ). Throws WhisperError.decodingLogitsFailed when the shapes do not fit.
  static void updateKVCache(const quillory::ml::MultiArray& keyTensor, const quillory::ml::MultiArray& keySlice,
                            const quillory::ml::MultiArray& valueTensor, const quillory::ml::MultiArray& valueSlice,
                            std::int64_t insertAtIndex);
  // Writes one step's alignment weights into row insertAtIndex + 1 (nothing when it is outside).
  static void updateAlignmentWeights(const quillory::ml::MultiArray& alignmentTensor,
                                     const quillory::ml::MultiArray& alignmentSlice, std::int64_t insertAtIndex);
};

class TextDecoder : public TextDecoding, public WhisperMLModel {
 public:
  std::shared_ptr<const WhisperTokenizer> tokenizer() const override;
  void setTokenizer(std::shared_ptr<const WhisperTokenizer> tokenizer) override;
  bool isModelMultilingual() const override;
  void setModelMultilingual(bool multilingual) override;
  bool supportsWordTimestamps() const override;
  std::optional<std::int64_t> logitsSize() const override;
  std::vector<std::shared_ptr<const LogitsFiltering>> logitsFilters() const override;
  void setLogitsFilters(std::vector<std::shared_ptr<const LogitsFiltering>> filters) override;
  std::optional<std::int64_t> kvCacheEmbedDim() const override;
  std::optional<std::int64_t> kvCacheMaxSequenceLength() const override;
  std::optional<std::int64_t> windowSize() const override;
  std::optional<std::int64_t> embedSize() const override;

  void unloadModel() override;
  // None without a model. Throws CancelledError when stopped, ModelError from the runtime.
  std::optional<TextDecoderStep> predictLogits(const DecodingInputs& inputs, const quillory::ml::MultiArray& encoderOutput,
                                               std::stop_token stop = {}) override;
  DecodingResult decodeText(const quillory::ml::MultiArray& encoderOutput, DecodingInputs& inputs, TokenSampling& sampler,
                            const DecodingOptions& options, const ProgressCallback& callback = {},
                            std::stop_token stop = {}) override;
  DecodingResult detectLanguage(const quillory::ml::MultiArray& encoderOutput, DecodingInputs& inputs,
                                TokenSampling& sampler, const DecodingOptions& options, float temperature,
                                std::stop_token stop = {}) override;
  std::vector<std::shared_ptr<const LogitsFiltering>> prepareLogitsFilters(const DecodingOptions& options,
                                                                           std::int64_t prefilledCacheSize,
                                                                           std::int64_t initialPromptIndex,
                                                                           const WhisperTokenizer& tokenizer) const;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const WhisperTokenizer> tokenizer_;
  bool multilingual_ = false;
  std::vector<std::shared_ptr<const LogitsFiltering>> filters_;
  std::shared_ptr<const LanguageLogitsFilter> languageLogitsFilter_;
  std::mutex earlyStopMutex_;
  std::map<std::string, bool> earlyStop_;
};

}  // namespace murmel
