#pragma once
// The French front end of the Kokoro engine: text to one IPA phoneme string. Words come from a
// small override table, then the exception lexicon; the words neither knows are sent to a
// fallback (the neural model), one at a time and once per word over the object's life, and its
// answers are remembered (nothing is remembered as an empty string). The text is analysed twice:
// first to collect the missing words, then with their answers to give the result.
// Calls may run at the same time: the passes and the cache run under the object's lock, which is
// let go while the fallback runs.
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>

#include "speech/tts/frontend/french/FrenchPhonology.h"
#include "speech/tts/frontend/lexicon/KokoroAneLexicon.h"

namespace sonwick {

class FrenchG2P {
 public:
  // One word in, its phonemes (or none) out; may throw. It should give up when the stop token is
  // raised.
  using Fallback = std::function<std::optional<std::string>(const std::string& word, std::stop_token)>;

  FrenchG2P(KokoroAneLexicon lexicon, Fallback fallback);

  // Throws the fallback's error, or CancelledError once `stop` is raised before a fallback call.
  std::string phonemize(std::string_view text, std::stop_token stop = {});

  // Fixed pronunciations that win over the lexicon, corrected and stressed as generated ones.
  static const std::unordered_map<std::string, std::string>& pronunciationOverrides();
  // The override, else the lexicon's entry with its aspirated-h mark.
  std::optional<FrenchPhonology::WordLookup> lookupWord(const std::string& word) const;

  // What the fallback gave so far, by word ("" for nothing).
  std::unordered_map<std::string, std::string> fallbackCache() const;

 private:
  const KokoroAneLexicon lexicon_;
  const Fallback fallback_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::string> fallbackCache_;
};

}  // namespace sonwick
