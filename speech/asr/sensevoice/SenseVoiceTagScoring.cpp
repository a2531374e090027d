/*
 * Turns the logits of the tag frames into ranked probabilities. A caller gets the tag ids of a
 * vocabulary from candidates and the leading rows of the model output from queryFrameLogits, then
 * passes one row with one kind's list to scores. The softmax runs over that list alone, so
 * probabilities sum to one within a kind and not over the vocabulary. Nothing is kept between
 * calls except the constant tag tables.
 */
#include "speech/asr/sensevoice/SenseVoiceTagScoring.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "speech/asr/sensevoice/ArgmaxPerFrame.h"

namespace sonwick::SenseVoiceTagScoring {

// The order counts: candidates keeps it, and scores leaves tags of equal probability in it.
const std::vector<std::string>& emotionTags() {
  static const std::vector<std::string> tags{"HAPPY",   "SAD",       "ANGRY", "NEUTRAL",    "FEARFUL",
                                             "DISGUSTED", "SURPRISED", "OTHER", "EMO_UNKNOWN"};
  return tags;
}

const std::vector<std::string>& eventTags() {
  static const std::vector<std::string> tags{"Speech", "BGM",    "Laughter", "Applause",     "Cry",      "Sneeze",
                                             "Breath", "Cough",  "Sing",     "Speech_Noise", "Event_UNK"};
  return tags;
}

const std::set<std::string>& languageCodes() {
  static const std::set<std::string> codes{"zh", "en", "yue", "ja", "ko", "nospeech"};
  return codes;
}

std::vector<std::vector<float>> queryFrameLogits(const quillory::ml::MultiArray& logits, std::int64_t k) {
  if (k < 1) return {};
  return frameRows(logits, k);
}

Candidates candidates(const PieceVocabulary& vocabulary) {
  std::map<std::string, std::int64_t> tagIds;
  for (const auto& [id, text] : vocabulary) {
    // More than four characters means at least one between the markers: "<|en|>" has six and
    // yields "en", while "<||>" is passed over. If two ids carry the same tag, the one visited
    // last wins.
    if (text.size() > 4 && text.starts_with("<|") && text.ends_with("|>")) tagIds[text.substr(2, text.size() - 4)] = id;
  }
  Candidates result;
  const auto pick = [&](const std::vector<std::string>& names, std::vector<Candidate>& into) {
    for (const auto& name : names) {
      if (const auto it = tagIds.find(name); it != tagIds.end()) into.push_back({it->second, name});
    }
  };
  pick(emotionTags(), result.emotion);
  pick(eventTags(), result.event);
  for (const auto& [tag, id] : tagIds) {
    // Just A to Z rule a tag out, so one made of digits or punctuation counts as a language too.
    // The table in languageCodes is not consulted.
    const bool lowerCase = std::none_of(tag.begin(), tag.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    if (lowerCase && tag.find("itn") == std::string::npos) result.language.push_back({id, tag});
  }
  // tagIds runs in alphabetical order, so the list has to be put into id order here.
  std::stable_sort(result.language.begin(), result.language.end(),
                   [](const Candidate& a, const Candidate& b) { return a.id < b.id; });
  return result;
}

std::vector<SenseVoiceTagScore> scores(const std::vector<float>& row, const std::vector<Candidate>& candidates) {
  std::vector<const Candidate*> kept;
  for (const auto& candidate : candidates) {
    // The range tests must come before the read of the row, which would otherwise go out of
    // bounds.
    if (candidate.id >= 0 && candidate.id < static_cast<std::int64_t>(row.size()) && std::isfinite(row[candidate.id])) {
      kept.push_back(&candidate);
    }
  }
  if (kept.empty()) return {};
  float top = row[kept.front()->id];
  // Subtracting the largest logit makes the largest exponent 0, so exp cannot overflow. Logits 2
  // and 1 give 1 and 0.368, a sum of 1.368, hence 0.731 and 0.269.
  for (const auto* candidate : kept) top = std::max(top, row[candidate->id]);
  std::vector<float> exps;
  float sum = 0;
  for (const auto* candidate : kept) {
    exps.push_back(std::exp(row[candidate->id] - top));
    sum += exps.back();
  }
  if (!(sum > 0)) return {};
  std::vector<SenseVoiceTagScore> result;
  for (std::size_t i = 0; i < kept.size(); ++i) result.push_back({kept[i]->tag, exps[i] / sum});
  std::stable_sort(result.begin(), result.end(),
                   [](const SenseVoiceTagScore& a, const SenseVoiceTagScore& b) { return a.probability > b.probability; });
  return result;
}

}  // namespace sonwick::SenseVoiceTagScoring
