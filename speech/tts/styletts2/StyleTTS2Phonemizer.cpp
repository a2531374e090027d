/*
 * Turns English text into one phoneme string and, through encode, into symbol ids. phonemize trims
 * and normalises the text, splits it into tokens and takes each one down a fixed chain:
 * punctuation, letter-name override, lexicon, acronym spelling, then the G2P model. The first step
 * with an answer ends the search, and the collected items are joined by spaces. A flag records
 * whether anything was truly resolved, because words passed on as plain letters also add to the
 * output.
 */
#include "speech/tts/styletts2/StyleTTS2Phonemizer.h"

#include <algorithm>

#include "platform/text/Unicode.h"
#include "speech/tts/frontend/english/KokoroAneEnglishPhonemizer.h"
#include "speech/tts/frontend/g2p/G2PModel.h"
#include "speech/tts/frontend/text/EnglishTextNormalizer.h"
#include "speech/tts/styletts2/StyleTTS2Error.h"
#include "speech/tts/styletts2/StyleTTS2TextCleaner.h"
#include "textnorm/api/Nemo.h"

namespace sonwick {
namespace {

namespace text = quillory::text;

// Every character must be in the set. An empty token would pass, having none to fail, so phonemize
// skips empty tokens before asking.
bool isPunctuationToken(const std::string& token) {
  static const std::u32string kPunctuation = U";:,.!?\u00A1\u00BF\u2014\u2026\"\u00AB\u00BB\u201C\u201D ";
  for (const char32_t c : text::scalars(token)) {
    if (kPunctuation.find(c) == std::u32string::npos) return false;
  }
  return true;
}

std::string joined(const std::vector<std::string>& tokens) {
  std::string out;
  for (const auto& token : tokens) out += token;
  return out;
}

}  // namespace

StyleTTS2Phonemizer::StyleTTS2Phonemizer(Table wordToPhonemes, Table caseSensitiveWordToPhonemes,
                                         std::shared_ptr<G2PModel> g2p, NemoTextNormalizer::LibraryCall normalizer)
    : tables_(std::make_shared<const Tables>(Tables{std::move(wordToPhonemes), std::move(caseSensitiveWordToPhonemes)})),
      g2p_(g2p ? std::move(g2p) : G2PModel::shared()),
      normalizer_(normalizer ? std::move(normalizer) : NemoTextNormalizer::libraryCall(nemo_tn_fst, nemo_free_string)) {}

// Works byte by byte: in UTF-8 the bytes of a multi-byte character are never ASCII, so they match
// no case and are copied unchanged. "hOm" becomes "hoʊm".
std::string StyleTTS2Phonemizer::expandDiphthongs(const std::string& phonemes) {
  std::string out;
  out.reserve(phonemes.size() + 8);
  for (const char c : phonemes) {
    switch (c) {
      case 'A': out += "e\u026A"; break;
      case 'I': out += "a\u026A"; break;
      case 'O': out += "o\u028A"; break;
      case 'W': out += "a\u028A"; break;
      case 'Y': out += "\u0254\u026A"; break;
      default: out += c;
    }
  }
  return out;
}

std::vector<std::string> StyleTTS2Phonemizer::tokenize(const std::string& input) {
  std::vector<std::string> tokens;
  std::string word;
  const auto flush = [&] {
    if (!word.empty()) tokens.push_back(std::move(word));
    // A moved-from string has an unspecified value, so it is cleared before the next word is
    // gathered.
    word.clear();
  };
  for (const char32_t c : text::scalars(input)) {
    if (text::isLetter(c) || text::isNumber(c) || c == U'\'' || c == U'-') {
      text::appendUtf8(word, c);
    } else if (text::isWhiteSpace(c)) {
      flush();
    } else {
      // The pending word goes out before the symbol to keep text order: "Hi," gives "Hi" and then
      // ",".
      flush();
      std::string single;
      text::appendUtf8(single, c);
      tokens.push_back(std::move(single));
    }
  }
  flush();
  return tokens;
}

// The exact spelling is tried before the lookup key, so an entry for a particular capitalisation
// wins over the general one. The result may be a found but empty list, which callers must treat as
// a miss.
std::optional<std::vector<std::string>> StyleTTS2Phonemizer::lookup(const std::string& word) const {
  if (const auto found = tables_->caseSensitive.find(word); found != tables_->caseSensitive.end()) return found->second;
  const std::string key = KokoroAneEnglishPhonemizer::lookupKey(word);
  if (key.empty()) return std::nullopt;
  if (const auto found = tables_->caseSensitive.find(key); found != tables_->caseSensitive.end()) return found->second;
  if (const auto found = tables_->word.find(key); found != tables_->word.end()) return found->second;
  return std::nullopt;
}

std::optional<std::string> StyleTTS2Phonemizer::spellLetters(const std::string& word) const {
  std::string spelled;
  for (const auto& letter : text::graphemes(word)) {
    const auto found = tables_->caseSensitive.find(letter);
    if (found == tables_->caseSensitive.end() || found->second.empty()) return std::nullopt;
    if (!spelled.empty()) spelled += ' ';
    spelled += expandDiphthongs(joined(found->second));
  }
  if (spelled.empty()) return std::nullopt;
  return spelled;
}

std::string StyleTTS2Phonemizer::phonemize(const std::string& input) const {
  const std::string trimmed = text::trimmed(input);
  // Blank text returns here; further on it would produce no tokens and end in the exception for
  // unresolved input.
  if (trimmed.empty()) return {};
  const std::string normalized = EnglishTextNormalizer::normalize(trimmed, normalizer_);
  const auto tokens = tokenize(normalized);
  std::vector<std::string> output;
  int lexiconHits = 0;
  int g2pHits = 0;
  bool resolved = false;
  const auto& overrides = EnglishTextNormalizer::letterNameOverrides();
  for (const auto& token : tokens) {
    if (token.empty()) continue;
    if (isPunctuationToken(token)) {
      output.push_back(token);
      resolved = true;
      continue;
    }
    // Overrides come before the lexicon because "US" could otherwise be read through the entry for
    // the pronoun "us".
    if (overrides.contains(token)) {
      if (auto spelled = spellLetters(token)) {
        output.push_back(std::move(*spelled));
        ++lexiconHits;
        resolved = true;
        continue;
      }
      logger_.notice("Letter-name override '" + token +
                     "' unspellable (missing per-letter lexicon entries); falling back to the bundled pronunciation");
    }
    // An entry without phonemes does not count as an answer, and the token goes on down the chain.
    if (const auto entry = lookup(token); entry && !entry->empty()) {
      output.push_back(expandDiphthongs(joined(*entry)));
      ++lexiconHits;
      resolved = true;
      continue;
    }
    // Asked only after the lexicon, so "NASA" with an entry is read as a word while "CIA" without
    // one is spelled out.
    if (EnglishTextNormalizer::isAcronym(token)) {
      if (auto spelled = spellLetters(token)) {
        output.push_back(std::move(*spelled));
        ++lexiconHits;
        resolved = true;
        continue;
      }
    }
    // A symbol without a lexicon entry (an emoji, say) has no spelling the G2P model could read:
    // nothing is spoken for it.
    const auto scalars = text::scalars(token);
    if (std::none_of(scalars.begin(), scalars.end(), [](char32_t c) { return text::isAlphanumeric(c); })) {
      logger_.debug("No pronunciation for the symbol '" + token + "'; skipped");
      continue;
    }
    std::optional<std::vector<std::string>> phonemes;
    try {
      phonemes = g2p_->phonemize(token);
    } catch (const std::exception& error) {
      logger_.warning("G2P failed for '" + token + "': " + error.what() + "; passing graphemes");
      // The letters are kept but resolved stays unset: "zork." succeeds through its full stop,
      // whereas an unknown word alone ends in the exception below.
      output.push_back(token);
      continue;
    }
    if (!phonemes || phonemes->empty()) {
      logger_.notice("G2P returned nil for '" + token + "'; passing graphemes");
      output.push_back(token);
      continue;
    }
    output.push_back(expandDiphthongs(joined(*phonemes)));
    ++g2pHits;
    resolved = true;
  }
  if (!tables_->word.empty()) {
    logger_.debug("Phonemized " + std::to_string(tokens.size()) + " tokens \u2014 lexicon hits: " +
                  std::to_string(lexiconHits) + ", G2P fallback: " + std::to_string(g2pHits));
  }
  // Tests the flag and not whether output is empty, since output may hold only unpronounced words.
  if (!resolved) {
    throw StyleTTS2Error::phonemizationFailed("no words resolved by lexicon or G2P (input='" +
                                              text::graphemePrefix(input, 40) + "')");
  }
  std::string result;
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (i > 0) result += ' ';
    result += output[i];
  }
  return result;
}

std::vector<std::int32_t> StyleTTS2Phonemizer::encode(const std::string& input) const {
  // An exception from phonemize passes through to the caller, so no ids are returned for
  // unresolved text.
  return StyleTTS2TextCleaner::encode(phonemize(input), true);
}

}  // namespace sonwick
