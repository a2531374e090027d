/*
 * Turns a French text into phonemes in two passes. The first cleans and tokenizes the text and
 * makes one Item per mark, phrase or word, settling elided heads and stress on the way; the second
 * compares each item with its successor to add liaison, and joinParts puts the spaces back. The
 * passes are separate because a link depends on how the next word sounds. Pronunciations come from
 * the caller's lookup, apart from phrases, elided heads, spelled letters and a few hyphenated
 * pieces, which are settled without it.
 */
#include "speech/tts/frontend/french/FrenchPhonology.h"

#include <unicode/uchar.h>

#include <array>
#include <unordered_map>
#include <unordered_set>

#include "platform/text/Unicode.h"
#include "speech/tts/frontend/french/FrenchSounds.h"

namespace sonwick::FrenchPhonology {

namespace {

namespace text = quillory::text;

using WordSet = std::unordered_set<std::string_view>;

// Each entry of `words` matches one whole token in lower case, so the hyphenated "est-ce" counts
// as one word. The phonemes are used as they stand, stress included.
struct PhraseException {
  std::vector<std::string_view> words;
  std::string_view phonemes;
};
const std::array<PhraseException, 5>& phraseExceptions() {
  static const std::array<PhraseException, 5> table = {{{{"tout", "le", "monde"}, "tulmˈɔ̃d"},
                                                        {{"parce", "que"}, "paʁskˌə"},
                                                        {{"est-ce", "que"}, "ɛs kə"},
                                                        {{"c'est-à-dire"}, "sɛtadˈiʁ"},
                                                        {{"etc"}, "ɛtseteʁˈa"}}};
  return table;
}

// Keyed by the head without its apostrophe: "l'homme" is found under "l".
const std::unordered_map<std::string_view, std::string_view>& elisionPrefixes() {
  static const std::unordered_map<std::string_view, std::string_view> table = {
      {"jusqu", "ʒysk"}, {"lorsqu", "lɔʁsk"}, {"puisqu", "pɥisk"}, {"quoiqu", "kwak"}, {"qu", "k"},
      {"l", "l"},        {"d", "d"},          {"j", "ʒ"},          {"m", "m"},         {"n", "n"},
      {"s", "s"},        {"t", "t"},          {"c", "s"}};
  return table;
}

const WordSet& functionWords() {
  static const WordSet words = {
      "de",     "les",    "la",     "et",     "le",     "des",     "à",      "un",     "est",    "du",    "en",
      "une",    "que",    "qui",    "a",      "il",     "pour",    "dans",   "plus",   "sur",    "au",    "ce",
      "ou",     "se",     "qu",     "leur",   "aux",    "par",     "comme",  "mais",   "autres", "vous",  "ne",
      "tout",   "y",      "ils",    "on",     "leurs",  "peu",     "tous",   "son",    "elle",   "cette", "car",
      "ces",    "sa",     "autre",  "elles",  "toute",  "ses",     "chaque", "sans",   "sous",   "nous",  "entre",
      "très",   "nos",    "dont",   "où",     "vos",    "tel",     "quand",  "lors",   "vers",   "eu",    "toutes",
      "tels",   "près",   "non",    "celles", "furent", "me",      "ceux",   "notre",  "quel",   "cet",   "telle",
      "quelle", "je",     "ni",     "mes",    "chez",   "ça",      "quant",  "dès",    "votre",  "faut",  "sommes",
      "l",      "d",      "j",      "m",      "n",      "s",       "t",      "c",      "jusqu",  "lorsqu", "puisqu",
      "te",     "tu",     "mon",    "ma",     "ton",    "ta",      "pas",    "contre"};
  return words;
}

const WordSet& secondaryStressWords() {
  static const WordSet words = {"avec",   "aussi",  "plusieurs", "cela",     "ainsi",  "beaucoup",  "après",
                                "plupart", "quelques", "encore", "soit",     "assez",  "parmi",     "toujours",
                                "afin",   "presque", "alors",    "avant",    "mieux",  "durant",    "tandis",
                                "rien",   "depuis", "comment",   "quelque",  "néanmoins", "jamais", "loin",
                                "autour", "toutefois", "lorsque", "puisque", "lui"};
  return words;
}

// A token from this set right after a word lifts that word to primary stress. The plain hyphen is
// not in it, so a loose "-" does not count as a pause.
const WordSet& phraseBreakPunctuation() {
  static const WordSet marks = {",", ".", "!", "?", ";", ":", "—", "…", "(", ")", "«", "»", "\"", "“", "”"};
  return marks;
}

const WordSet& hyphenPronouns() {
  static const WordSet words = {"il", "ils", "on", "vous", "nous", "tu", "le", "la", "les", "en", "y", "lui", "leur"};
  return words;
}

const std::unordered_map<std::string_view, std::string_view>& hyphenClitics() {
  static const std::unordered_map<std::string_view, std::string_view> table = {{"je", "ʒ"}, {"ce", "s"}};
  return table;
}

struct Item {
  bool isWord = false;
  // For an item that is not a word, the mark itself.
  std::string phonemes;
  // The lower-case spelling that liaison reads its last letter from. A phrase keeps its last word
  // here, and a bare elided head such as "l'" leaves it empty.
  std::string word;
  bool hAspire = false;
  bool spaceBefore = false;
};

char32_t firstScalar(const std::string& character) {
  const auto scalars = text::scalars(character);
  return scalars.empty() ? 0 : scalars.front();
}
bool isLetter(const std::string& character) { return u_isUAlphabetic(static_cast<UChar32>(firstScalar(character))); }

// Composes accents, so that "e" followed by a combining accent matches the "é" of the tables, and
// turns the curly apostrophe into the plain one that tokenize and the elision code look for.
std::string cleanedUp(std::string_view input) {
  std::string out = text::nfc(input);
  const std::pair<std::string_view, std::string_view> replacements[] = {{"’", "'"}, {"«", "“"}, {"»", "”"}};
  for (const auto& [from, to] : replacements) {
    for (auto at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size())) {
      out.replace(at, from.size(), to);
    }
  }
  return out;
}

// The word's phonemes changed for liaison into `next` when that is a word that does not begin
// with an aspirated h and whose first sound is a vowel, "w" or "j".
std::string linked(const std::string& word, const std::string& phonemes, const Item* next) {
  if (next == nullptr || !next->isWord || next->hAspire) return phonemes;
  // A word without phonemes has no first sound, so nothing links into it.
  const auto first = firstNonStressScalar(next->phonemes);
  if (!first || !(frenchSounds::isVowel(*first) || *first == U'w' || *first == U'j')) return phonemes;
  return liaisonForm(word, phonemes);
}

// Pronounces the pieces between hyphens, then joins them with liaison inside the word: "vont-ils"
// gives "vˈɔ̃" and "il", joined as "vˈɔ̃til". Empty pieces are dropped. The flag returned is that
// of the first piece, the one that meets the word before.
std::pair<std::string, bool> hyphenated(const std::string& rest, const Lookup& lookup) {
  std::vector<std::string> pieces;
  std::string current;
  for (char c : rest) {
    if (c == '-') {
      if (!current.empty()) pieces.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) pieces.push_back(std::move(current));

  std::vector<Item> pronounced;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const std::string& piece = pieces[k];
    std::pair<std::string, bool> result;
    if (k == 0) {
      // A function word in front stays unstressed, so "a-t-il" comes out as "atil".
      result = phonemizeWord(piece, functionWords().contains(piece) ? StressKind::none : StressKind::primary, lookup);
    } else if (piece == "t") {
      result = {"t", false};
    } else if (auto clitic = hyphenClitics().find(piece); clitic != hyphenClitics().end()) {
      result = {std::string(clitic->second), false};
    } else if (hyphenPronouns().contains(piece)) {
      result = phonemizeWord(piece, StressKind::none, lookup);
    } else if (piece == "moi" || piece == "toi") {
      result = phonemizeWord(piece, StressKind::secondary, lookup);
    } else {
      result = phonemizeWord(piece, StressKind::primary, lookup);
    }
    pronounced.push_back({true, std::move(result.first), piece, result.second, false});
  }
  std::string joined;
  for (std::size_t k = 0; k < pronounced.size(); ++k) {
    const Item* next = k + 1 < pronounced.size() ? &pronounced[k + 1] : nullptr;
    joined += next ? linked(pronounced[k].word, pronounced[k].phonemes, next) : pronounced[k].phonemes;
  }
  return {joined, !pronounced.empty() && pronounced.front().hAspire};
}

}  // namespace

// White space is only noted in pendingSpace and handed to the next token, so a run of it counts
// once and trailing space disappears.
std::vector<Token> tokenize(std::string_view input) {
  const auto characters = text::graphemes(input);
  std::vector<Token> tokens;
  bool pendingSpace = false;
  std::size_t i = 0;
  const auto letterAt = [&](std::size_t k) { return k < characters.size() && isLetter(characters[k]); };
  while (i < characters.size()) {
    const std::string& c = characters[i];
    const char32_t first = firstScalar(c);
    if (text::isWhiteSpace(first)) {
      pendingSpace = true;
      ++i;
    } else if (isLetter(c)) {
      std::string word;
      const auto takeRun = [&] {
        while (letterAt(i)) word += characters[i++];
      };
      takeRun();
      // An apostrophe or hyphen joins only when a letter follows: "porte-clés-" gives "porte-clés"
      // and a separate "-".
      while (i + 1 < characters.size() && (characters[i] == "'" || characters[i] == "-") && letterAt(i + 1)) {
        word += characters[i++];
        takeRun();
      }
      // The final apostrophe stays on the word, which lets phonemize tell the elided "l'" from the
      // letter "l".
      if (i < characters.size() && characters[i] == "'") word += characters[i++];
      tokens.push_back({std::move(word), true, pendingSpace});
      pendingSpace = false;
    } else if (u_getIntPropertyValue(static_cast<UChar32>(first), UCHAR_NUMERIC_TYPE) != U_NT_NONE || c == "_") {
      // Digits and "_" give no token but still end a word, so "x_y" becomes "x" and "y". A pending
      // space passes on to what follows.
      ++i;
    } else {
      tokens.push_back({c, false, pendingSpace});
      pendingSpace = false;
      ++i;
    }
  }
  return tokens;
}

std::optional<std::pair<std::size_t, std::string>> matchPhrase(const std::vector<Token>& tokens, std::size_t index) {
  for (const auto& exception : phraseExceptions()) {
    const std::size_t n = exception.words.size();
    if (index + n > tokens.size()) continue;
    bool matched = true;
    for (std::size_t k = 0; k < n && matched; ++k) {
      matched = tokens[index + k].isWord && text::toLower(tokens[index + k].text) == exception.words[k];
    }
    if (matched) return std::pair{n, std::string(exception.phonemes)};
  }
  return std::nullopt;
}

std::string joinParts(const std::vector<OutputPart>& parts) {
  std::string out;
  bool skippedSpace = false, lastWasWord = false;
  for (const auto& part : parts) {
    if (part.text.empty()) {
      skippedSpace = skippedSpace || part.spaceBefore;
      continue;
    }
    // Two words in a row are parted even when the text had no space, as with "x_y". Nothing goes
    // before the first text, so leading space is lost.
    if (!out.empty() && (part.spaceBefore || skippedSpace || (part.isWord && lastWasWord))) out += ' ';
    out += part.text;
    skippedSpace = false;
    lastWasWord = part.isWord;
  }
  return out;
}

std::string phonemize(std::string_view input, const KokoroAneLexicon& lexicon, const Lookup& lookup) {
  const auto tokens = tokenize(cleanedUp(input));
  std::vector<Item> items;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (!token.isWord) {
      items.push_back({false, token.text, "", false, token.spaceBefore});
      continue;
    }
    if (auto phrase = matchPhrase(tokens, i)) {
      const auto& [count, phonemes] = *phrase;
      // The phrase takes its space from its first token and its liaison spelling from its last.
      items.push_back({true, phonemes, text::toLower(tokens[i + count - 1].text), false, token.spaceBefore});
      i += count - 1;
      continue;
    }
    std::string w = text::toLower(token.text);
    const bool endsWithApostrophe = w.ends_with('\'');
    while (w.ends_with('\'')) w.pop_back();
    // Tested on the original token, because lower-casing removes the capitals that mark an
    // abbreviation.
    if (isSpelledAcronym(token.text)) {
      items.push_back({true, spellLetters(w), w, false, token.spaceBefore});
      continue;
    }

    std::string prefix, rest = w;
    // A head standing alone, as in "l' homme": only its prefix is spoken, and the empty rest skips
    // the lookup.
    if (auto elided = elisionPrefixes().find(w); endsWithApostrophe && elided != elisionPrefixes().end()) {
      prefix = elided->second;
      rest.clear();
    } else if (const auto apostrophe = w.find('\''); apostrophe != std::string::npos && !lexicon.lookup(w)) {
      // Reached only when the lexicon lacks the word with its apostrophe, so a whole entry wins
      // over splitting. "qu'il" becomes prefix "k" and rest "il"; "aujourd" is no known head, so
      // "aujourd'hui" stays whole.
      if (auto head = elisionPrefixes().find(std::string_view(w).substr(0, apostrophe)); head != elisionPrefixes().end()) {
        prefix = head->second;
        rest = w.substr(apostrophe + 1);
      }
    }
    std::string core = rest;
    // The rest can still hold an elided head, for instance when the lexicon lists the entire word.
    // Stress and liaison then go by what follows the apostrophe, while the pronunciation is sought
    // for the full rest.
    if (const auto apostrophe = rest.find('\'');
        apostrophe != std::string::npos && elisionPrefixes().contains(std::string_view(rest).substr(0, apostrophe))) {
      core = rest.substr(apostrophe + 1);
    }

    StressKind kind = functionWords().contains(core)          ? StressKind::none
                      : secondaryStressWords().contains(core) ? StressKind::secondary
                                                              : StressKind::primary;
    // The end of the text counts as a full stop, so the last word gets primary stress: the "a" of
    // "qu'il a" is a function word, yet gives "ˈa".
    const std::string nextText = i + 1 < tokens.size() ? tokens[i + 1].text : ".";
    if (kind != StressKind::primary && phraseBreakPunctuation().contains(nextText)) kind = StressKind::primary;

    std::pair<std::string, bool> pronounced;
    // On this path the pieces are looked up, not the hyphenated word as a whole.
    if (rest.find('-') != std::string::npos && kind == StressKind::primary) {
      pronounced = hyphenated(rest, lookup);
    } else if (!rest.empty()) {
      pronounced = phonemizeWord(rest, kind, lookup);
    }
    // The prefix goes in front of any stress mark: "l" and "ˈɔm" make "lˈɔm".
    if (!prefix.empty()) pronounced.first = adjustGeneratedPhonemes(prefix, "") + pronounced.first;
    items.push_back({true, std::move(pronounced.first), std::move(core), pronounced.second, token.spaceBefore});
  }

  std::vector<OutputPart> parts;
  parts.reserve(items.size());
  // Links are worked out from the first pass's phonemes, which is enough because liaison changes a
  // word's end, not the beginning that the word before depends on. For "les amis", "le" meets the
  // vowel of "amˈi" and becomes "lez"; before "hache" the aspirated h keeps it "le".
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    if (!item.isWord) {
      parts.push_back({false, item.phonemes, item.spaceBefore});
    } else {
      parts.push_back({true, linked(item.word, item.phonemes, i + 1 < items.size() ? &items[i + 1] : nullptr),
                       item.spaceBefore});
    }
  }
  return joinParts(parts);
}

}  // namespace sonwick::FrenchPhonology
