#pragma once
// An exception lexicon of a rule-based front end (French, Spanish): word -> phoneme string, and
// the words that begin with an aspirated h. An immutable value.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace sonwick {

class KokoroAneLexicon {
 public:
  KokoroAneLexicon() = default;
  KokoroAneLexicon(std::unordered_map<std::string, std::string> lower,
                   std::unordered_map<std::string, std::string> caseSensitive,
                   std::unordered_set<std::string> hAspireWords);

  // Throws KokoroAneError::inputProcessingFailed when the file is missing, unreadable or invalid.
  static KokoroAneLexicon load(const std::filesystem::path& file);
  // The lexicon with no words.
  static const KokoroAneLexicon& empty();

  // The exact-case entry, else the entry of the lower-cased word; no other normalisation.
  std::optional<std::string> lookup(std::string_view word) const;

  const std::unordered_map<std::string, std::string>& lower() const { return lower_; }
  const std::unordered_map<std::string, std::string>& caseSensitive() const { return caseSensitive_; }
  const std::unordered_set<std::string>& hAspireWords() const { return hAspireWords_; }

 private:
  std::unordered_map<std::string, std::string> lower_;
  std::unordered_map<std::string, std::string> caseSensitive_;
  std::unordered_set<std::string> hAspireWords_;
};

}  // namespace sonwick
