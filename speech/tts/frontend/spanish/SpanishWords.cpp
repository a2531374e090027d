/*
 * Turns one Spanish word into phones through a chain of steps that share one vector of segments.
 * Letters become segments, syllabify settles which glides count as vowels and returns syllables
 * that index into that vector, and the stress choice and nucleus rendering then read both. Because
 * syllabify edits the segments in place, it has to run before those two. Acronyms take the same
 * path one letter name at a time, and the marks are lowered afterwards.
 */
#include "speech/tts/frontend/spanish/SpanishWords.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <optional>
#include <set>
#include <vector>

#include "platform/text/Unicode.h"

namespace sonwick::SpanishG2P {

namespace {

namespace text = quillory::text;

// A glide is a provisional reading of unaccented i, u, ü or y. syllabify promotes some to vowels,
// and renderNucleus writes the rest as "j" or "w" unless a falling diphthong covers them.
enum class SegmentKind { consonant, vowel, glide };
struct Segment {
  std::string phone;
  SegmentKind kind;
  bool accented = false;
};
// Positions in the segment vector, in word order, so that vector must not gain or lose elements
// while syllables are in use.
struct Syllable {
  std::vector<std::size_t> onset, nucleus, coda;
};

const std::set<std::string>& spanishLetters() {
  static const std::set<std::string> letters = [] {
    std::set<std::string> out;
    for (const auto& c : text::graphemes("abcdefghijklmnopqrstuvwxyzáéíóúüñ")) out.insert(c);
    return out;
  }();
  return letters;
}
const std::set<std::string> vowelLetters = {"a", "e", "i", "o", "u", "á", "é", "í", "ó", "ú", "ü"};
const std::set<std::string> frontVowels = {"e", "i", "é", "í"};

// The canonical decomposition without the scalars of the Diacritic property.
std::string stripDiacritics(std::string_view value) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  std::string decomposed;
  if (U_SUCCESS(status)) {
    nfd->normalize(icu::UnicodeString::fromUTF8(value), status).toUTF8String(decomposed);
  }
  std::string out;
  for (char32_t c : text::scalars(decomposed)) {
    if (!u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DIACRITIC)) text::appendUtf8(out, c);
  }
  return out;
}

// Tests the alphabet before stripping, so "ñ" and "á" survive whole while "è" becomes "e". A
// character that still has something outside the alphabet, such as a hyphen, is dropped and its
// neighbours become adjacent for the letter rules.
std::vector<std::string> normalizeLetters(std::string_view word) {
  std::vector<std::string> out;
  for (const auto& c : text::graphemes(word)) {
    if (spanishLetters().contains(c)) {
      out.push_back(c);
      continue;
    }
    const auto reduced = text::graphemes(stripDiacritics(c));
    bool allSpanish = !reduced.empty();
    for (const auto& r : reduced) allSpanish = allSpanish && spanishLetters().contains(r);
    if (allSpanish) out.insert(out.end(), reduced.begin(), reduced.end());
  }
  return out;
}

std::string baseVowel(const std::string& letter) {
  static const std::map<std::string, std::string> bases = {{"á", "a"}, {"é", "e"}, {"í", "i"},
                                                           {"ó", "o"}, {"ú", "u"}, {"ü", "u"}};
  auto found = bases.find(letter);
  return found == bases.end() ? letter : found->second;
}

// Scans left to right, looking ahead up to two letters; an extra ++i swallows the second letter of
// a pair. "guerra" gives ɡ, e, r, a: the u is skipped before e, and rr is one trill.
std::vector<Segment> letterToSound(const std::vector<std::string>& letters) {
  std::vector<Segment> segments;
  const auto consonant = [&](std::string phone) { segments.push_back({std::move(phone), SegmentKind::consonant, false}); };
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const auto& c = letters[i];
    const std::string next = i + 1 < letters.size() ? letters[i + 1] : "";
    const bool last = i + 1 == letters.size();
    if (c == "a" || c == "e" || c == "o" || c == "á" || c == "é" || c == "ó") {
      segments.push_back({baseVowel(c), SegmentKind::vowel, c == "á" || c == "é" || c == "ó"});
    } else if (c == "i" || c == "u" || c == "ü") {
      segments.push_back({baseVowel(c), SegmentKind::glide, false});
    } else if (c == "í" || c == "ú") {
      segments.push_back({baseVowel(c), SegmentKind::vowel, true});
    } else if (c == "y") {
      // Final "uy" makes the u the nucleus and the y a consonant, so "muy" ends in "uj". After
      // another vowel, as in "rey", the y stays a glide for the diphthong table.
      if (last && !segments.empty() && segments.back().phone == "u") {
        segments.back().kind = SegmentKind::vowel;
        consonant("j");
      } else if (!last && vowelLetters.contains(next)) {
        consonant("ʝ");
      } else {
        segments.push_back({"i", SegmentKind::glide, false});
      }
    } else if (c == "c") {
      if (next == "h") {
        consonant("ʧ");
        ++i;
      } else {
        consonant(frontVowels.contains(next) ? "θ" : "k");
      }
    } else if (c == "q") {
      consonant("k");
      if (next == "u") ++i;
    } else if (c == "g") {
      if (last && !segments.empty() && segments.back().phone == "n") {
        segments.back().phone = "ŋ";
      } else if (frontVowels.contains(next)) {
        consonant("x");
      } else if (next == "u" && i + 2 < letters.size() && frontVowels.contains(letters[i + 2])) {
        // The u is silent only before a front vowel. A ü does not match this branch, so "güi"
        // keeps it as a glide.
        consonant("ɡ");
        ++i;
      } else {
        consonant("ɡ");
      }
    } else if (c == "j") {
      consonant("x");
    } else if (c == "h") {
      // Inside a word the silent h leaves a consonant with an empty phone, which keeps the vowels
      // around it apart. Without it the o and i of "prohibir" would be read as one diphthong.
      if (i != 0 && !last) consonant("");
    } else if (c == "l") {
      if (next == "l") {
        consonant("ʎ");
        ++i;
      } else {
        consonant("l");
      }
    } else if (c == "r") {
      if (next == "r") {
        consonant("r");
        ++i;
      } else if (i == 0) {
        consonant("r");
      } else if (segments.empty()) {
        // Reached when a leading h left no segment; the test also keeps back() below off an empty
        // vector.
        consonant("ɾ");
      } else {
        const auto& previous = segments.back().phone;
        consonant(previous == "n" || previous == "l" || previous == "s" ? "r" : "ɾ");
      }
    } else if (c == "ñ") {
      consonant("ɲ");
    } else if (c == "v") {
      consonant("b");
    } else if (c == "z") {
      consonant("θ");
    } else if (c == "x") {
      consonant("k");
      consonant("s");
    } else {
      consonant(c);
    }
  }
  return segments;
}

// Resolves the glides, then groups the segments into syllables. Gives nothing when there is no
// segment or no vowel to build a syllable on.
std::optional<std::vector<Syllable>> syllabify(std::vector<Segment>& s) {
  const std::size_t n = s.size();
  if (n == 0) return std::nullopt;
  const auto is = [&](std::size_t k, SegmentKind kind) { return s[k].kind == kind; };
  if (is(0, SegmentKind::glide) && (n == 1 || is(1, SegmentKind::consonant))) s[0].kind = SegmentKind::vowel;
  for (std::size_t k = 1; k < n; ++k) {
    if (!is(k, SegmentKind::glide)) continue;
    if (k < n - 1) {
      if (is(k - 1, SegmentKind::consonant) && is(k + 1, SegmentKind::consonant)) s[k].kind = SegmentKind::vowel;
    } else if (is(k - 1, SegmentKind::consonant)) {
      s[k].kind = SegmentKind::vowel;
    }
  }
  if (n > 1) {
    // After a consonant plus liquid, a word-initial liquid or any trill, a glide before a vowel
    // becomes a vowel: "cliente" splits as kli-en-te, while "familia" keeps its glide because a
    // vowel precedes the l. The k == 1 test also stops k - 2 from wrapping.
    for (std::size_t k = 1; k + 1 < n; ++k) {
      const auto& liquid = s[k - 1].phone;
      if (is(k, SegmentKind::glide) && is(k + 1, SegmentKind::vowel) && (liquid == "l" || liquid == "r" || liquid == "ɾ") &&
          (k == 1 || is(k - 2, SegmentKind::consonant) || liquid == "r")) {
        s[k].kind = SegmentKind::vowel;
      }
    }
    // Of two glides in a row the second becomes the vowel, as the u in "ciudad". This has to
    // follow the liquid pass: done earlier, it would make the u of "triunfo" a vowel, and the i
    // would then split off as its own syllable.
    for (std::size_t j = 1; j < n; ++j) {
      if (is(j - 1, SegmentKind::glide) && is(j, SegmentKind::glide)) s[j].kind = SegmentKind::vowel;
    }
  }
  std::vector<std::vector<std::size_t>> groups;
  std::size_t k = 0;
  while (k < n) {
    if (is(k, SegmentKind::consonant)) {
      ++k;
      continue;
    }
    // By now each run between consonants has a vowel, and a run is cut before any further one, so
    // a group holds exactly one. A glide between two vowels goes with the first.
    std::vector<std::size_t> group;
    bool hasVowel = false;
    while (k < n && !is(k, SegmentKind::consonant)) {
      if (is(k, SegmentKind::vowel) && hasVowel) {
        groups.push_back(group);
        group.clear();
        hasVowel = false;
      }
      hasVowel = hasVowel || is(k, SegmentKind::vowel);
      group.push_back(k);
      ++k;
    }
    groups.push_back(group);
  }
  if (groups.empty()) return std::nullopt;
  static const std::set<std::string> onsetClusters = {"pɾ", "bɾ", "tɾ", "dɾ", "kɾ", "ɡɾ", "fɾ",
                                                      "pl", "bl", "kl", "ɡl", "fl", "tl"};
  std::vector<Syllable> syllables;
  std::size_t previousEnd = 0;
  for (const auto& group : groups) {
    Syllable syllable;
    syllable.nucleus = group;
    std::vector<std::size_t> cluster;
    for (std::size_t i = previousEnd; i < group.front(); ++i) cluster.push_back(i);
    if (syllables.empty() || cluster.size() < 2) {
      syllable.onset = cluster;
    } else {
      const std::size_t size = cluster.size();
      // Only a listed pair can open a later syllable together. The m, b, ɾ of "hombre" leave m in
      // the coda and bɾ in the onset; the n, s, p of "transporte" leave just p for the onset.
      const bool pair = onsetClusters.contains(s[cluster[size - 2]].phone + s[cluster[size - 1]].phone);
      const std::size_t onsetStart = pair ? size - 2 : size - 1;
      syllable.onset.assign(cluster.begin() + static_cast<long>(onsetStart), cluster.end());
      syllables.back().coda.assign(cluster.begin(), cluster.begin() + static_cast<long>(onsetStart));
    }
    previousEnd = group.back() + 1;
    syllables.push_back(std::move(syllable));
  }
  for (std::size_t i = previousEnd; i < n; ++i) syllables.back().coda.push_back(i);
  return syllables;
}

// A written accent wins; otherwise the spelling decides. A word ending in a plain vowel, n or s is
// stressed on the next to last syllable ("casas"), others on the last ("papel", "estoy"). The
// single-syllable return also keeps size() - 2 from wrapping.
std::size_t stressedSyllableIndex(const std::string& word, const std::vector<Segment>& segments,
                                  const std::vector<Syllable>& syllables) {
  for (std::size_t k = 0; k < syllables.size(); ++k) {
    for (auto i : syllables[k].nucleus) {
      if (segments[i].accented) return k;
    }
  }
  if (syllables.size() == 1) return 0;
  const auto chars = text::graphemes(word);
  const std::string last = chars.empty() ? "" : chars.back();
  if (last.size() == 1 && std::string_view("aeiouns").find(last[0]) != std::string_view::npos) {
    return syllables.size() - 2;
  }
  return syllables.size() - 1;
}

// Splits a nucleus where the stress mark goes: glides before the vowel first, then the vowel and
// what follows. "bien" gives "j" and "e".
std::pair<std::string, std::string> renderNucleus(const std::vector<std::size_t>& nucleus,
                                                  const std::vector<Segment>& segments) {
  std::vector<std::string> written;
  for (auto i : nucleus) {
    const auto& s = segments[i];
    written.push_back(s.kind == SegmentKind::glide ? (s.phone == "i" ? "j" : "w") : s.phone);
  }
  const std::size_t m = nucleus.size();
  static const std::map<std::string, std::string> falling = {{"ai", "I"},  {"au", "W"},  {"ei", "A"}, {"oi", "oɪ"},
                                                             {"eu", "eʊ"}, {"ui", "uj"}, {"ou", "oʊ"}};
  // A closing vowel and glide found in the table are replaced as a unit, and earlier glides form
  // the prefix: in "buey" the u gives "w" and "ei" gives "A". A pair missing from the table is
  // written phone by phone below.
  if (m >= 2 && segments[nucleus[m - 1]].kind == SegmentKind::glide && segments[nucleus[m - 2]].kind == SegmentKind::vowel) {
    auto found = falling.find(segments[nucleus[m - 2]].phone + segments[nucleus[m - 1]].phone);
    if (found != falling.end()) {
      std::string prefix;
      for (std::size_t i = 0; i + 2 < m; ++i) prefix += written[i];
      return {prefix, found->second};
    }
  }
  std::size_t v = m - 1;
  for (std::size_t i = 0; i < m; ++i) {
    if (segments[nucleus[i]].kind == SegmentKind::vowel) {
      v = i;
      break;
    }
  }
  std::string prefix, vowel;
  for (std::size_t i = 0; i < v; ++i) prefix += written[i];
  for (std::size_t i = v; i < m; ++i) vowel += written[i];
  return {prefix, vowel};
}

}  // namespace

// Ordinary spellings rather than phones, since spellAcronym sends them through phonemizeWord: "ce"
// comes out as "θˈe".
const std::map<std::string, std::string>& letterNames() {
  static const std::map<std::string, std::string> names = {
      {"a", "a"},   {"b", "be"},   {"c", "ce"},  {"d", "de"},   {"e", "e"},   {"f", "efe"},      {"g", "ge"},
      {"h", "ache"}, {"i", "i"},   {"j", "jota"}, {"k", "ka"},  {"l", "ele"}, {"m", "eme"},      {"n", "ene"},
      {"ñ", "eñe"}, {"o", "o"},    {"p", "pe"},  {"q", "cu"},   {"r", "ere"}, {"s", "ese"},      {"t", "te"},
      {"u", "u"},   {"v", "uve"},  {"w", "uvedoble"}, {"x", "equis"}, {"y", "igriega"}, {"z", "zeta"}};
  return names;
}

std::string stripStressMarks(std::string_view phonemes) {
  std::string out;
  for (char32_t c : text::scalars(phonemes)) {
    if (c != U'\u02C8' && c != U'\u02CC') text::appendUtf8(out, c);
  }
  return out;
}

std::string phonemizeWord(std::string_view input, Stress stress) {
  const std::string w = text::toLower(text::nfc(input));
  const auto chars = text::graphemes(w);
  // An adverb in -mente gets two primary stresses, so the stem is handled as a word of its own:
  // "rápidamente" gives "rˈapida" plus "mˈente". At least two characters must precede the ending,
  // which is ASCII and so exactly five bytes.
  if (stress == Stress::primary && chars.size() >= 7 && w.ends_with("mente")) {
    return phonemizeWord(w.substr(0, w.size() - 5), Stress::primary) + "mˈente";
  }
  auto segments = letterToSound(normalizeLetters(w));
  auto syllables = syllabify(segments);
  // With no vowel there is nothing to stress, so the phones are joined unmarked; an empty word
  // gives an empty string.
  if (!syllables) {
    std::string out;
    for (const auto& s : segments) out += s.phone;
    return out;
  }
  const auto s = stressedSyllableIndex(w, segments, *syllables);
  std::string out;
  for (std::size_t k = 0; k < syllables->size(); ++k) {
    const auto& syllable = (*syllables)[k];
    std::string onset, coda;
    for (auto i : syllable.onset) onset += segments[i].phone;
    for (auto i : syllable.coda) coda += segments[i].phone;
    auto [prefix, vowel] = renderNucleus(syllable.nucleus, segments);
    std::string mark;
    if (k == s) {
      mark = stress == Stress::primary ? "ˈ" : stress == Stress::secondary ? "ˌ" : "";
      const bool following = k + 1 < syllables->size() && !(*syllables)[k + 1].onset.empty();
      // Stressed e opens to ɛ when n follows it in the coda and another consonant comes after:
      // "viento" gives "bjˈɛnto", but "bien" keeps e.
      if (stress == Stress::primary && vowel == "e" && !syllable.coda.empty() &&
          segments[syllable.coda.front()].phone == "n" && (syllable.coda.size() >= 2 || following)) {
        vowel = "ɛ";
      }
    } else if (stress == Stress::primary && k + 2 <= s && k % 2 == 0) {
      // Even syllables, counted from zero, get a secondary mark when they lie at least two before
      // the stress: "universidad", stressed on syllable 4, has them on 0 and 2.
      mark = "ˌ";
    }
    out += onset + prefix + mark + vowel + coda;
  }
  return out;
}

std::string spellAcronym(std::string_view word) {
  std::vector<std::string> results;
  for (const auto& c : text::graphemes(text::toLower(word))) {
    auto found = letterNames().find(c);
    if (found != letterNames().end()) results.push_back(phonemizeWord(found->second, Stress::primary));
  }
  std::string out;
  for (std::size_t i = 0; i < results.size(); ++i) {
    std::string piece = results[i];
    if (i + 1 < results.size()) {
      // Both marks take two bytes in UTF-8, so the replacement keeps the length. "ONG" ends up as
      // "ˌoˌenexˈe".
      for (std::size_t at = piece.find("ˈ"); at != std::string::npos; at = piece.find("ˈ", at)) piece.replace(at, 2, "ˌ");
    }
    out += piece;
  }
  return out;
}

}  // namespace sonwick::SpanishG2P
