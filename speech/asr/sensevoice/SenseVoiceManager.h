#pragma once
// SenseVoice: one whole utterance of 16 kHz mono audio to text in a single pass of the
// preprocessor and the CTC encoder, with the tags the model emits (language, emotion, audio
// event) and a probability for every candidate tag of the first three tag frames.
//
// Audio longer than the encoder's largest input is cut at pauses into pieces that fit; their
// texts and tags are joined in order (without a space for Chinese, Cantonese and Japanese), the
// language and the tag scores are those of the first piece.
//
// Threading: calls on one manager run one at a time (a second caller waits); managers share
// nothing but their immutable models.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "speech/asr/sensevoice/SenseVoiceModels.h"
#include "speech/asr/sensevoice/SenseVoiceTagScoring.h"
#include "speech/vocabulary/CtcDecoding.h"

namespace sonwick {

struct SenseVoiceTranscription {
  std::string text;                     // without tags, trimmed of spaces and tabs
  std::optional<std::string> language;  // e.g. "en"
  std::vector<std::string> tags;        // inner texts of every tag, in output order
  SenseVoiceTagScores scores;

  std::optional<SenseVoiceTagScore> emotion() const;  // the most probable emotion
  std::optional<SenseVoiceTagScore> event() const;    // the most probable event
};

class SenseVoiceManager {
 public:
  SenseVoiceManager(SenseVoiceModels models, std::int32_t language, std::int32_t textNorm);

  // Downloads and loads the models, with the default language and text-normalisation prompts.
  static std::unique_ptr<SenseVoiceManager> load(
      SenseVoiceEncoderPrecision precision, const ProgressHandler& progress = {},
      const std::optional<std::filesystem::path>& cacheRoot = std::nullopt, std::stop_token stop = {},
      const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  std::string transcribe(const std::filesystem::path& audioFile);
  std::string transcribe(std::span<const float> audio);
  SenseVoiceTranscription transcribeDetailed(std::span<const float> audio);

  // The encoder input lengths in feature frames, ascending.
  const std::vector<std::int64_t>& encoderFrameCounts() const { return encoderFrameCounts_; }
  const SenseVoiceTagScoring::Candidates& tagCandidates() const { return tagCandidates_; }

  // The lengths the encoder's "speech" input lists (dimension 1 of its rank-3 shapes), or the
  // default buckets when it has no such input or accepts a range.
  static std::vector<std::int64_t> readEncoderFrameCounts(const quillory::ml::Model& encoder);
  // Ids without blanks and repeats (a repeat across a blank is kept).
  static std::vector<int> collapse(const std::vector<int>& ids);
  // Splits raw decoded text into its tags and the text between them.
  static SenseVoiceTranscription splitTags(const std::string& rawText);

 private:
  quillory::ml::MultiArray runPreprocessor(std::span<const float> audio);
  // The logits and the count of valid output frames.
  std::pair<quillory::ml::MultiArray, std::int64_t> runEncoder(const quillory::ml::MultiArray& features);
  std::string ctcDecode(const quillory::ml::MultiArray& logits, std::int64_t validFrames) const;
  SenseVoiceTranscription transcribeFeatures(const quillory::ml::MultiArray& features);
  SenseVoiceTranscription transcribeInPieces(std::span<const float> audio, std::int64_t frames);

  SenseVoiceModels models_;
  std::int32_t language_;
  std::int32_t textNorm_;
  CtcVocabulary vocabulary_;
  SenseVoiceTagScoring::Candidates tagCandidates_;
  std::vector<std::int64_t> encoderFrameCounts_;
  std::vector<float> waveform_;  // scaled samples of the current call
  std::map<std::int64_t, quillory::ml::MultiArray> speechInputs_;  // the encoder's input, by length
  std::mutex mutex_;
};

}  // namespace sonwick
