#pragma once
// The window geometry of the sliding-window recogniser (left context, centre chunk, right
// context, in seconds of 16 kHz audio), the two numbers of its confirmation rule, and the
// recogniser's public error type. The whole window must fit the model's input of 240,000 samples;
// `validate` says so, and the recogniser checks it when a run starts.
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "speech/asr/parakeet/ASRConfig.h"
#include "speech/audio/AudioSampleSource.h"
#include "speech/runtime/Language.h"

namespace sonwick {

class SlidingWindowAsrError : public std::runtime_error {
 public:
  enum class Kind {
    streamAlreadyExists,
    audioBufferProcessingFailed,
    audioConversionFailed,
    modelProcessingFailed,
    invalidConfiguration,
    modelsNotLoaded,
    bufferOverflow
  };
  static SlidingWindowAsrError streamAlreadyExists(AudioSource source);
  static SlidingWindowAsrError audioBufferProcessingFailed(std::exception_ptr underlying);
  static SlidingWindowAsrError audioConversionFailed(std::exception_ptr underlying);
  static SlidingWindowAsrError modelProcessingFailed(std::exception_ptr underlying);
  static SlidingWindowAsrError invalidConfiguration(const std::string& message);
  static SlidingWindowAsrError modelsNotLoaded();
  static SlidingWindowAsrError bufferOverflow();

  Kind kind() const { return kind_; }
  const std::exception_ptr& underlying() const { return underlying_; }

 private:
  SlidingWindowAsrError(Kind kind, const std::string& description, std::exception_ptr underlying = nullptr)
      : std::runtime_error(description), kind_(kind), underlying_(std::move(underlying)) {}
  Kind kind_;
  std::exception_ptr underlying_;
};

struct SlidingWindowAsrConfig {
  double chunkSeconds = 11.0;
  double hypothesisChunkSeconds = 2.0;
  double leftContextSeconds = 2.0;
  double rightContextSeconds = 2.0;
  double minContextForConfirmation = 10.0;
  double confirmationThreshold = 0.85;
  std::optional<TdtConfig> tdtConfig;
  std::optional<Language> language;

  static SlidingWindowAsrConfig defaults();
  static SlidingWindowAsrConfig streaming();
  // The hypothesis chunk is half the chunk, at most 1 s.
  static SlidingWindowAsrConfig custom(double chunkDuration, double confirmationThreshold);

  SlidingWindowAsrConfig applying(const TdtConfig& tdt) const;
  SlidingWindowAsrConfig applying(std::optional<Language> language) const;

  // The three durations in samples, each truncated on its own.
  std::int64_t leftSamples() const;
  std::int64_t chunkSamples() const;
  std::int64_t rightSamples() const;
  std::int64_t windowSamples() const { return leftSamples() + chunkSamples() + rightSamples(); }
  // The recogniser core's configuration: the defaults with this configuration's decoder settings.
  ASRConfig asrConfig() const;
  // Throws SlidingWindowAsrError::invalidConfiguration when a window exceeds 240,000 samples.
  void validate() const;
};

}  // namespace sonwick
