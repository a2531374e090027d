// French word pronunciation: lookup, corrections of generated phonemes, stress placement and
// spelled abbreviations.
#include <unordered_map>

#include "platform/text/Unicode.h"
#include "speech/tts/frontend/french/FrenchPhonology.h"
#include "speech/tts/frontend/french/FrenchSounds.h"
#include "speech/tts/frontend/text/IcuPattern.h"

namespace sonwick::FrenchPhonology {

namespace {

namespace text = quillory::text;
using namespace frenchSounds;

std::string utf8(const std::u32string& scalars) {
  std::string out;
  for (char32_t c : scalars) text::appendUtf8(out, c);
  return out;
}

// Keys are lower case, which is why isSpelledAcronym lower-cases a letter before it looks it up.
const std::unordered_map<std::string, std::string>& letterNames() {
  static const std::unordered_map<std::string, std::string> names = {
      {"a", "a"},  {"b", "be"}, {"c", "se"}, {"d", "de"}, {"e", "ə"},  {"f", "ɛf"}, {"g", "ʒe"},
      {"h", "aʃ"}, {"i", "i"},  {"j", "ʒi"}, {"k", "ka"}, {"l", "ɛl"}, {"m", "ɛm"}, {"n", "ɛn"},
      {"o", "o"},  {"p", "pe"}, {"q", "ky"}, {"r", "ɛʁ"}, {"s", "ɛs"}, {"t", "te"}, {"u", "y"},
      {"v", "ve"}, {"w", "dubləve"}, {"x", "iks"}, {"y", "iɡʁɛk"}, {"z", "zɛd"}};
  return names;
}

// The fixed patterns of the corrections, compiled once.
struct Patterns {
  // Tested on the spelling, while devoicedB below is applied to the phonemes. The two work as a
  // pair: a written b before t, s or c allows one p to be turned back into b.
  std::unique_ptr<icu::RegexPattern> devoicedBWritten = icuPattern::compile("b[tsc]");
  std::unique_ptr<icu::RegexPattern> devoicedB = icuPattern::compile("p(?=[tsk])");
  // A doubled consonant after a written o keeps the open ɔ that would otherwise close to o before
  // the stress.
  std::unique_ptr<icu::RegexPattern> closedO = icuPattern::compile("o(mm|nn|pp|ll|tt|rr|ff|cc)");
  std::unique_ptr<icu::RegexPattern> medialPalatal = icuPattern::compile("ɲ(?!$)");
  // A final ɲ is split only after a, e or ɛ, so "mɔ̃taɲ" becomes "mɔ̃tanj" while a final "iɲ"
  // stays as it is.
  std::unique_ptr<icu::RegexPattern> finalPalatal = icuPattern::compile("(?<=[aeɛ])ɲ$");
  // After a consonant plus l or ʁ, the glide before a vowel is dropped: "kʁije" becomes "kʁie".
  std::unique_ptr<icu::RegexPattern> clusterGlide = icuPattern::compile("(?<=[bdfɡkpstv][lʁ])ij(?=[aeiouyøœɛɔɑə])");
  // Finds ô or û in the last sounded syllable: after it come no vowel letters except a closing e
  // or es. "hôte" and "hôtes" match, "côté" doesn't because of its é.
  std::unique_ptr<icu::RegexPattern> longVowel = icuPattern::compile("[ôû][^aeiouyéèêàâîôû]*e?s?$");
};
const Patterns& patterns() {
  static const Patterns instance;
  return instance;
}

// The search resumes behind the inserted text, so a replacement that contains the searched text
// isn't replaced again. The searched text must not be empty, or the loop would not end.
std::string replacedLiterally(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

// Gives the index of the last vowel, but passes over a closing schwa when another vowel stands
// before it. In "tablə" the schwa at 4 yields to the a at 1; in "lə" the schwa is the only vowel
// and is taken. Without a vowel the result is -1.
int stressVowelIndex(const std::u32string& scalars) {
  for (int i = static_cast<int>(scalars.size()) - 1; i >= 0; --i) {
    if (!isVowel(scalars[i])) continue;
    if (scalars[i] != U'ə') return i;
    for (int j = i - 1; j >= 0; --j) {
      if (isVowel(scalars[j])) return j;
    }
    return i;
  }
  return -1;
}

// Puts the mark directly before the stressed vowel, not before its syllable: "paʁi" becomes
// "paʁˈi". Marks already present are kept, so a caller that wants just one must strip them first.
// Text without a vowel comes back unchanged.
std::string applyStress(const std::string& phonemes, StressKind kind) {
  if (kind == StressKind::none) return phonemes;
  std::u32string scalars = text::scalars(phonemes);
  const int index = stressVowelIndex(scalars);
  if (index < 0) return phonemes;
  scalars.insert(scalars.begin() + index, kind == StressKind::primary ? primaryStress : secondaryStress);
  return utf8(scalars);
}

std::string stripStress(const std::string& phonemes) {
  std::u32string scalars = text::scalars(phonemes);
  std::erase_if(scalars, isStressMark);
  return utf8(scalars);
}

std::optional<char32_t> firstNonStressScalar(const std::string& phonemes) {
  for (char32_t c : text::scalars(phonemes)) {
    if (!isStressMark(c)) return c;
  }
  return std::nullopt;
}

// Only stress marks are passed over, so a word that ends in a nasal vowel gives the combining
// tilde, not the vowel under it. Empty text or bare marks give nothing.
std::optional<char32_t> lastNonStressScalar(const std::string& phonemes) {
  const auto scalars = text::scalars(phonemes);
  for (auto it = scalars.rbegin(); it != scalars.rend(); ++it) {
    if (!isStressMark(*it)) return *it;
  }
  return std::nullopt;
}

// Empty pieces are dropped, so leading, trailing or doubled separators leave no trace. Only the
// ASCII hyphen and apostrophe separate.
std::vector<std::string> splitAtHyphensAndApostrophes(const std::string& word) {
  std::vector<std::string> pieces;
  std::string current;
  for (const auto& c : text::graphemes(word)) {
    if (c == "-" || c == "'") {
      if (!current.empty()) pieces.push_back(std::move(current));
      // A moved-from string has an unspecified value, so it is cleared before the next piece is
      // gathered.
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) pieces.push_back(std::move(current));
  return pieces;
}

// Collects group 1 of each match in text order. The pattern must have such a group; a pattern that
// doesn't compile or has no group gives an empty list.
std::vector<std::string> captureGroups(const std::string& input, const std::string& pattern) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError;
  std::unique_ptr<icu::RegexPattern> compiled(
      icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), 0, parseError, status));
  if (U_FAILURE(status)) return {};
  // The matcher refers to this string instead of copying it, so it has to be a variable that
  // outlives the matcher.
  const auto text = icu::UnicodeString::fromUTF8(input);
  std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(text, status));
  std::vector<std::string> groups;
  while (U_SUCCESS(status) && matcher->find(status) && U_SUCCESS(status)) {
    UErrorCode groupStatus = U_ZERO_ERROR;
    const auto group = matcher->group(1, groupStatus);
    if (U_FAILURE(groupStatus)) return {};
    groups.push_back(icuPattern::utf8(group));
  }
  return groups;
}

// Each correction works on the result of the one before, so their order matters. Letters are
// unified first because the sound classes and patterns know only the ɡ form, and the length mark
// comes last. The result carries no h mark; phonemizeWord reads that from the raw phonemes.
std::string adjustGeneratedPhonemes(const std::string& phonemes, const std::string& writtenForm) {
  const Patterns& p = patterns();
  std::string out = replacedLiterally(phonemes, "g", "ɡ");
  out = replacedLiterally(out, "ɥ", "y");
  out = replacedLiterally(out, "ʼ", "");
  out = replacedLiterally(out, "‿", "");

  if (icuPattern::contains(*p.devoicedBWritten, writtenForm)) out = icuPattern::replaceFirst(*p.devoicedB, out, "b");

  const auto written = text::graphemes(writtenForm);
  std::u32string s = text::scalars(out);
  const auto isOneOf = [](const std::string& c, std::string_view set) {
    // An accented letter takes several bytes and so never counts as a member of the set.
    return c.size() == 1 && set.find(c[0]) != std::string_view::npos;
  };
  // Restores a schwa lost after the first consonant: "demande" given as "dmɑ̃d" becomes "dəmɑ̃d".
  // A doubled third letter rules it out, and the size test keeps written[3] from being read in a
  // three-letter word.
  if (s.size() >= 2 && written.size() >= 3 && written[1] == "e" && !isOneOf(written[0], "aeiouy") &&
      !isOneOf(written[2], "aeiouysxz") && (written.size() == 3 || written[2] != written[3]) && isConsonant(s[0]) &&
      isConsonant(s[1]) && !isClusterSecond(s[1])) {
    s.insert(s.begin() + 1, U'ə');
    out = utf8(s);
  }

  // Each doubled consonant opens the first e still standing before that sound, so "belle" given as
  // "bel" becomes "bɛl". An opened e no longer matches, which moves the next group on to a later
  // one.
  for (const auto& group : captureGroups(writtenForm, "e(ll|ss|tt|nn|mm|rr)")) {
    const std::string c = group == "rr" ? "ʁ" : group.substr(0, 1);
    if (const auto at = out.find("e" + c); at != std::string::npos) out.replace(at, 1 + c.size(), "ɛ" + c);
  }

  s = text::scalars(out);
  // The index holds through the next loop because that loop swaps scalars in place and never
  // changes the length.
  const int stressed = stressVowelIndex(s);
  const bool oRule = !icuPattern::contains(*p.closedO, writtenForm);
  const bool writtenHasOe = writtenForm.find("œ") != std::string::npos;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::optional<char32_t> next = i + 1 < s.size() ? std::optional(s[i + 1]) : std::nullopt;
    const bool beforeStress = static_cast<int>(i) < stressed;
    if (s[i] == U'œ' && next) {
      if (*next == nasal) continue;
      const bool closingConsonant = *next == U'v' || *next == U'p' || *next == U't' || *next == U'b';
      // Before the stress œ always closes to ø. In or after the stressed vowel it does so only
      // before v, p, t or b, and not when the spelling itself has œ.
      if (beforeStress || (closingConsonant && !writtenHasOe)) s[i] = U'ø';
    } else if (s[i] == U'ɔ' && beforeStress && next != nasal) {
      // A position before the stress always has a next scalar, so reading it is valid here. Two
      // consonants close the syllable unless the second is ʁ, l or j: "pɔʁte" keeps its ɔ, while
      // "mɔʁal" becomes "moʁal".
      const bool closedSyllable = i + 2 < s.size() && isConsonant(*next) && isConsonant(s[i + 2]) && !isClusterSecond(s[i + 2]);
      if (!closedSyllable && oRule) s[i] = U'o';
    }
  }

  if (s.size() >= 5) {
    // Drops a schwa between single consonants with vowels on both sides: "samədi" becomes "samdi".
    // After a nasal vowel the scalar two back is the tilde, so the schwa stays. Starting at 2 also
    // spares the schwa inserted at index 1 above.
    for (std::size_t i = 2; i + 2 < s.size(); ++i) {
      if (s[i] == U'ə' && isConsonant(s[i - 1]) && isConsonant(s[i + 1]) && isVowel(s[i - 2]) && isVowel(s[i + 2])) {
        s.erase(s.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  out = utf8(s);
  out = icuPattern::replaceAll(*p.medialPalatal, out, "nj");
  out = icuPattern::replaceAll(*p.finalPalatal, out, "nj");
  out = icuPattern::replaceAll(*p.clusterGlide, out, "i");

  if (icuPattern::contains(*p.longVowel, writtenForm)) {
    s = text::scalars(out);
    const int index = stressVowelIndex(s);
    if (index >= 0 && (s[index] == U'o' || s[index] == U'y')) {
      // The length mark is neither a vowel nor a stress mark, so applyStress still finds the same
      // vowel afterwards: "ot" for "hôte" becomes "oːt", then "ˈoːt".
      s.insert(s.begin() + index + 1, U'\u02D0');
      out = utf8(s);
    }
  }
  return out;
}

// Returns the phonemes and whether the word starts with an aspirated h. A lexicon entry is used
// without corrections, any other result goes through adjustGeneratedPhonemes, and a word not found
// is put together from its pieces.
std::pair<std::string, bool> phonemizeWord(const std::string& word, StressKind stress, const Lookup& lookup) {
  if (auto found = lookup(word)) {
    if (found->source == WordLookup::Source::lexicon) {
      // The lexicon's own stress is kept only when primary stress is asked for; for the other
      // kinds its marks are removed and placed anew.
      if (stress == StressKind::primary && found->phonemes.find("ˈ") != std::string::npos) {
        return {found->phonemes, found->hAspire};
      }
      return {applyStress(stripStress(found->phonemes), stress), found->hAspire};
    }
    // Has to be read from the raw phonemes, since the corrections delete this mark.
    const bool hAspire = found->phonemes.starts_with("ʼ");
    return {applyStress(adjustGeneratedPhonemes(found->phonemes, word), stress), hAspire};
  }
  if (word.find('-') == std::string::npos && word.find('\'') == std::string::npos) return {"", false};
  std::string joined;
  // Pieces are joined unstressed so that the whole word gets a single stress. A piece without a
  // pronunciation adds nothing.
  for (const auto& piece : splitAtHyphensAndApostrophes(word)) joined += phonemizeWord(piece, StressKind::none, lookup).first;
  return {applyStress(joined, stress), false};
}

// The first test needs at least one cased letter and no lower-case one, so "42" is refused. Two to
// five characters pass only without a vowel letter: "SNCF" is spelled, "ONU" is not. Single A and
// Y are excluded because they are also French words.
bool isSpelledAcronym(const std::string& word) {
  if (text::toUpper(word) != word || text::toLower(word) == word) return false;
  const auto characters = text::graphemes(word);
  if (characters.size() == 1) {
    return letterNames().contains(text::toLower(word)) && word != "A" && word != "Y";
  }
  if (characters.size() > 5) return false;
  static const std::u32string_view vowelLetters = U"AEIOUYÀÂÉÈÊËÎÏÔÛÙÜ";
  for (char32_t c : text::scalars(word)) {
    if (vowelLetters.find(c) != std::u32string_view::npos) return false;
  }
  return true;
}

// The last named letter takes the primary stress and those before it the secondary: the names "be"
// and "se" give "bˌesˈe". The names are gathered first because a character without one is skipped
// and must not count as the last.
std::string spellLetters(const std::string& word) {
  std::vector<const std::string*> names;
  for (const auto& c : text::graphemes(word)) {
    if (auto found = letterNames().find(c); found != letterNames().end()) names.push_back(&found->second);
  }
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    out += applyStress(*names[i], i + 1 == names.size() ? StressKind::primary : StressKind::secondary);
  }
  return out;
}

}  // namespace sonwick::FrenchPhonology
