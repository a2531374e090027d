#pragma once
// Transcribing the microphone while it records: the audio processor grows one buffer of the
// take, and a loop transcribes the whole buffer again whenever more than one second of new audio
// has arrived (optionally only when the energy test hears voice), decoding from the end of the
// last confirmed segment. The newest few segments of a pass stay unconfirmed until a later pass
// confirms them. Every change of the state record is reported with the old and the new record.
//
// The transcriber's operations run one at a time: `startStreamTranscription` runs the loop on
// the calling thread until `stopStreamTranscription` (from any thread) ends it; energy refreshes
// and progress reports are applied between the loop's steps. The state callback runs inside the
// state change and must not call back into the transcriber.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "speech/runtime/Sleeper.h"
#include "whisper/pipeline/TranscribeTask.h"

namespace murmel {

class AudioStreamTranscriber {
 public:
  struct State {
    bool isRecording = false;
    std::int64_t currentFallbacks = 0;
    std::int64_t lastBufferSize = 0;
    float lastConfirmedSegmentEndSeconds = 0;
    std::vector<float> bufferEnergy;
    std::string currentText;
    std::vector<TranscriptionSegment> confirmedSegments;
    std::vector<TranscriptionSegment> unconfirmedSegments;
    std::vector<std::string> unconfirmedText;
  };
  using StateChangeCallback = std::function<void(const State& oldState, const State& newState)>;

  AudioStreamTranscriber(std::shared_ptr<AudioEncoding> audioEncoder, std::shared_ptr<FeatureExtracting> featureExtractor,
                         std::shared_ptr<SegmentSeeking> segmentSeeker, std::shared_ptr<TextDecoding> textDecoder,
                         std::shared_ptr<const WhisperTokenizer> tokenizer, std::shared_ptr<AudioProcessing> audioProcessor,
                         DecodingOptions decodingOptions, std::int64_t requiredSegmentsForConfirmation = 2,
                         float silenceThreshold = 0.3f, std::int64_t compressionCheckWindow = 60, bool useVAD = true,
                         StateChangeCallback stateChangeCallback = {}, sonwick::Sleeper& sleeper = sonwick::Sleeper::real());

  // Stops a recording it started, so no captured buffer reaches it afterwards.
  ~AudioStreamTranscriber();

  // Records and transcribes until stopped. Throws what starting the microphone throws; an error
  // of a pass is logged and ends the loop.
  void startStreamTranscription();
  void stopStreamTranscription();
  State state() const;
  // Takes in one progress report of the running pass: its text becomes the current text, and a
  // shorter text at an unchanged fallback count keeps the replaced one as an earlier hypothesis.
  void applyProgress(const TranscriptionProgress& progress);

  // false (stop the window) when the newest tokens repeat or the average log-probability falls
  // below the threshold; otherwise no opinion.
  static std::optional<bool> earlyStopDecision(const TranscriptionProgress& progress, const DecodingOptions& options,
                                               std::int64_t compressionCheckWindow);

 private:
  void change(const std::function<void(State&)>& edit);
  void transcribeNewAudio();
  std::shared_ptr<TranscriptionResult> transcribeSnapshot(const std::vector<float>& samples);

  mutable std::recursive_mutex mutex_;
  State state_;
  StateChangeCallback stateChangeCallback_;
  std::int64_t requiredSegmentsForConfirmation_;
  bool useVAD_;
  float silenceThreshold_;
  std::int64_t compressionCheckWindow_;
  std::unique_ptr<TranscribeTask> transcribeTask_;
  std::shared_ptr<AudioProcessing> audioProcessor_;
  DecodingOptions decodingOptions_;
  sonwick::Sleeper& sleeper_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace murmel
