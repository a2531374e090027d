#pragma once
// The Paradee converter from written Hindi, French and Spanish to phoneme text, which also gives
// single English words a pronunciation. The text is normalised (digits, quotation marks,
// invisible characters, danda, French digit grouping, the percent sign), cut into tokens at white
// space, each token into leading punctuation, a word core and trailing punctuation, each core
// into digit runs (spoken through the language's number table) and other runs, whose
// pronunciation comes from the lexicon (with the neighbouring characters as context, then alone)
// or from the neural model, the unknown words of one call in batches of up to 64. Hyphen-minus
// signs are removed from the result.
//
// Immutable; calls run the model on the calling thread (not concurrently on one model).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/tts/paradee/ParadeeConstants.h"
#include "speech/tts/paradee/ParadeeG2PData.h"

namespace sonwick {

class ParadeeG2P {
 public:
  struct Word {
    std::u32string core;  // the token without its leading and trailing punctuation
    std::size_t start = 0;  // scalars cut from the front
    bool lead = false;
    bool trail = false;
    bool operator==(const Word&) const = default;
  };

  ParadeeG2P(ParadeeG2PData data, std::shared_ptr<quillory::ml::Model> model)
      : data_(std::move(data)), model_(std::move(model)) {}

  // Throws ParadeeError predictionFailed for the model's failures.
  std::string phonemize(const std::string& text, ParadeeLanguage language) const;
  // Nothing for a word with a digit or without a word character.
  std::optional<std::string> englishWord(const std::string& word, bool british) const;

  static std::u32string normalizedScalars(const std::string& text, ParadeeLanguage language);
  static std::optional<Word> makeWord(const std::u32string& token);

  const ParadeeG2PData& data() const { return data_; }

 private:
  struct Job {
    ParadeeLanguage language;
    std::string left, word, right;
  };
  std::vector<std::string> resolveJobs(const std::vector<Job>& jobs, ParadeeLanguage language) const;
  std::vector<std::string> neuralPhonemes(const std::vector<Job>& jobs) const;
  std::vector<std::string> predictBatch(const std::vector<std::vector<std::int32_t>>& batch) const;

  ParadeeG2PData data_;
  std::shared_ptr<quillory::ml::Model> model_;
};

}  // namespace sonwick
