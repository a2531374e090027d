// The text side of the rescorer: which vocabulary terms resemble a span of the transcript,
// which spans already spell a term, how a replacement keeps the possessive and punctuation of
// the words it replaces, and the stop-word and length gates.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/text/Unicode.h"
#include "speech/runtime/StringUtils.h"
#include "speech/vocabulary/ContextBiasingConstants.h"
#include "speech/vocabulary/RescorerText.h"
#include "speech/vocabulary/VocabularyRescorer.h"

namespace sonwick {
namespace {

namespace text = quillory::text;

// The result borrows from s, so the string passed in must outlive it; that is why callers keep
// normalized text in a named local. The boundaries include both ends of the text, so n characters
// come from n + 1 offsets, and an empty text gives no pieces.
std::vector<std::string_view> characters(std::string_view s) {
  const auto bounds = text::graphemeBoundaries(s);
  std::vector<std::string_view> out;
  out.reserve(bounds.size());
  for (std::size_t i = 0; i + 1 < bounds.size(); ++i) out.push_back(s.substr(bounds[i], bounds[i + 1] - bounds[i]));
  return out;
}

std::size_t length(std::string_view s) { return text::graphemeCount(s); }

std::string join(const std::vector<std::string>& words, std::string_view separator) {
  std::string out;
  for (const auto& w : words) {
    if (!out.empty()) out += separator;
    out += w;
  }
  return out;
}

bool inList(std::string_view c, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), c) != list.end();
}

// The straight double quote stands in both lists because it can open or close. Apostrophes and
// hyphens are in neither, so edge stripping leaves the mark of "James'" and a lone "-" in place.
const std::initializer_list<std::string_view> leading{"(", "[", "{", "\"", "\u201C", "\u00AB", "\u00BF", "\u00A1"};
const std::initializer_list<std::string_view> trailing{".", ",", "!", "?", ";", ":", "\u2026", ")", "]", "}", "\"",
                                                       "\u201D", "\u00BB"};

// Edits are counted in whole characters, so an accented letter made of several bytes costs one
// edit and not several.
std::size_t distance(std::string_view a, std::string_view b) {
  return StringUtils::levenshteinDistance(StringUtils::graphemeClusters(a), StringUtils::graphemeClusters(b));
}

std::string formatted(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

// Similarity of a glued text, weighted by how close the two lengths are.
float lengthWeighted(std::string_view glued, std::string_view form) {
  // The weight is the square root of shorter over longer, so gluing in an unrelated word costs
  // score even when the rest fits. For "cubenetties" (11) against "kubernetes" (10) it is
  // sqrt(10/11), about 0.95. Two empty texts get weight 1, which avoids dividing by zero.
  const double a = static_cast<double>(length(glued)), b = static_cast<double>(length(form));
  const double longest = std::max(a, b);
  const float weight = longest == 0 ? 1.0f : static_cast<float>(std::sqrt(std::min(a, b) / longest));
  return VocabularyRescorer::stringSimilarity(glued, form) * weight;
}

}  // namespace

// Built once on the first call and shared by reference afterwards. Entries are lower case, so a
// lookup must use lower-case text. Besides the function words of the span set, it holds common
// verbs, adverbs and adjectives such as "go", "back" and "new".
const std::set<std::string>& VocabularyRescorer::wordStopwords() {
  static const std::set<std::string> words{
      "a", "an", "the", "some", "any", "no", "every", "each", "all", "and", "or", "but", "so", "if", "then", "than",
      "as", "in", "on", "at", "to", "for", "of", "with", "by", "from", "up", "down", "out", "about", "into", "over",
      "after", "before", "between", "under", "is", "are", "was", "were", "be", "been", "being", "am", "have", "has",
      "had", "do", "does", "did", "will", "would", "can", "could", "go", "goes", "went", "come", "comes", "came",
      "get", "got", "take", "took", "make", "made", "say", "said", "see", "saw", "know", "knew", "think", "thought",
      "i", "you", "he", "she", "it", "we", "they", "me", "him", "her", "us", "them", "my", "your", "his", "its", "our",
      "their", "this", "that", "these", "those", "who", "what", "which", "where", "when", "how", "why", "just", "also",
      "only", "even", "still", "now", "here", "there", "very", "well", "back", "way", "own", "new", "old", "good",
      "great", "first", "last"};
  return words;
}

// A strict subset of the single-word set. Words such as "new", "first" or "back" are left out, so
// "new york" holds no stop word by this set although "new" is one by the other.
const std::set<std::string>& VocabularyRescorer::spanStopwords() {
  static const std::set<std::string> words{
      "a", "an", "the", "some", "any", "no", "every", "each", "all", "and", "or", "but", "so", "if", "then", "than",
      "as", "in", "on", "at", "to", "for", "of", "with", "by", "from", "up", "down", "out", "about", "into", "over",
      "after", "before", "between", "under", "is", "are", "was", "were", "be", "been", "being", "am", "have", "has",
      "had", "do", "does", "did", "will", "would", "can", "could", "i", "you", "he", "she", "it", "we", "they", "me",
      "him", "her", "us", "them", "my", "your", "his", "its", "our", "their", "this", "that", "these", "those", "who",
      "what", "which", "where", "when", "how", "why"};
  return words;
}

bool VocabularyRescorer::isLeadingPunctuation(std::string_view c) { return inList(c, leading); }
bool VocabularyRescorer::isTrailingPunctuation(std::string_view c) { return inList(c, trailing); }

// Builds a comparison key that ignores case, spacing, hyphens and apostrophes: "Acme's office"
// becomes "acmesoffice". A character is judged by its first scalar but copied whole, so combining
// marks stay with their letter.
std::string VocabularyRescorer::lettersAndDigits(std::string_view s) {
  std::string out;
  // The named local is needed because the characters below are views into it.
  const std::string normalized = normalizeText(rescorertext::withApostrophes(s));
  for (auto c : characters(normalized)) {
    const auto scalars = text::scalars(c);
    if (!scalars.empty() && (text::isLetter(scalars.front()) || text::isNumber(scalars.front()))) out += c;
  }
  return out;
}

// Case-sensitive, and it sees only the straight apostrophe, so text with a curly one comes back
// unchanged. After a final s only the mark is dropped: "James'" gives "James".
std::string VocabularyRescorer::stripPossessiveSuffix(std::string_view s) {
  if (s.ends_with("'s")) return std::string(s.substr(0, s.size() - 2));
  if (s.ends_with("s'")) return std::string(s.substr(0, s.size() - 1));
  return std::string(s);
}

// Each space-separated word is trimmed on its own, so "(Big, apple!)" gives "Big apple". Marks
// inside a word stay, and a word made only of edge marks disappears along with its space.
std::string VocabularyRescorer::stripEdgePunctuation(std::string_view s) {
  std::vector<std::string> kept;
  for (const auto& piece : rescorertext::spaceSeparated(s)) {
    auto chars = characters(piece);
    std::size_t begin = 0, end = chars.size();
    while (begin < end && isLeadingPunctuation(chars[begin])) ++begin;
    while (end > begin && isTrailingPunctuation(chars[end - 1])) --end;
    std::string word;
    for (std::size_t i = begin; i < end; ++i) word += chars[i];
    if (!word.empty()) kept.push_back(std::move(word));
  }
  return join(kept, " ");
}

// Scores the vocabulary against three readings of the span: the word alone, the word glued to the
// next one or two, and spaced phrases of two to four words. The word and its followers are
// compared as given, while terms are compared in normalized form, so callers should pass
// normalized text. One term can appear several times with different span lengths; nothing is
// merged here, and the best match comes first.
std::vector<VocabularyRescorer::CandidateMatch> VocabularyRescorer::findCandidateMatches(
    std::string_view word, const std::vector<std::string>& nextWords, std::optional<float> searchMinSimilarity,
    float minSimilarity) const {
  std::vector<CandidateMatch> matches;
  if (word.empty()) return matches;
  // A term's own minimum replaces the default in either direction, so it can be looser as well as
  // stricter. The comparison in offer is inclusive: a score equal to the minimum is kept.
  const auto threshold = [&](const CustomVocabularyTerm& term) { return term.minSimilarity.value_or(minSimilarity); };
  const auto offer = [&](const CustomVocabularyTerm& term, float score, int span) {
    if (score >= threshold(term)) matches.push_back({term, score, span});
  };
  const std::string w(word);
  const bool hasNext = !nextWords.empty() && !nextWords[0].empty();
  // Both followers must have text. An empty first follower therefore blocks gluing altogether,
  // since joining across it would report a span with a hole in it.
  const bool hasTwoNext = nextWords.size() >= 2 && !nextWords[0].empty() && !nextWords[1].empty();
  const std::string glued2 = hasNext ? w + nextWords[0] : std::string();
  const std::string glued3 = hasTwoNext ? w + nextWords[0] + nextWords[1] : std::string();
  // Three glued words shorter than six characters are not scored, because so short a text
  // resembles too many terms.
  const bool glued3Scored = hasTwoNext && length(glued3) >= 6;
  // With n following words the span is n + 1 words long, so at most three followers give phrases
  // of two, three and four words.
  std::vector<std::pair<std::string, int>> phrases;
  for (std::size_t n = 1; n <= std::min<std::size_t>(nextWords.size(), 3); ++n) {
    std::string phrase = w;
    for (std::size_t i = 0; i < n; ++i) phrase += " " + nextWords[i];
    phrases.emplace_back(std::move(phrase), static_cast<int>(n) + 1);
  }

  if (useBKTree_ && bkTree_) {
    // The search minimum can only widen the tree search. If it is stricter than the acceptance
    // minimum, the acceptance minimum is used, so the search does not drop terms that would pass
    // by the default.
    const float r = std::min(minSimilarity, searchMinSimilarity.value_or(minSimilarity));
    // Turns a similarity into the number of edits to search within, rounded down and capped. At r
    // = 0.5 a ten-character text allows five edits, or the cap if that is lower. With the floor, a
    // one-character word counts as three and gets one edit instead of none.
    const auto radius = [&](std::string_view x, int cap, bool floor3) {
      const float size = static_cast<float>(floor3 ? std::max<std::size_t>(length(x), 3) : length(x));
      return std::min(cap, static_cast<int>(size * (1.0f - r)));
    };
    // The tree only narrows the field by edit distance; offer still applies each term's own
    // minimum to the real score.
    for (const auto& found : bkTree_->search(w, radius(w, bkTreeMaxDistance_, true))) {
      offer(found.term, stringSimilarity(w, found.normalizedText), 1);
    }
    if (!nextWords.empty()) {
      if (hasNext) {
        for (const auto& found : bkTree_->search(glued2, radius(glued2, bkTreeMaxDistance_, true))) {
          offer(found.term, lengthWeighted(glued2, found.normalizedText), 2);
        }
      }
      if (glued3Scored) {
        // No floor is needed here, as the glued text already has at least six characters.
        for (const auto& found : bkTree_->search(glued3, radius(glued3, bkTreeMaxDistance_, false))) {
          offer(found.term, lengthWeighted(glued3, found.normalizedText), 3);
        }
      }
      for (const auto& [phrase, span] : phrases) {
        // Phrases may be one edit further away than single words, since they are longer and also
        // contain spaces.
        for (const auto& found : bkTree_->search(phrase, radius(phrase, bkTreeMaxDistance_ + 1, true))) {
          offer(found.term, stringSimilarity(phrase, found.normalizedText), span);
        }
      }
    }
  } else {
    // Without the tree every term is scored directly. A one-word term is tried against the word
    // and the glued texts, and a term of several words only against the spaced phrases.
    for (const auto& term : vocabulary_.terms) {
      const std::string form = normalizeText(term.text);
      if (form.empty()) continue;
      if (rescorertext::spaceSeparated(form).size() == 1) {
        offer(term, stringSimilarity(w, form), 1);
        if (hasNext) offer(term, lengthWeighted(glued2, form), 2);
        if (glued3Scored) offer(term, lengthWeighted(glued3, form), 3);
      } else {
        for (const auto& [phrase, span] : phrases) offer(term, stringSimilarity(phrase, form), span);
      }
    }
  }
  // Equal scores favour the longer span, which explains more of the transcript. Full ties keep the
  // order in which they were offered, so results are repeatable.
  std::stable_sort(matches.begin(), matches.end(), [](const CandidateMatch& a, const CandidateMatch& b) {
    if (a.similarity != b.similarity) return a.similarity > b.similarity;
    return a.spanLength > b.spanLength;
  });
  return matches;
}

// Finds where the transcript already spells a term, allowing for a possessive ending. The ranges
// are half-open word indices and may overlap, for example when both "New York" and "York" are
// terms.
VocabularyRescorer::ExactTermSpans VocabularyRescorer::findExactTermSpans(const std::vector<WordTiming>& words) const {
  // Grouping the forms by word count means a window of n words is looked up only among terms of n
  // words. Terms that normalize to nothing or are longer than the transcript are left out.
  std::map<std::size_t, std::set<std::string>> formsBySize;
  for (const auto& term : vocabulary_.terms) {
    std::string form = normalizeText(rescorertext::withApostrophes(term.text));
    const std::size_t n = rescorertext::spaceSeparated(form).size();
    if (n >= 1 && n <= words.size()) formsBySize[n].insert(std::move(form));
  }
  std::vector<std::string> normalized;
  // Words that normalize to nothing keep their slot, so positions here still match those in words.
  // They are skipped only when the phrase is joined.
  for (const auto& w : words) normalized.push_back(normalizeText(rescorertext::withApostrophes(w.word)));

  ExactTermSpans result;
  std::set<std::pair<int, int>> found;
  for (const auto& [n, forms] : formsBySize) {
    for (std::size_t s = 0; s + n <= words.size(); ++s) {
      std::vector<std::string> parts;
      for (std::size_t i = s; i < s + n; ++i) {
        if (!normalized[i].empty()) parts.push_back(normalized[i]);
      }
      const std::string phrase = join(parts, " ");
      // The phrase is tried as it stands first, so a term that is itself possessive can match.
      // Then "acme's" is also tried as "acme", and "jones'" as "jones". The length check stops a
      // bare "s'" from turning into "s".
      std::vector<std::string> variants{phrase};
      if (length(phrase) >= 3) {
        if (phrase.ends_with("'s")) {
          variants.push_back(phrase.substr(0, phrase.size() - 2));
        } else if (phrase.ends_with("s'")) {
          variants.push_back(phrase.substr(0, phrase.size() - 1));
        }
      }
      const IndexRange range{static_cast<int>(s), static_cast<int>(s + n)};
      for (const auto& variant : variants) {
        if (!forms.contains(variant)) continue;
        // The set merges ranges found through more than one variant and yields them ordered by
        // start, then by end.
        found.insert({range.lower, range.upper});
        result.spansByForm[variant].push_back(range);
      }
    }
  }
  for (const auto& [lower, upper] : found) result.spans.push_back({lower, upper});
  for (auto& [form, ranges] : result.spansByForm) {
    std::stable_sort(ranges.begin(), ranges.end(), [](const IndexRange& a, const IndexRange& b) { return a.lower < b.lower; });
  }
  return result;
}

// Tells whether a replacement would leave correctly spelled terms intact. Each exact span it
// touches must lie wholly inside the replaced span, and its letters must reappear in the new text
// at the matching edge. A candidate without indices is refused.
bool VocabularyRescorer::respectsExactTermSpans(const CTCMatchCandidate& candidate,
                                                const std::vector<IndexRange>& exactSpans,
                                                const std::vector<WordTiming>& words) {
  if (candidate.spanIndices.empty()) return false;
  // Only the first and last index are read, so the indices must be ascending and contiguous.
  const IndexRange span{candidate.spanIndices.front(), candidate.spanIndices.back() + 1};
  // The check runs on the text with its possessive carried over; otherwise a term spelled "Acme's"
  // would seem to lose its s.
  const std::string key = text::nfc(lettersAndDigits(applyPossessive(candidate.vocabTerm, candidate.originalPhrase)));
  for (const auto& e : exactSpans) {
    const bool overlaps = !e.empty() && !span.empty() && e.lower < span.upper && span.lower < e.upper;
    if (!overlaps) continue;
    // A partial overlap would replace part of a correct term and leave the rest behind.
    if (e.lower < span.lower || e.upper > span.upper) return false;
    std::string glued;
    for (int i = e.lower; i < e.upper && i < static_cast<int>(words.size()); ++i) glued += words[static_cast<std::size_t>(i)].word;
    const std::string covered = text::nfc(lettersAndDigits(glued));
    if (covered.empty()) continue;
    if (key.empty()) return false;
    // The edges must agree both ways. If "Acme's" opens a two-word span, "Acmes Office" passes
    // because "acmes" starts the key without ending it, but "Office Acmes" fails. Likewise, a term
    // in the middle of the span needs text on both sides of it.
    const bool mustStart = e.lower == span.lower;
    const bool mustEnd = e.upper == span.upper;
    const auto bounds = text::graphemeBoundaries(key);
    bool accepted = false;
    // The first occurrence may sit at the wrong edge, so later ones are tried too. For "na" that
    // must end "banana", the hit at 2 fails, the search resumes at 3, and the hit at 4 succeeds. A
    // boundary past each hit exists because covered is not empty.
    for (std::size_t from = 0;;) {
      const std::size_t at = key.find(covered, from);
      if (at == std::string::npos) break;
      const bool startsKey = at == 0;
      const bool endsKey = at + covered.size() == key.size();
      if (startsKey == mustStart && endsKey == mustEnd) {
        accepted = true;
        break;
      }
      from = *std::upper_bound(bounds.begin(), bounds.end(), at);  // one character on
    }
    if (!accepted) return false;
  }
  return true;
}

// Carries the possessive of the replaced words over to the replacement, or returns it unchanged
// when there is none, when it already has one, or when the ending seems to belong to something
// else.
std::string VocabularyRescorer::applyPossessive(std::string_view replacement, std::string_view original) {
  // Apostrophes do not count as edge marks here; trimming them would destroy the "s'" ending
  // before it is looked for.
  const auto isEdge = [](std::string_view c) {
    const auto scalars = text::scalars(c);
    return !scalars.empty() && text::isPunctuation(scalars.front()) && c != "'" && c != "\u2019";
  };
  auto chars = characters(original);
  std::size_t begin = 0, end = chars.size();
  while (begin < end && isEdge(chars[begin])) ++begin;
  while (end > begin && isEdge(chars[end - 1])) --end;
  std::string t;
  for (std::size_t i = begin; i < end; ++i) t += chars[i];
  const std::vector<std::string_view> tChars(chars.begin() + static_cast<std::ptrdiff_t>(begin),
                                             chars.begin() + static_cast<std::ptrdiff_t>(end));

  // The folded copy is used only to detect the ending. tChars keeps the spoken characters, so a
  // curly apostrophe is copied as it was: "Jon’s" gives "John’s".
  const std::string key = text::toLower(rescorertext::withApostrophes(t));
  std::size_t possessive;
  if (key.ends_with("'s")) {
    possessive = 2;
  } else if (key.ends_with("s'")) {
    possessive = 1;
  } else {
    return std::string(replacement);
  }
  // With fewer than three characters there is no real stem left, as in "s'".
  if (tChars.size() < 3) return std::string(replacement);
  const std::string r = normalizeText(rescorertext::withApostrophes(replacement));
  if (r.ends_with("'s") || r.ends_with("'")) return std::string(replacement);
  std::string stemText;
  for (std::size_t i = 0; i + possessive < tChars.size(); ++i) stemText += tChars[i];
  const std::string stem = normalizeText(rescorertext::withApostrophes(stemText));
  const auto stemWords = rescorertext::spaceSeparated(stem);
  // When the words before the last one match the term at least as well on their own, the
  // possessive belonged to a word outside the term and is dropped. "new york's" for "New York"
  // keeps it, since "newyork" beats "new"; "acme corp's" for "Acme" loses it, since "acme" beats
  // "acmecorp".
  if (stemWords.size() >= 2) {
    const float whole = stringSimilarity(lettersAndDigits(stem), lettersAndDigits(r));
    const std::vector<std::string> leadingWords(stemWords.begin(), stemWords.end() - 1);
    const float shorter = stringSimilarity(lettersAndDigits(join(leadingWords, " ")), lettersAndDigits(r));
    if (!(whole > shorter)) return std::string(replacement);
  }
  if (possessive == 2) {
    // A heard "'s" may really be the term's own last letter. For "jone's" and "Jones", the stem
    // "jone" is closer to "jone" than to "jones", so "Jones" is returned as is. For "james's" the
    // stem fits "james" better, and the ending is added.
    if (r.ends_with("s")) {
      const auto rChars = characters(r);
      std::string withoutS;
      for (std::size_t i = 0; i + 1 < rChars.size(); ++i) withoutS += rChars[i];
      if (distance(stem, withoutS) < distance(stem, r)) return std::string(replacement);
    }
    return std::string(replacement) + std::string(tChars[tChars.size() - 2]) + std::string(tChars.back());
  }
  // A bare apostrophe suits only a replacement that ends in s: "mercedes'" gives "Mercedes'",
  // while "John" stays "John".
  return r.ends_with("s") ? std::string(replacement) + "'" : std::string(replacement);
}

// Moves the opening marks of the first non-empty word and the closing marks of the last one onto
// the replacement, without doubling marks it already carries.
std::string VocabularyRescorer::preservePunctuation(const std::vector<std::string>& originalWords,
                                                    std::string_view replacement) {
  std::vector<std::string> words;
  for (const auto& w : originalWords) {
    if (!w.empty()) words.push_back(w);
  }
  if (words.empty() || replacement.empty()) return std::string(replacement);
  const auto lastChars = characters(words.back());
  const auto firstChars = characters(words.front());
  std::size_t trailingStart = lastChars.size();
  while (trailingStart > 0 && isTrailingPunctuation(lastChars[trailingStart - 1])) --trailingStart;
  std::size_t leadingEnd = 0;
  while (leadingEnd < firstChars.size() && isLeadingPunctuation(firstChars[leadingEnd])) ++leadingEnd;
  // A word made only of marks has no text for them to belong to, so nothing is carried over.
  if (trailingStart == 0 || leadingEnd == firstChars.size()) return std::string(replacement);

  std::string trailingRun, leadingRun;
  for (std::size_t i = trailingStart; i < lastChars.size(); ++i) trailingRun += lastChars[i];
  for (std::size_t i = 0; i < leadingEnd; ++i) leadingRun += firstChars[i];

  std::string result(replacement);
  const auto trailingChars = characters(trailingRun);
  // Looks for the longest start of the closing run that the replacement already ends with, and
  // adds the rest. For the run "),": "Kubernetes)" gains only the comma. The loop goes down to k =
  // 0, where the empty prefix matches, so the run is added in full if nothing overlaps.
  for (std::size_t k = trailingChars.size() + 1; k-- > 0;) {
    std::string prefix;
    for (std::size_t i = 0; i < k; ++i) prefix += trailingChars[i];
    if (result.ends_with(prefix)) {
      result += trailingRun.substr(prefix.size());
      break;
    }
  }
  const auto leadingChars = characters(leadingRun);
  // The mirror image for opening marks: the longest end of the run that already starts the
  // replacement is kept once, and only what comes before it is added.
  for (std::size_t k = leadingChars.size() + 1; k-- > 0;) {
    std::string suffix;
    for (std::size_t i = leadingChars.size() - k; i < leadingChars.size(); ++i) suffix += leadingChars[i];
    if (result.starts_with(suffix)) {
      result = leadingRun.substr(0, leadingRun.size() - suffix.size()) + result;
      break;
    }
  }
  return result;
}

// One-directional and case-sensitive: a may be b itself or its possessive, but not the reverse.
// The "s'" form also requires b to end in s, as with "Jones'" and "Jones".
bool VocabularyRescorer::isPossessiveForm(std::string_view a, std::string_view b) {
  if (a == b) return true;
  if (a.ends_with("'s") && !b.ends_with("'s") && a.substr(0, a.size() - 2) == b) return true;
  return a.ends_with("s'") && b.ends_with("s") && a.substr(0, a.size() - 1) == b;
}

// Empty words are skipped so the phrase has no double spaces. Indices are not checked and must be
// valid for words.
std::string VocabularyRescorer::joinedPhrase(const std::vector<int>& indices, const std::vector<std::string>& words) {
  std::vector<std::string> kept;
  for (int i : indices) {
    if (!words[static_cast<std::size_t>(i)].empty()) kept.push_back(words[static_cast<std::size_t>(i)]);
  }
  return join(kept, " ");
}

std::vector<std::string> VocabularyRescorer::spanWords(const std::vector<int>& indices,
                                                       const std::vector<WordTiming>& words) {
  std::vector<std::string> out;
  for (int i : indices) out.push_back(words[static_cast<std::size_t>(i)].word);
  return out;
}

// Splitting by byte is sound for UTF-8, because a space or hyphen byte does not occur inside a
// longer character. Runs of separators give no empty pieces.
std::vector<std::string> VocabularyRescorer::splitOnSpaceOrHyphen(std::string_view s) {
  std::vector<std::string> pieces;
  std::string current;
  for (char c : s) {
    if (c == ' ' || c == '-') {
      if (!current.empty()) pieces.push_back(std::move(current));
      // A moved-from string has an unspecified value, so it is cleared before it is used again.
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) pieces.push_back(std::move(current));
  return pieces;
}

bool VocabularyRescorer::isSimilarToAny(const std::vector<std::string>& candidates, std::string_view a,
                                        std::string_view b) {
  for (const auto& c : candidates) {
    if (stringSimilarity(a, c) >= 0.9f || stringSimilarity(b, c) >= 0.9f) return true;
  }
  return false;
}

std::string VocabularyRescorer::stopwordSpanMessage(const std::vector<std::string>& span, float threshold) {
  return "    [STOPWORD] span '" + join(span, " ") + "' contains stopword, raising threshold to " + formatted(threshold);
}

// Demands more similarity when a short original would become a much longer term, as with "Al" and
// "Albertson" at a ratio of 2/9. Both tests must hold: few characters, and a small share of the
// term's length.
float VocabularyRescorer::lengthAdjustedThreshold(std::string_view original, std::string_view term, float similarity,
                                                  float threshold) const {
  const auto originalLength = length(original);
  // An empty term makes the ratio infinite or not a number; neither compares below the limit, so
  // the threshold stays as it was.
  const float ratio = static_cast<float>(originalLength) / static_cast<float>(length(term));
  if (ratio < ContextBiasingConstants::lengthRatioThreshold &&
      originalLength <= static_cast<std::size_t>(ContextBiasingConstants::shortWordMaxLength)) {
    // Taking the larger value means a threshold that is already stricter is not lowered.
    const float raised = std::max(ContextBiasingConstants::shortWordSimilarity, threshold);
    // This candidate fails under either threshold, so the debug message is skipped.
    if (similarity < threshold) return raised;
    if (debugMode) {
      logger_.debug("    [LENGTH] '" + std::string(original) + "' too short (ratio=" + formatted(ratio) +
                    "), raising threshold to " + formatted(raised));
    }
    return raised;
  }
  return threshold;
}

}  // namespace sonwick
