/*
 * Runs French text through FrenchPhonology twice, because the word lookup it is given cannot wait
 * for the slow fallback while the lock is held. The first pass gathers the words that neither the
 * overrides nor the lexicon know, the fallback then fills a cache for them, and the second pass
 * produces the result with that cache at hand. The mutex guards the cache, which outlives the call
 * and is shared by concurrent ones.
 */
#include "speech/tts/frontend/french/FrenchG2P.h"

#include <unicode/uchar.h>

#include <vector>

#include "platform/errors/DomainError.h"
#include "platform/text/Unicode.h"

namespace sonwick {

namespace {

namespace text = quillory::text;
using FrenchPhonology::WordLookup;

// An empty word is refused, and so is one with a digit, hyphen or apostrophe; phonemize does not
// send such words to the fallback.
bool onlyLetters(const std::string& word) {
  for (char32_t c : text::scalars(word)) {
    if (!u_isUAlphabetic(static_cast<UChar32>(c)) && !text::isMark(c)) return false;
  }
  return !word.empty();
}

}  // namespace

FrenchG2P::FrenchG2P(KokoroAneLexicon lexicon, Fallback fallback)
    : lexicon_(std::move(lexicon)), fallback_(std::move(fallback)) {}

const std::unordered_map<std::string, std::string>& FrenchG2P::pronunciationOverrides() {
  static const std::unordered_map<std::string, std::string> table = {
      {"est", "ɛ"},  {"fils", "fis"}, {"as", "a"},  {"plus", "ply"}, {"y", "i"},    {"eu", "y"},
      {"tous", "tu"}, {"os", "ɔs"},   {"eus", "y"}, {"un", "œ̃"},     {"ai", "e"},   {"eut", "y"},
      {"six", "sis"}, {"es", "ɛ"},    {"août", "ut"}, {"dix", "dis"}, {"ces", "se"}, {"pays", "pɛi"}};
  return table;
}

// Overrides match the exact spelling and win over the lexicon. Only lexicon results carry the
// h-aspiré flag.
std::optional<WordLookup> FrenchG2P::lookupWord(const std::string& word) const {
  if (auto found = pronunciationOverrides().find(word); found != pronunciationOverrides().end()) {
    return WordLookup::generated(found->second);
  }
  if (auto phonemes = lexicon_.lookup(word)) {
    return WordLookup::lexicon(std::move(*phonemes), lexicon_.hAspireWords().contains(text::toLower(word)));
  }
  return std::nullopt;
}

std::unordered_map<std::string, std::string> FrenchG2P::fallbackCache() const {
  std::lock_guard lock(mutex_);
  return fallbackCache_;
}

std::string FrenchG2P::phonemize(std::string_view input, std::stop_token stop) {
  std::vector<std::string> missing;
  {
    std::lock_guard lock(mutex_);
    // The result of this pass is dropped; it runs for the words it collects.
    FrenchPhonology::phonemize(input, lexicon_, [&](const std::string& word) {
      auto found = lookupWord(word);
      if (!found) missing.push_back(word);
      return found;
    });
  }
  for (const auto& word : missing) {
    {
      std::lock_guard lock(mutex_);
      // Also skips repeats, since a word listed twice is cached after its first turn.
      if (fallbackCache_.contains(word) || !onlyLetters(word)) continue;
    }
    if (stop.stop_requested()) throw quillory::CancelledError();
    // The lock is let go while the fallback runs, so other calls go on meanwhile.
    auto phonemes = fallback_(word, stop);
    std::lock_guard lock(mutex_);
    // An empty string records a miss, so later calls do not ask again; the second pass treats it
    // as not found.
    fallbackCache_[word] = phonemes.value_or("");
  }
  std::lock_guard lock(mutex_);
  return FrenchPhonology::phonemize(input, lexicon_, [&](const std::string& word) -> std::optional<WordLookup> {
    if (auto found = lookupWord(word)) return found;
    if (auto cached = fallbackCache_.find(word); cached != fallbackCache_.end() && !cached->second.empty()) {
      return WordLookup::generated(cached->second);
    }
    return std::nullopt;
  });
}

}  // namespace sonwick
