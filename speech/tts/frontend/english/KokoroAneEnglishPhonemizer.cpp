/*
 * Converts English text to phonemes in one pass over its tokens. The public phonemize trims the
 * text, folds apostrophe variants, splits it into words and single symbols, then either glues a
 * symbol to the element before it or sends the word to phonemizeWord. That method tries its
 * sources in a fixed order, first hit wins, and calls itself for the parts of hyphenated words and
 * the stems of possessives. The tables are set in the constructor and only read afterwards.
 * convertToBritish is a separate rewrite of finished phonemes, which phonemize does not call.
 */
#include "speech/tts/frontend/english/KokoroAneEnglishPhonemizer.h"

#include <unicode/uchar.h>

#include "platform/errors/DomainError.h"
#include "platform/text/Unicode.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/frontend/g2p/G2PModel.h"
#include "speech/tts/frontend/text/EnglishTextNormalizer.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {

namespace {

namespace text = quillory::text;

const AppLogger& logger() {
  static const AppLogger instance("KokoroAneEnglishPhonemizer");
  return instance;
}

// An empty string gives 0, which is neither letter, number nor white space. The tests below judge
// a grapheme by its first scalar alone, so a letter followed by combining marks still counts as a
// letter.
char32_t firstScalar(std::string_view character) {
  const auto scalars = text::scalars(character);
  return scalars.empty() ? 0 : scalars.front();
}
bool isLetter(std::string_view character) { return u_isUAlphabetic(static_cast<UChar32>(firstScalar(character))); }
// Any Unicode numeric type counts, so "²" stays inside a word token, although lookupKey later
// drops it because it is no decimal digit.
bool isNumber(std::string_view character) {
  return u_getIntPropertyValue(static_cast<UChar32>(firstScalar(character)), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}
bool isWhiteSpace(std::string_view character) { return text::isWhiteSpace(firstScalar(character)); }

std::string joined(const std::vector<std::string>& tokens) {
  std::string out;
  for (const auto& token : tokens) out += token;
  return out;
}

// The tokenizer, the contraction list and the possessive rules compare with the ASCII apostrophe
// only, so this has to run before tokenize.
std::string normalizeApostrophes(const std::string& input) {
  std::string out;
  for (const auto& c : text::graphemes(input)) {
    out += (c == "\u2019" || c == "\u2018" || c == "\u02BC") ? "'" : c;
  }
  return out;
}

// The whole run of letters after the apostrophe must match, in any case: "'Cause" is accepted,
// while "'twix" is not and leaves its apostrophe as a separate token.
bool startsLeadingContraction(const std::vector<std::string>& chars, std::size_t apostrophe) {
  static const std::set<std::string> contractions = {"'cause", "'em", "'til", "'tis", "'twas", "'twere"};
  if (apostrophe + 1 >= chars.size() || !isLetter(chars[apostrophe + 1])) return false;
  std::string run = "'";
  for (std::size_t i = apostrophe + 1; i < chars.size() && isLetter(chars[i]); ++i) run += chars[i];
  return contractions.contains(text::toLower(run));
}

bool endsWithPossessive(const std::string& lower) { return lower.ends_with("'s"); }

// The word without its final "'s", when that leaves a stem that does not end in an apostrophe.
std::optional<std::string> possessiveStem(const std::string& word) {
  // The last two graphemes are cut off without a look at what they are, so callers test
  // endsWithPossessive first. "A's" gives "A"; a bare "'s" has no stem and gives nothing.
  const auto chars = text::graphemes(word);
  if (chars.size() < 2) return std::nullopt;
  std::string stem;
  for (std::size_t i = 0; i + 2 < chars.size(); ++i) stem += chars[i];
  if (stem.empty() || stem.ends_with('\'')) return std::nullopt;
  return stem;
}

}  // namespace

KokoroAneEnglishPhonemizer::KokoroAneEnglishPhonemizer(Table wordToPhonemes, Table caseSensitiveWordToPhonemes,
                                                       std::unordered_map<std::string, std::string> customLexicon,
                                                       std::set<std::string> allowedPunctuation, bool british)
    : wordToPhonemes_(std::move(wordToPhonemes)),
      caseSensitiveWordToPhonemes_(std::move(caseSensitiveWordToPhonemes)),
      customLexicon_(std::move(customLexicon)),
      allowedPunctuation_(std::move(allowedPunctuation)),
      british_(british) {}

// The result can be empty, as for "--", and phonemizeWord checks for that before it asks the
// fallback. Dropped characters close up: "Ca-fé's" becomes "café's".
std::string KokoroAneEnglishPhonemizer::lookupKey(const std::string& word) {
  std::string key;
  for (char32_t c : text::scalars(text::toLower(word))) {
    if (text::isLetter(c) || text::isMark(c) || text::isDecimalDigit(c) || c == U'\'') text::appendUtf8(key, c);
  }
  return key;
}

std::vector<std::string> KokoroAneEnglishPhonemizer::tokenize(const std::string& input) {
  std::vector<std::string> tokens;
  std::string current;
  // Ends the word being built, if there is one. Every symbol calls this before adding itself,
  // which keeps tokens in text order.
  const auto emit = [&] {
    if (!current.empty()) tokens.push_back(std::move(current));
    current.clear();
  };
  const auto chars = text::graphemes(input);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const auto& c = chars[i];
    if (isWhiteSpace(c)) {
      emit();
    } else if (isLetter(c) || isNumber(c) || c == "-") {
      current += c;
    } else if (c == "'") {
      // An apostrophe belongs to the word only with a word open before it and a letter or number
      // after it. "don't" stays whole, but "cats'" becomes "cats" and "'".
      const bool inner = !current.empty() && i + 1 < chars.size() && (isLetter(chars[i + 1]) || isNumber(chars[i + 1]));
      if (inner || (current.empty() && startsLeadingContraction(chars, i))) {
        current += c;
      } else {
        emit();
        tokens.push_back(c);
      }
    } else {
      emit();
      tokens.push_back(c);
    }
  }
  // The text may end inside a word, with no separator left to flush it.
  emit();
  return tokens;
}

// The exact spelling wins over the key, so an entry "gif" also serves "GIF". An empty entry is
// still returned as a found value, unlike an empty one in lexiconLookup.
std::optional<std::string> KokoroAneEnglishPhonemizer::customEntry(const std::string& word) const {
  if (auto found = customLexicon_.find(word); found != customLexicon_.end()) return found->second;
  if (auto found = customLexicon_.find(lookupKey(word)); found != customLexicon_.end()) return found->second;
  return std::nullopt;
}

// Tries the case-sensitive table by exact spelling and then by key, and after it the general table
// by lower-cased word and then by key. Trying the word before the key lets an entry with a hyphen
// match, since the key has lost it. An entry without tokens counts as no result.
std::optional<std::string> KokoroAneEnglishPhonemizer::lexiconLookup(const std::string& word) const {
  const auto key = lookupKey(word);
  const std::vector<std::string>* entry = nullptr;
  if (!caseSensitiveWordToPhonemes_.empty()) {
    if (auto found = caseSensitiveWordToPhonemes_.find(word); found != caseSensitiveWordToPhonemes_.end()) {
      entry = &found->second;
    } else if (auto byKey = caseSensitiveWordToPhonemes_.find(key); byKey != caseSensitiveWordToPhonemes_.end()) {
      entry = &byKey->second;
    }
  }
  if (!entry) {
    if (auto found = wordToPhonemes_.find(text::toLower(word)); found != wordToPhonemes_.end()) {
      entry = &found->second;
    } else if (auto byKey = wordToPhonemes_.find(key); byKey != wordToPhonemes_.end()) {
      entry = &byKey->second;
    }
  }
  if (!entry || entry->empty()) return std::nullopt;
  return joined(*entry);
}

std::optional<std::string> KokoroAneEnglishPhonemizer::spellLetters(const std::string& word) const {
  const auto chars = text::graphemes(word);
  if (chars.empty()) return std::nullopt;
  std::string out;
  for (const auto& c : chars) {
    // Letters are looked up in the case they are written in. One missing letter voids the whole
    // spelling, so a word is never half spelled: "FAB" gives "ɛf A bi" or nothing.
    auto found = caseSensitiveWordToPhonemes_.find(c);
    if (found == caseSensitiveWordToPhonemes_.end() || joined(found->second).empty()) return std::nullopt;
    if (!out.empty()) out += ' ';
    out += joined(found->second);
  }
  return out;
}

// The ending follows the last grapheme of the stem's phonemes, not its spelling: "kæt" takes "s",
// "dɔɡ" takes "z", and "bʌs" takes "ᵻz", or "ɪz" in British mode. Both callers pass non-empty
// phonemes.
std::string KokoroAneEnglishPhonemizer::possessiveSuffix(const std::string& stemPhonemes) const {
  const auto chars = text::graphemes(stemPhonemes);
  const std::string last = chars.empty() ? "" : chars.back();
  static const std::set<std::string> voiceless = {"p", "t", "k", "f", "\u03b8"};
  static const std::set<std::string> sibilant = {"s", "z", "\u0283", "\u0292", "\u02a7", "\u02a4"};
  if (voiceless.contains(last)) return "s";
  if (sibilant.contains(last)) return british_ ? "\u026az" : "\u1d7bz";
  return "z";
}

// The order of the steps is the priority of the sources, so moving one changes pronunciations.
// With allowFallback false, only the tables and the rules over them are used, and a miss comes
// back as nullopt without calling the fallback.
std::optional<std::string> KokoroAneEnglishPhonemizer::phonemizeWord(const std::string& word, bool allowFallback,
                                                                     const Fallback& fallback,
                                                                     std::stop_token stop) const {
  const auto key = lookupKey(word);
  const auto lower = text::toLower(word);
  // An empty custom entry ends the search too: the word becomes an empty element instead of going
  // on to the lexicon.
  if (auto custom = customEntry(word)) return custom;
  // This must precede the lexicon, whose lower-cased lookup would read "US" as the word "us".
  if (EnglishTextNormalizer::letterNameOverrides().contains(word)) {
    if (auto spelled = spellLetters(word)) return spelled;
    logger().warning("Letter-name override '" + word +
                     "' unspellable (missing per-letter lexicon entries); falling back to the bundled pronunciation");
  }
  if (auto found = lexiconLookup(word)) return found;
  // Only acronyms the lexicon lacks get here, so "NASA" is spoken as a word when it has an entry.
  if (EnglishTextNormalizer::isAcronym(word)) {
    if (auto spelled = spellLetters(word)) return spelled;
  }
  const bool hyphenated = word.find('-') != std::string::npos;
  // Looks for the compound as a whole before it is split, so an entry for "mother-in-law" would
  // also serve "mother-in-law's". Without one, the split below leaves the ending to the last part,
  // "law's".
  if (hyphenated && endsWithPossessive(lower)) {
    if (auto stem = possessiveStem(word)) {
      auto phonemes = customEntry(*stem);
      if (!phonemes) phonemes = lexiconLookup(*stem);
      if (phonemes && !phonemes->empty()) return *phonemes + possessiveSuffix(*phonemes);
    }
  }
  if (hyphenated) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= word.size()) {
      auto end = word.find('-', start);
      if (end == std::string::npos) end = word.size();
      // Leading, trailing and doubled hyphens give no empty parts.
      if (end > start) parts.push_back(word.substr(start, end - start));
      start = end + 1;
    }
    // Parts contain no hyphen, so the recursion cannot split again. A single part, as from
    // "dog's-", is not retried on its own; the word goes on whole.
    if (parts.size() >= 2) {
      std::string out;
      bool complete = true;
      for (const auto& part : parts) {
        auto phonemes = phonemizeWord(part, allowFallback, fallback, stop);
        // One part without phonemes discards the others. "in-qq" asks the fallback for "qq", and
        // after that fails the last step asks for "inqq".
        if (!phonemes || phonemes->empty()) {
          complete = false;
          break;
        }
        out += (out.empty() ? "" : " ") + *phonemes;
      }
      if (complete) return out;
    }
  }
  if (text::graphemes(lower).size() > 2 && endsWithPossessive(lower)) {
    if (auto stem = possessiveStem(word)) {
      // The fallback is barred for the stem, so an unknown "zork's" reaches it below as one word
      // with its ending, not as "zork" plus a suffix.
      auto phonemes = phonemizeWord(*stem, false, fallback, stop);
      if (phonemes && !phonemes->empty()) return *phonemes + possessiveSuffix(*phonemes);
    }
  }
  if (allowFallback && !key.empty()) {
    std::optional<std::vector<std::string>> tokens;
    try {
      tokens = fallback(key, stop);
    } catch (...) {
      logger().warning("G2P failed on word '" + key + "': " + quillory::describe(std::current_exception()));
      // A throwing fallback ends the whole phonemize call, while one that returns nothing costs
      // just this word.
      throw;
    }
    if (tokens && !tokens->empty()) return joined(*tokens);
    logger().warning("G2P returned nil for word '" + key + "' \u2014 skipping");
  }
  return std::nullopt;
}

std::string KokoroAneEnglishPhonemizer::phonemize(const std::string& input, G2PModel& model,
                                                  std::stop_token stop) const {
  return phonemize(input, [&model](const std::string& key, std::stop_token) { return model.phonemize(key); }, stop);
}

std::string KokoroAneEnglishPhonemizer::phonemize(const std::string& input, const Fallback& fallback,
                                                  std::stop_token stop) const {
  const auto trimmedText = text::trimmed(input);
  if (trimmedText.empty()) throw KokoroAneError::inputProcessingFailed("(empty input)");
  std::vector<std::string> elements;
  for (const auto& token : tokenize(normalizeApostrophes(trimmedText))) {
    if (stop.stop_requested()) throw quillory::CancelledError();
    // Longer tokens made of hyphens, such as "--", are not caught here and go through
    // phonemizeWord, where their empty key yields nothing.
    if (text::graphemes(token).size() == 1 && !isLetter(token) && !isNumber(token)) {
      if (!allowedPunctuation_.contains(token)) continue;
      // Punctuation joins the last element present, even if a word between them was skipped: "cat
      // qqq, dog" gives "kæt, dɔɡ" when "qqq" is unknown. With no element yet it starts one, so ",
      // cat" gives ", kæt".
      if (elements.empty()) {
        elements.push_back(token);
      } else {
        elements.back() += token;
      }
      continue;
    }
    if (auto phonemes = phonemizeWord(token, true, fallback, stop)) elements.push_back(std::move(*phonemes));
  }
  std::string out;
  for (std::size_t i = 0; i < elements.size(); ++i) out += (i == 0 ? "" : " ") + elements[i];
  if (out.empty()) throw KokoroAneError::inputProcessingFailed("produced no phonemes for input '" + trimmedText + "'");
  return out;
}

// Works in three passes: single symbols are replaced, then each "ɹ" is kept, changed or dropped,
// then the open vowels are adjusted. The last pass depends on the length marks the second one
// adds.
std::string KokoroAneEnglishPhonemizer::convertToBritish(const std::string& phonemes) {
  std::vector<std::string> mapped;
  for (const auto& c : text::graphemes(phonemes)) {
    if (c == "O") {
      mapped.push_back("Q");
    } else if (c == "\u1d7b") {
      mapped.push_back("\u026a");
    } else if (c == "\u027e" || c == "T" || c == "\u0294") {
      mapped.push_back("t");
    } else {
      mapped.push_back(c);
    }
  }
  static const std::set<std::string> vowels = {"A", "I", "O", "Q", "W", "Y", "a", "\u00e6", "e", "i", "o", "u",
                                               "\u0251", "\u0252", "\u0254", "\u0259", "\u025b", "\u025c", "\u026a",
                                               "\u028a", "\u028c", "\u1d4a", "\u1d7b", "\u02d0"};
  std::vector<std::string> copied;
  for (std::size_t i = 0; i < mapped.size(); ++i) {
    if (mapped[i] != "\u0279") {
      copied.push_back(mapped[i]);
      continue;
    }
    // Stress marks are stepped over, so the "ɹ" in "ɛɹˈi" is seen to stand before a vowel and
    // stays.
    std::size_t next = i + 1;
    while (next < mapped.size() && (mapped[next] == "\u02c8" || mapped[next] == "\u02cc")) ++next;
    if (next < mapped.size() && vowels.contains(mapped[next])) {
      copied.push_back(mapped[i]);
      continue;
    }
    // With no vowel after it, "ɹ" depends on the symbol written before it: "bɔɹn" becomes "bɔːn",
    // "tʊɹ" becomes "tʊə", and after "ə" it vanishes. After anything else, or at the start, it
    // stays, as in "hAɹ".
    const std::string last = copied.empty() ? "" : copied.back();
    if (last == "\u025c" || last == "\u0251" || last == "\u0254" || last == "\u025b") {
      copied.push_back("\u02d0");
    } else if (last == "\u026a" || last == "\u028a" || last == "I" || last == "W") {
      copied.push_back("\u0259");
    } else if (last != "\u0259") {
      copied.push_back(mapped[i]);
    }
  }
  std::string out;
  for (std::size_t i = 0; i < copied.size(); ++i) {
    if (copied[i] == "\u00e6") {
      out += "a";
    } else if (copied[i] == "\u0251" && (i + 1 >= copied.size() || copied[i + 1] != "\u02d0")) {
      out += "\u0252";
    } else {
      out += copied[i];
    }
  }
  return out;
}

}  // namespace sonwick
