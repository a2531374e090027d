// The conversion of LuxTtsG2p: text to tokens, compounds and chunks; each chunk's units, its
// part-of-speech context and its variant choice; and the fallbacks for words the lexicon lacks.
#include <algorithm>

#include "platform/text/Unicode.h"
#include "speech/tts/luxtts/LuxTtsEnglishNormalizer.h"
#include "speech/tts/luxtts/LuxTtsG2p.h"

namespace sonwick {
namespace {

namespace text = quillory::text;

// Membership here decides where placeStress puts its mark and whether a following sound counts as
// a vowel for linking, so a vowel left out shifts stress and loses vowel variants.
constexpr std::u32string_view kVowels = U"aeiou\u00E6\u0251\u0250\u0254\u0259\u025B\u025C\u026A\u028A\u028C\u0289\u0252\u025A\u1D7B";
constexpr char32_t kPrimary = U'\u02C8';
constexpr char32_t kSecondary = U'\u02CC';
const std::string kPrimaryMark = "\u02C8";
const std::string kSecondaryMark = "\u02CC";
// These marks can end a chunk in phonemizeNormalized, while the brackets below leave the chunk
// whole and just put a boundary before its next item.
constexpr std::u32string_view kClausePunctuation = U",.!?;:";
constexpr std::u32string_view kBrackets = U"\"'()[]\u00AB\u00BB";
constexpr char32_t kEllipsis = U'\u2026';
const std::string kDot = "d\u02C8\u0251\u02D0t";
const std::string kExclamation = "\u02C8\u025Bkskl\u0259m\u02CCe\u026A\u0283\u0259n";

std::string utf8(std::u32string_view scalars) {
  std::string out;
  for (const char32_t c : scalars) text::appendUtf8(out, c);
  return out;
}

bool isVowel(char32_t c) { return kVowels.find(c) != std::u32string_view::npos; }
bool isVowel(const std::optional<char32_t>& c) { return c && isVowel(*c); }
bool hasPrimaryStress(std::string_view s) { return s.find(kPrimaryMark) != std::string_view::npos; }
bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
std::string lower(std::string_view s) { return text::toLower(s); }
// Three bytes are replaced because U+2019 takes three in UTF-8. The search restarts from the front
// each time and ends because the replacement holds no such character.
std::string withStraightApostrophes(std::string s) {
  for (std::size_t at; (at = s.find("\u2019")) != std::string::npos;) s.replace(at, 3, "'");
  return s;
}
std::optional<char32_t> lastScalar(std::string_view s) {
  const auto all = text::scalars(s);
  if (all.empty()) return std::nullopt;
  return all.back();
}
std::string dropLastScalar(std::string_view s) {
  auto all = text::scalars(s);
  if (!all.empty()) all.pop_back();
  return utf8(all);
}
// Stress marks are skipped so that a stressed word still shows its real first sound: "ˈɔl" gives
// ɔ. Empty text or bare marks give no value, which the variant rules read as neither a vowel nor
// ɹ.
std::optional<char32_t> firstPhone(std::string_view s) {
  for (const char32_t c : text::scalars(s)) {
    if (c != kPrimary && c != kSecondary) return c;
  }
  return std::nullopt;
}

// Reduces a word to the form the flag sets are searched with. The lower-case word "i" has no key,
// so it just lets the counters run down; capital "I" does get the key "i".
std::optional<std::string> flagKey(const std::string& word) {
  if (word == "i") return std::nullopt;
  const std::string w = withStraightApostrophes(lower(word));
  // The three irregular forms must come before the general n't rule, which would cut them to "wo",
  // "ca" and "sha". That rule turns "hadn't" into "had".
  if (w == "won't") return "will";
  if (w == "can't") return "can";
  if (w == "shan't") return "shall";
  if (endsWith(w, "n't")) return w.substr(0, w.size() - 3);
  if (endsWith(w, "'ll")) return "will";
  if (endsWith(w, "'ve")) return "have";
  // Possessives land here too: "cat's" is looked up as "is".
  if (endsWith(w, "'s")) return "is";
  return w;
}

// True for empty text as well, so callers test the length first.
bool onlyLetters(std::string_view s) {
  const auto all = text::scalars(s);
  return std::all_of(all.begin(), all.end(), [](char32_t c) { return text::isLetter(c); });
}

}  // namespace

// What follows a unit, and where it stands in its chunk.
struct LuxTtsG2p::Choice {
  bool atEnd = false;
  bool atStart = false;
  // Has no value at the end of the chunk, or when the next unit's output holds no sounds.
  std::optional<char32_t> nextFirst;
  // Set by a quote or bracket before the next unit, or by a pause placed before it.
  bool nextBoundary = false;
  // Once a unit further right carries primary stress, this stays set for every unit to its left in
  // the chunk.
  bool stressAnywhereRight = false;
};

// Drops existing stress marks and puts the given one before the first vowel: "ˌbi" with ˈ becomes
// "bˈi". With no vowel the mark goes in front, so empty input returns the bare mark.
std::string LuxTtsG2p::placeStress(std::string_view pronunciation, std::string_view mark) {
  std::u32string q;
  for (const char32_t c : text::scalars(pronunciation)) {
    if (c != kPrimary && c != kSecondary) q.push_back(c);
  }
  const auto vowel = std::find_if(q.begin(), q.end(), [](char32_t c) { return isVowel(c); });
  const auto at = vowel == q.end() ? 0 : static_cast<std::size_t>(vowel - q.begin());
  return utf8(std::u32string_view(q).substr(0, at)) + std::string(mark) + utf8(std::u32string_view(q).substr(at));
}

// The last scalar alone picks the ending: s, z, ʃ and ʒ take ɪz, the voiceless p, t, k, f and θ
// take s, and the rest take z. So "bʌs" gives "bʌsɪz" and "dɔg" gives "dɔgz". Empty input stays
// empty.
std::string LuxTtsG2p::appendPluralSuffix(std::string_view pronunciation) {
  const auto last = lastScalar(pronunciation);
  if (!last) return std::string(pronunciation);
  if (std::u32string_view(U"sz\u0283\u0292").find(*last) != std::u32string_view::npos) {
    return std::string(pronunciation) + "\u026Az";
  }
  if (std::u32string_view(U"ptkf\u03B8").find(*last) != std::u32string_view::npos) {
    return std::string(pronunciation) + "s";
  }
  return std::string(pronunciation) + "z";
}

// Splits a word where its letter case changes. A capital followed by lower-case letters belongs to
// them, so "HTMLParser" gives "HTML" and "Parser". A digit starts a part of its own.
std::vector<std::string> LuxTtsG2p::splitCaseRuns(std::string_view word) {
  const std::u32string w = text::scalars(word);
  // The apostrophe counts as lower case so that it stays with the letter before it: "O'Neil" gives
  // "O'" and "Neil".
  const auto isLower = [](char32_t c) { return text::isLowercase(c) || c == U'\''; };
  std::vector<std::string> parts;
  std::u32string pending;
  std::size_t m = 0;
  while (m < w.size()) {
    if (text::isUppercase(w[m])) {
      std::size_t q = m;
      while (q < w.size() && text::isUppercase(w[q])) ++q;
      const std::u32string run = w.substr(m, q - m);
      if (q == w.size() || !isLower(w[q])) {
        parts.push_back(utf8(run));
        pending.clear();
      } else {
        // The run's last capital is held back in pending; the next round of the loop adds the
        // lower-case letters to it and stores the part.
        if (run.size() >= 2) parts.push_back(utf8(run.substr(0, run.size() - 1)));
        pending = run.substr(run.size() - 1);
      }
      m = q;
    } else {
      pending.push_back(w[m++]);
      while (m < w.size() && isLower(w[m])) pending.push_back(w[m++]);
      parts.push_back(utf8(pending));
      pending.clear();
    }
  }
  std::erase_if(parts, [](const std::string& part) { return part.empty(); });
  return parts;
}

// Joins letter names without spaces, the last with primary stress and the others with secondary.
// Characters that aren't letters are dropped, so a word of digits gives empty text. A letter
// without a name leaves just its stress mark.
std::string LuxTtsG2p::spellLetters(std::string_view word) const {
  std::u32string letters;
  for (const char32_t c : text::scalars(lower(word))) {
    if (text::isLetter(c)) letters.push_back(c);
  }
  std::string out;
  for (std::size_t k = 0; k < letters.size(); ++k) {
    const auto found = letters_.find(utf8(std::u32string_view(&letters[k], 1)));
    out += placeStress(found == letters_.end() ? std::string() : found->second,
                       k + 1 == letters.size() ? kPrimaryMark : kSecondaryMark);
  }
  return out;
}

// Tries the cheapest guess first: a known stem plus a plural or possessive ending, then spelling
// for capitals, then the parts of a mixed-case word. A suffix whose stem has no row falls through
// to the next test. Stems use their mid form, because no context reaches this method.
std::string LuxTtsG2p::fallbackPronunciation(std::string_view word) const {
  const std::string lw = withStraightApostrophes(lower(word));
  for (const std::string_view suffix : {std::string_view("'s"), std::string_view("s'")}) {
    if (endsWith(lw, suffix)) {
      if (const Row* row = lookupRow(lw.substr(0, lw.size() - suffix.size()))) return appendPluralSuffix(row->mid);
    }
  }
  if (endsWith(lw, "s")) {
    if (const Row* row = lookupRow(lw.substr(0, lw.size() - 1))) return appendPluralSuffix(row->mid);
  }
  // An apostrophe keeps a capitalised word out of this branch, so "CAB'S" goes on to be split into
  // "CA", "B'" and "S".
  if (text::scalars(word).size() > 1 && text::toUpper(word) == word && word.find('\'') == std::string_view::npos) {
    return spellLetters(word);
  }
  const auto parts = splitCaseRuns(word);
  // A single part means there is no case change to split at. Spelling it here also ends the
  // recursion below.
  if (parts.size() < 2) return spellLetters(word);
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto scalars = text::scalars(parts[i]);
    std::string piece;
    if (scalars.size() == 1 && text::isLetter(scalars[0])) {
      const auto found = letters_.find(lower(parts[i]));
      piece = placeStress(found == letters_.end() ? std::string() : found->second, kPrimaryMark);
    } else if (const Row* row = lookupRow(parts[i])) {
      piece = row->mid;
    } else {
      // The recursion ends because there are at least two parts, each shorter than the word that
      // was split.
      piece = fallbackPronunciation(parts[i]);
    }
    // The space is added even when the piece is empty, so "abc1" ends in a space here;
    // phonemizeNormalized later collapses and trims such spaces.
    out += (i ? " " : "") + piece;
  }
  return out;
}

// The tests run from strongest to weakest: end of chunk, reduced form, pause, link to ɹ, link to a
// vowel, chunk start, then mid. The first form that is both fitting and present wins, so changing
// the order changes the speech.
std::string LuxTtsG2p::chooseVariant(const Row& row, const Choice& c, bool startAllowed) const {
  if (c.atEnd) return row.final.value_or(row.mid);
  // A word is reduced when no primary stress follows anywhere in the chunk and no boundary comes
  // next.
  if (row.unstr && !c.stressAnywhereRight && !c.nextBoundary) {
    const std::string& unstr = *row.unstr;
    if (row.vowel && isVowel(c.nextFirst) && !row.mid.empty()) {
      const auto last = lastScalar(row.mid);
      const bool unstrEndsWithLast = lastScalar(unstr) == last;
      // The row's vowel form belongs to the full form, so its link is carried over to the reduced
      // one. With mid ʌə, vowel ʌəɹ and unstr ə, the result is əɹ.
      if (*row.vowel == row.mid + "\u0279" && unstrEndsWithLast) return unstr + "\u0279";
      // The same for a last sound that becomes a flap: mid ɪt, vowel ɪɾ and unstr ət give əɾ. Both
      // forms must end in the same sound, or the swap would replace the wrong one.
      if (*row.vowel == dropLastScalar(row.mid) + "\u027E" && unstrEndsWithLast) {
        return dropLastScalar(unstr) + "\u027E";
      }
    }
    return unstr;
  }
  if (c.nextBoundary) return row.pause.value_or(row.mid);
  if (c.nextFirst == U'\u0279' && row.rvar) return *row.rvar;
  if (isVowel(c.nextFirst) && row.vowel) return *row.vowel;
  if (startAllowed && c.atStart && row.start) return *row.start;
  return row.mid;
}

// Spelling comes before any lookup, so a word in capitals is read from the lexicon just when its
// lower-case form is in allcapsWords_. Single letters such as "A" skip that test. A homograph
// reading is returned as it stands, without variant choice; if the key has no reading, the lexicon
// row decides.
std::string LuxTtsG2p::pronounceWord(const std::string& t, const std::optional<std::string>& key,
                                     const Choice& c) const {
  if (text::scalars(t).size() >= 2 && text::toUpper(t) == t && onlyLetters(t) && !allcapsWords_.contains(lower(t))) {
    return spellLetters(t);
  }
  if (key) {
    if (const auto entry = homographs_.find(lower(t)); entry != homographs_.end()) {
      if (const auto reading = entry->second.find(*key); reading != entry->second.end()) return reading->second;
    }
  }
  const Row* row = lookupRow(t);
  if (!row) return fallbackPronunciation(t);
  return chooseVariant(*row, c, true);
}

// Start forms win over final ones, so a phrase that fills its whole chunk uses its start form if
// it has one. The list of words must not be empty.
std::string LuxTtsG2p::pronouncePhrase(const PhraseEntry& entry, const std::vector<std::string>& words,
                                       const Choice& c) const {
  const auto first = text::scalars(words.front());
  const bool cap = !first.empty() && text::isUppercase(first[0]);
  if (c.atStart && cap && entry.startcap) return *entry.startcap;
  if (c.atStart && entry.start) return *entry.start;
  if (c.atEnd && entry.final) return *entry.final;
  if (c.nextFirst && !c.atEnd && !c.nextBoundary) {
    if (c.nextFirst == U'\u0279' && entry.rvar) return *entry.rvar;
    if (isVowel(c.nextFirst) && entry.vowel) return *entry.vowel;
  }
  if (!c.atEnd) {
    if (cap && entry.midcap) return *entry.midcap;
    if (entry.mid) return *entry.mid;
  }
  // Reached when the phrase was accepted but none of its forms fits here, for example one with
  // just mid at the end of a chunk. The words are then read one by one, and the last may take its
  // own final form.
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const Row* row = lookupRow(words[i]);
    std::string piece;
    if (!row) {
      piece = fallbackPronunciation(words[i]);
    } else {
      piece = c.atEnd && i + 1 == words.size() && row->final ? *row->final : row->mid;
    }
    out += (i ? " " : "") + piece;
  }
  return out;
}

// A row for the whole hyphenated word wins. Otherwise the parts are joined without spaces, and
// just the last one adapts to what follows, since the others have a fixed neighbour. There must be
// at least one part.
std::string LuxTtsG2p::pronounceCompound(const std::vector<std::string>& parts, const Choice& c) const {
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) joined += (i ? "-" : "") + parts[i];
  if (const Row* row = lookupRow(joined)) return chooseVariant(*row, c, true);
  std::string out;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const Row* row = lookupRow(parts[i]);
    out += row ? row->mid : fallbackPronunciation(parts[i]);
  }
  const std::string& last = parts.back();
  if (text::scalars(last).size() >= 2 && text::toUpper(last) == last && onlyLetters(last) &&
      !allcapsWords_.contains(lower(last))) {
    return out + spellLetters(last);
  }
  const Row* row = lookupRow(last);
  // The start form is ruled out because atStart describes the whole compound, and its last part
  // doesn't open the chunk.
  return out + (row ? chooseVariant(*row, c, false) : fallbackPronunciation(last));
}

// Works in three passes: group items into units, run forward to gather word-class context and
// pauses, then run backward to pronounce. The result has one string per unit, not per item, and a
// string may be empty. boundaries[i] says that a boundary lies before item i.
std::vector<std::string> LuxTtsG2p::pronounceChunk(const std::vector<Item>& items, bool atStartFlag,
                                                   const std::vector<bool>& boundaries) const {
  enum class Kind { phrase, word, hyph, literal };
  struct Unit {
    Kind kind;
    std::size_t first = 0, count = 1;
    const PhraseEntry* phrase = nullptr;
  };
  const std::size_t n = items.size();
  const auto wordText = [&](std::size_t i) -> const std::string* {
    const auto* word = std::get_if<Word>(&items[i]);
    return word ? &word->text : nullptr;
  };
  const auto boundary = [&](std::size_t i) { return i < boundaries.size() && boundaries[i]; };

  std::vector<Unit> units;
  for (std::size_t w = 0; w < n;) {
    if (std::holds_alternative<Hyph>(items[w])) {
      units.push_back({Kind::hyph, w});
      ++w;
      continue;
    }
    if (std::holds_alternative<Literal>(items[w])) {
      units.push_back({Kind::literal, w});
      ++w;
      continue;
    }
    // Longest match first, so a long phrase beats a shorter one inside it. With one item left the
    // loop below doesn't run.
    const std::size_t x = std::min(n - w, static_cast<std::size_t>(maxPhraseLength_));
    bool accepted = false;
    for (std::size_t len = x; len >= 2; --len) {
      bool usable = true;
      std::string key;
      for (std::size_t k = w; k < w + len && usable; ++k) {
        const std::string* word = wordText(k);
        // A boundary before the phrase's first word is harmless, but one between its words breaks
        // it, as does a compound or a literal.
        usable = word && (k == w || !boundary(k));
        if (usable) key += (k == w ? "" : " ") + lower(*word);
      }
      if (!usable) continue;
      const auto found = phrases_.find(key);
      if (found == phrases_.end()) continue;
      const PhraseEntry& entry = found->second;
      const bool atEnd = w + len == n;
      const bool atStart = w == 0 && atStartFlag;
      // Accepts the phrase if some form can apply here. The mid, midcap, vowel and rvar forms
      // count anywhere, final counts at the end, and start forms count at the start, where
      // atEndOnly also demands the end. A refused length falls back to shorter ones.
      if (entry.mid || entry.midcap || entry.vowel || entry.rvar || (atEnd && entry.final) ||
          (atStart && (entry.start || entry.startcap) && (!entry.atEndOnly || atEnd))) {
        units.push_back({Kind::phrase, w, len, &entry});
        w += len;
        accepted = true;
        break;
      }
    }
    if (!accepted) {
      units.push_back({Kind::word, w});
      ++w;
    }
  }

  // Forward: the part-of-speech context for homographs and the pauses that fall before words.
  int verb = 0, verbs = 0, noun = 0, past = 0, pos = 0;
  std::vector<std::optional<std::string>> keys(units.size());
  std::vector<bool> pauseBefore(units.size(), false);
  // Each counter tells for how many more words its context holds; zero means it is off.
  const auto decrease = [&] {
    verb = std::max(verb - 1, 0);
    verbs = std::max(verbs - 1, 0);
    noun = std::max(noun - 1, 0);
    past = std::max(past - 1, 0);
  };
  for (std::size_t u = 0; u < units.size(); ++u) {
    const std::size_t i = units[u].first;
    // Counts the items since the chunk's start, the last boundary or the last pause.
    const int p = boundary(i) ? 0 : pos;
    if (units[u].kind == Kind::word) {
      const std::string& t = *wordText(i);
      // The verb context is tested first and so wins over a past context still running. The verbs
      // counter applies just to words ending in s.
      if (verb > 0 || (verbs > 0 && endsWith(lower(t), "s"))) {
        keys[u] = "verb";
      } else if (past > 0) {
        keys[u] = "past";
      } else if (noun > 0) {
        keys[u] = "noun";
      }
      // Needs two items before the word and one after it. In "cat dog and cat", "and" sees a count
      // of 2 and gets the pause; in "cat and dog" it sees 1 and doesn't.
      if (pauseWords_.contains(lower(t)) && p >= 2 && i + 1 != n) {
        pauseBefore[u] = true;
        pos = 0;
      } else {
        pos = p;
      }
    } else {
      pos = p;
    }
    // Words inside a phrase also set the context. Compounds and literals have no word text, so
    // they leave the counters alone but still count as positions.
    for (std::size_t k = i; k < i + units[u].count; ++k) {
      if (const std::string* word = wordText(k)) {
        const auto f = flagKey(*word);
        if (!f) {
          decrease();
        } else {
          if (pastf_.contains(*f)) {
            verb = 0, noun = 0, past = 3;
          } else if (verbf_.contains(*f)) {
            verb = 2, verbs = 0, noun = 0;
          } else if (verbsf_.contains(*f)) {
            verb = 0, verbs = 2, noun = 0, past = 0;
          } else if (nounf_.contains(*f)) {
            verb = 0, verbs = 0, noun = 2, past = 0;
          }
          // The word that sets a counter also uses one step of it, so verb = 2 reaches one word
          // and past = 3 reaches two. Words in verbextend_ cost nothing, which lets "to not read"
          // still find a verb.
          if (!verbextend_.contains(*f)) decrease();
        }
      }
      if (!pauseBefore[u]) ++pos;
    }
  }

  // Backward: each unit's variant from what follows it.
  std::vector<std::string> outputs(units.size());
  // Holds what the unit to the right reported. Going from last to first is required, because a
  // choice depends on the sounds already chosen for its right neighbour.
  Choice next;
  for (std::size_t u = units.size(); u-- > 0;) {
    const Unit& unit = units[u];
    Choice c = next;
    c.atEnd = unit.first + unit.count == n;
    c.atStart = unit.first == 0 && atStartFlag;
    std::string out;
    switch (unit.kind) {
      case Kind::phrase: {
        std::vector<std::string> words;
        for (std::size_t k = unit.first; k < unit.first + unit.count; ++k) words.push_back(*wordText(k));
        out = pronouncePhrase(*unit.phrase, words, c);
        break;
      }
      case Kind::hyph: out = pronounceCompound(std::get<Hyph>(items[unit.first]).parts, c); break;
      case Kind::literal: out = std::get<Literal>(items[unit.first]).text; break;
      case Kind::word: out = pronounceWord(*wordText(unit.first), keys[u], c); break;
    }
    next.nextFirst = firstPhone(out);
    // A boundary or pause before this unit is one after its left neighbour, which is the next to
    // be handled.
    next.nextBoundary = pauseBefore[u] || boundary(unit.first);
    if (hasPrimaryStress(out)) next.stressAnywhereRight = true;
    outputs[u] = std::move(out);
  }
  return outputs;
}

// Offsets count scalars, not bytes, and callers compare them to see whether tokens touch. ASCII
// letters form runs that may contain apostrophes, and digits form runs; any other character is a
// token by itself, including a letter such as "é".
std::vector<LuxTtsG2p::RawToken> LuxTtsG2p::tokenize(std::u32string_view s) {
  std::vector<RawToken> tokens;
  const auto asciiLetter = [](char32_t c) { return c < 0x80 && text::isLetter(c); };
  for (std::size_t i = 0; i < s.size();) {
    const char32_t c = s[i];
    if (text::isWhiteSpace(c)) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    if (asciiLetter(c)) {
      while (end < s.size() && (asciiLetter(s[end]) || s[end] == U'\'')) ++end;
    } else if (text::isDecimalDigit(c)) {
      while (end < s.size() && text::isDecimalDigit(s[end])) ++end;
    }
    tokens.push_back({std::u32string(s.substr(i, end - i)), i, end});
    i = end;
  }
  return tokens;
}

std::string LuxTtsG2p::phonemize(std::string_view input) const {
  return phonemizeNormalized(LuxTtsEnglishNormalizer::normalize(input));
}

// Expects text that is already normalised. Tokens become segments, segments gather into chunks
// until punctuation ends them, and the finished pieces are joined with spaces collapsed.
std::string LuxTtsG2p::phonemizeNormalized(std::string_view input) const {
  // Holds either a speakable item or punctuation; the offsets show whether neighbours touch.
  struct Segment {
    std::optional<Item> item;
    std::u32string punctuation;
    std::size_t start = 0, end = 0;
  };
  const auto tokens = tokenize(text::scalars(input));
  const auto letterInitial = [](const RawToken& t) { return !t.text.empty() && text::isLetter(t.text[0]); };
  std::vector<Segment> segments;
  for (std::size_t i = 0; i < tokens.size();) {
    const RawToken& token = tokens[i];
    // The hyphen must touch both sides and a letter must follow, so "well-known" joins while "well
    // - known" stays two words.
    const auto hyphenFollows = [&](std::size_t at) {
      return at + 2 < tokens.size() && tokens[at + 1].text == U"-" && tokens[at].end == tokens[at + 1].start &&
             tokens[at + 1].end == tokens[at + 2].start && letterInitial(tokens[at + 2]);
    };
    if (letterInitial(token) && hyphenFollows(i)) {
      std::vector<std::string> parts{utf8(token.text)};
      std::size_t last = i;
      while (hyphenFollows(last)) {
        last += 2;
        parts.push_back(utf8(tokens[last].text));
      }
      segments.push_back({Hyph{std::move(parts)}, {}, token.start, tokens[last].end});
      i = last + 1;
      continue;
    }
    if (letterInitial(token) || text::isDecimalDigit(token.text[0])) {
      segments.push_back({Word{utf8(token.text)}, {}, token.start, token.end});
    } else {
      segments.push_back({std::nullopt, token.text, token.start, token.end});
    }
    ++i;
  }

  std::vector<std::string> pieces;
  std::vector<Item> chunk;
  // Kept in step with chunk: every item pushed needs a flag pushed too.
  std::vector<bool> flags;
  bool pending = false;
  const auto flush = [&] {
    if (!chunk.empty()) {
      std::string joined;
      for (const auto& unit : pronounceChunk(chunk, true, flags)) {
        if (unit.empty()) continue;
        joined += (joined.empty() ? "" : " ") + unit;
      }
      if (!joined.empty()) pieces.push_back(std::move(joined));
    }
    chunk.clear();
    flags.clear();
  };
  for (std::size_t s = 0; s < segments.size(); ++s) {
    Segment& segment = segments[s];
    if (segment.item) {
      chunk.push_back(*segment.item);
      flags.push_back(pending);
      pending = false;
      continue;
    }
    // Dashes become semicolons before the tests below, so they end the chunk even when they touch
    // both words.
    char32_t mark = segment.punctuation.size() == 1 ? segment.punctuation[0] : 0;
    if (mark == U'\u2014' || mark == U'\u2013') mark = U';';
    const bool attached = s > 0 && s + 1 < segments.size() && segments[s - 1].end == segment.start &&
                          segment.end == segments[s + 1].start;
    if (mark != 0 && (kClausePunctuation.find(mark) != std::u32string_view::npos || mark == kEllipsis)) {
      // Between touching neighbours a mark isn't a clause end. A dot or exclamation mark is spoken
      // as a word, a comma vanishes without splitting the chunk, and a question mark splits it
      // silently.
      if (attached && mark == U'.') {
        chunk.push_back(Literal{kDot});
        flags.push_back(false);
      } else if (attached && mark == U'!') {
        chunk.push_back(Literal{kExclamation});
        flags.push_back(false);
      } else if (attached && mark == U',') {
      } else if (attached && mark == U'?') {
        flush();
        pending = false;
      } else {
        flush();
        pending = false;
        // An ellipsis ends the chunk but leaves no mark. A space follows just the comma, semicolon
        // and colon, so a sentence after a full stop comes directly behind it.
        if (mark != kEllipsis) {
          pieces.push_back(utf8(std::u32string_view(&mark, 1)));
          if (mark == U',' || mark == U';' || mark == U':') pieces.emplace_back(" ");
        }
      }
    } else if (mark != 0 && kBrackets.find(mark) != std::u32string_view::npos) {
      // A quote or bracket that opens a chunk has nothing before it to separate, so it is ignored.
      if (!chunk.empty()) pending = true;
    }
  }
  // Speaks the last chunk when no punctuation closed it.
  flush();

  std::string joined;
  for (const auto& piece : pieces) {
    for (const char c : piece) {
      if (c == ' ' && !joined.empty() && joined.back() == ' ') continue;
      joined.push_back(c);
    }
  }
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t begin = 0, end = joined.size();
  while (begin < end && blank(joined[begin])) ++begin;
  while (end > begin && blank(joined[end - 1])) --end;
  return joined.substr(begin, end - begin);
}

}  // namespace sonwick
