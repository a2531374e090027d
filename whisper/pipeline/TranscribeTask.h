#pragma once
// One transcription of one 16 kHz sample array: the clips of the options are walked in windows
// of the model's size; each window is padded, turned into log-mel features and encoder output,
// decoded with temperature fallback, cut into segments (with word timings when asked) and the
// seek advanced. A task runs once; its steps run one after another on the calling thread, and a
// stop request is honoured before every window's features, decoding and model step.
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "whisper/audio/AudioProcessor.h"
#include "whisper/core/Decoding.h"
#include "whisper/core/Progress.h"
#include "whisper/pipeline/MLModels.h"
#include "whisper/pipeline/SegmentSeeker.h"
#include "whisper/pipeline/TextDecoder.h"

namespace murmel {

class TranscribeTask {
 public:
  TranscribeTask(TranscriptionTimings currentTimings, std::shared_ptr<Progress> progress,
                 std::shared_ptr<AudioProcessing> audioProcessor, std::shared_ptr<AudioEncoding> audioEncoder,
                 std::shared_ptr<FeatureExtracting> featureExtractor, std::shared_ptr<SegmentSeeking> segmentSeeker,
                 std::shared_ptr<TextDecoding> textDecoder, std::shared_ptr<const WhisperTokenizer> tokenizer);
  virtual ~TranscribeTask() = default;

  const std::shared_ptr<const WhisperTokenizer>& tokenizer() const { return tokenizer_; }
  SegmentCallback segmentDiscoveryCallback;

  virtual void windowPreprocess(const quillory::ml::MultiArray& paddedSamples, std::int64_t seek, std::int64_t segmentSize) {}
  virtual std::vector<TranscriptionSegment> windowPostProcess(std::int64_t seek, std::int64_t segmentSize,
                                                              std::vector<TranscriptionSegment> originalSegments) {
    return originalSegments;
  }

  // Throws WhisperError (transcriptionFailed, decodingFailed, ...), model errors and
  // CancelledError.
  std::shared_ptr<TranscriptionResult> run(const std::vector<float>& audioArray,
                                           const std::optional<DecodingOptions>& decodeOptions = std::nullopt,
                                           const ProgressCallback& callback = {}, std::stop_token stop = {});
  std::shared_ptr<TranscriptionResult> finalizeTranscriptionResult(const std::vector<std::int64_t>& tokens,
                                                                   std::vector<TranscriptionSegment> segments,
                                                                   const std::optional<std::string>& language,
                                                                   const TranscriptionTimings& timings) const;

  const TranscriptionTimings& timings() const { return timings_; }
  const std::shared_ptr<Progress>& progress() const { return progress_; }

 protected:
  // Decodes one window at rising temperatures until an attempt needs no fallback.
  virtual DecodingResult decodeWindow(const quillory::ml::MultiArray& encoderOutput, const DecodingOptions& options,
                                      DecodingInputs& inputs, std::optional<std::string>& detectedLanguage,
                                      const ProgressCallback& callback, std::stop_token stop);

 private:
  TranscriptionTimings timings_;
  std::shared_ptr<Progress> progress_;
  std::shared_ptr<AudioProcessing> audioProcessor_;
  std::shared_ptr<AudioEncoding> audioEncoder_;
  std::shared_ptr<FeatureExtracting> featureExtractor_;
  std::shared_ptr<SegmentSeeking> segmentSeeker_;
  std::shared_ptr<TextDecoding> textDecoder_;
  std::shared_ptr<const WhisperTokenizer> tokenizer_;
};

}  // namespace murmel
