#pragma once
// What SenseVoice says besides the words: its tag frames (language, emotion, audio event) turned
// into a probability for every candidate tag of the vocabulary, a softmax within each kind.
//
// Pure; may run on any thread.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/ml/MultiArray.h"
#include "speech/asr/sensevoice/ModelFolder.h"

namespace sonwick {

struct SenseVoiceTagScore {
  std::string tag;  // the tag's inner text, such as "HAPPY"
  float probability = 0;
  bool operator==(const SenseVoiceTagScore&) const = default;
};

// Each list sorted by falling probability.
struct SenseVoiceTagScores {
  std::vector<SenseVoiceTagScore> language;
  std::vector<SenseVoiceTagScore> emotion;
  std::vector<SenseVoiceTagScore> event;
  bool operator==(const SenseVoiceTagScores&) const = default;
  static SenseVoiceTagScores empty() { return {}; }
};

namespace SenseVoiceTagScoring {

struct Candidate {
  std::int64_t id = 0;
  std::string tag;
  bool operator==(const Candidate&) const = default;
};

struct Candidates {
  std::vector<Candidate> language;
  std::vector<Candidate> emotion;
  std::vector<Candidate> event;
};

const std::vector<std::string>& emotionTags();
const std::vector<std::string>& eventTags();
const std::set<std::string>& languageCodes();

// The first min(k, F) frames of [1, F, V] logits.
std::vector<std::vector<float>> queryFrameLogits(const quillory::ml::MultiArray& logits, std::int64_t k);
// The vocabulary's "<|...|>" entries by kind: emotion and event in table order, language (lower
// case, without "itn") by id.
Candidates candidates(const PieceVocabulary& vocabulary);
// Softmax over the candidates' logits in `row` (candidates out of range or not finite left out).
std::vector<SenseVoiceTagScore> scores(const std::vector<float>& row, const std::vector<Candidate>& candidates);

}  // namespace SenseVoiceTagScoring

}  // namespace sonwick
