/*
 * Cuts text from coarse units to fine ones, then packs the results again. chunkText normalises the
 * input once and hands each sentence that is too large to splitLongSentence, which passes
 * oversized clauses to splitByWords, which passes oversized single words to splitWord. Each of
 * these levels asks ChunkLimits::fits, which weighs a piece in its prepared form, while the pieces
 * themselves stay unprepared. The isMidSentence flag set on the parts of a cut sentence steers
 * both their preparation and the final merge. Only the constant abbreviation sets outlive a call.
 */
#include "speech/tts/pockettts/PocketTtsTextChunker.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "platform/text/Unicode.h"

namespace sonwick::PocketTtsSynthesizer {

namespace text = quillory::text;

namespace {

// The one scalar of a grapheme, or 0 for a cluster of several.
char32_t single(std::string_view grapheme) {
  const auto s = text::scalars(grapheme);
  // The 0 matches none of the marks tested below, so a mark with a combining character attached,
  // or a CR LF pair that forms one cluster, is treated as ordinary text.
  return s.size() == 1 ? s.front() : 0;
}

bool isClosing(char32_t c) {
  return c == U'"' || c == U'\'' || c == U')' || c == U']' || c == U'\u00BB' || c == U'\u201D' || c == U'\u2019';
}
bool isSentenceTerminator(char32_t c) { return c == U'.' || c == U'!' || c == U'?'; }
bool isLineBreak(char32_t c) {
  return c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == U'\u0085' || c == U'\u2028' || c == U'\u2029';
}
// Trimming with this predicate keeps line breaks, so a piece holding nothing but a line break
// still counts as non-empty.
bool isSpaceNotNewline(char32_t c) { return text::isWhiteSpace(c) && !isLineBreak(c); }
std::string trimSpaces(std::string_view s) { return text::trimmedWhere(s, isSpaceNotNewline); }

// Entries are lower case and lack the final period, because the lookup lower-cases the word and
// leaves its period out. Inner periods stay: "e.g." is looked up as "e.g". Every language but
// french24L gets the English set.
const std::set<std::string>& abbreviations(PocketTtsLanguage language) {
  static const std::set<std::string> english = {
      "dr",  "mr",  "mrs", "ms",  "prof", "sr",  "jr",  "st",   "vs",  "etc", "inc", "ltd", "co",
      "corp", "dept", "univ", "govt", "approx", "avg", "est", "gen", "gov", "hon", "sgt", "cpl", "pvt",
      "capt", "lt",  "col", "maj", "cmdr", "adm", "rev", "sen",  "rep", "e.g", "i.e"};
  static const std::set<std::string> french = {
      "m",  "mm",  "mme", "mmes", "mlle", "mlles", "mtre", "mtres", "dr", "drs", "pr",   "prs", "me",
      "mes", "st", "ste", "sts",  "stes", "etc",   "cf",   "ibid",  "op", "cit", "ndlr", "nb",  "p",
      "pp", "vol", "chap", "tome", "fig", "av",    "bd",   "bld",   "rte", "no", "nos"};
  return language == PocketTtsLanguage::french24L ? french : english;
}

std::vector<std::string> blankWords(const std::string& value) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= value.size()) {
    // The min turns "not found" into the end of the text, so the last word is taken like the
    // others and start then moves past the size, which ends the loop. Runs of blanks yield no
    // empty words.
    const std::size_t blank = std::min(value.find(' ', start), value.size());
    if (blank > start) words.push_back(value.substr(start, blank - start));
    start = blank + 1;
  }
  return words;
}

bool isWordScalar(char32_t c) { return text::isLetter(c) || text::isNumber(c) || text::isMark(c) || c == U'_'; }

// Whether the text ends in a decimal number followed only by non-word characters: a digit, a
// period or comma, digits, then anything but word characters.
bool endsInDecimal(const std::string& value) {
  const std::u32string s = text::scalars(value);
  std::size_t j = s.size();
  while (j > 0 && !isWordScalar(s[j - 1])) --j;
  std::size_t k = j;
  while (k > 0 && text::isDecimalDigit(s[k - 1])) --k;
  // With k == j the last word does not end in a digit, and with k < 2 there is no room for a
  // separator and a digit before it. For "costs 3.14," j stops after the 4 and k after the period,
  // so the result is true; for "costs 3," a blank precedes the digits and it is false.
  if (k == j || k < 2) return false;
  return (s[k - 1] == U'.' || s[k - 1] == U',') && text::isDecimalDigit(s[k - 2]);
}

std::string joined(const std::string& a, bool space, const std::string& b) { return a + (space ? " " : "") + b; }

// A word too large for any chunk, cut between characters into pieces, each the longest that fits
// (the length doubled while it fits, then halved between the last that fitted and the first that
// did not). A character that does not fit alone is a piece of its own, and a word whose first
// character does not stays whole: with a budget that small no cut helps. Nothing is dropped.
std::vector<std::string> splitWord(const std::string& word, const ChunkLimits& limits) {
  const auto bounds = text::graphemeBoundaries(word);
  const std::size_t count = bounds.size() - 1;
  // Indices count graphemes while bounds holds byte offsets, so a cut never lands inside a
  // character.
  const auto piece = [&](std::size_t a, std::size_t b) { return word.substr(bounds[a], bounds[b] - bounds[a]); };
  const auto fits = [&](std::size_t a, std::size_t b) { return limits.fits(piece(a, b), false); };
  if (count < 2 || !fits(0, 1)) return {word};
  std::vector<std::string> pieces;
  for (std::size_t start = 0; start < count;) {
    const std::size_t left = count - start;
    // With 10 characters left of which 7 fit, doubling accepts 2 and 4 and rejects 8; halving then
    // accepts 6 and 7 and stops with good = 7, bad = 8. This relies on a longer piece not fitting
    // once a shorter one has failed. A length of 1 is taken untested, so every round advances.
    std::size_t good = 1, bad = 2;
    while (bad <= left && fits(start, start + bad)) {
      good = bad;
      bad *= 2;
    }
    // Doubling can overshoot the word: with 5 characters left, good is 4 and bad is 8. Capping bad
    // at 6 keeps every tested length within the word and still lets 5 be tried.
    bad = std::min(bad, left + 1);
    while (bad - good > 1) {
      const std::size_t middle = good + (bad - good) / 2;
      (fits(start, start + middle) ? good : bad) = middle;
    }
    pieces.push_back(piece(start, start + good));
    start += good;
  }
  return pieces;
}

}  // namespace

std::size_t ChunkLimits::tokenCount(std::string_view value) const { return tokenizer.encode(value).size(); }

bool ChunkLimits::fits(std::string_view value, bool isMidSentence) const {
  // Preparation can change the text and with it the token count, so the count is taken afterwards.
  // isMidSentence must be the flag the piece will carry, or another text is weighed.
  const std::string prepared = prepareNormalizedText(std::string(value), isMidSentence).text;
  return fitsPrepared(prepared, tokenCount(prepared));
}

bool ChunkLimits::fitsPrepared(std::string_view prepared, std::size_t count) const {
  // Counted as signed, so that a limit of zero or below rejects the text instead of turning into a
  // huge unsigned number.
  const auto tokens = static_cast<std::int64_t>(count);
  // Voice, tokens and frames share one cache: a voice at position 125 with 50 tokens and an
  // estimate of 300 frames needs 475 positions. Filling the cache exactly is allowed.
  return tokens <= maxTokens && voiceCachePosition + tokens + estimateMaxFrames(prepared) <= kvCacheMaxLen;
}

std::vector<std::string> splitSentences(std::string_view input, PocketTtsLanguage language) {
  // The graphemes as views into the text: a whole text is long, and copying each costs more
  // than the rest of the split.
  const std::vector<std::size_t> bounds = text::graphemeBoundaries(input);
  const std::size_t count = bounds.empty() ? 0 : bounds.size() - 1;
  const auto g = [&](std::size_t i) { return input.substr(bounds[i], bounds[i + 1] - bounds[i]); };
  const auto& known = abbreviations(language);
  std::size_t longest = 0;
  for (const auto& abbreviation : known) longest = std::max(longest, abbreviation.size());
  std::vector<std::string> sentences;
  std::string current;
  // Where the last word of `current` may start: past its last blank, and past the white space
  // that trimming removes from its start (known once a period is in it). Kept as the sentence
  // grows, so that a period looks at its own word only.
  std::size_t afterBlank = 0;
  std::optional<std::size_t> leading;
  std::size_t consumed = 0;
  const auto append = [&](std::string_view character) {
    // Runs before the character is added, while current.size() is still the offset at which it
    // will start.
    if (const auto blank = character.rfind(' '); blank != std::string::npos) afterBlank = current.size() + blank + 1;
    current += character;
  };
  // afterBlank and leading are offsets into current, so they must be reset together with it. A
  // sentence of blanks alone is dropped here.
  const auto end = [&] {
    std::string t = trimSpaces(current);
    if (!t.empty()) sentences.push_back(std::move(t));
    current.clear();
    afterBlank = 0;
    leading.reset();
  };
  // Closing quotes and brackets after the terminator stay with the sentence they close: in '"Go."
  // Then' the second quote joins the first sentence. consumed makes the main loop skip what was
  // taken here, which would otherwise be appended twice.
  const auto endWithClosing = [&](std::size_t i) {
    std::size_t j = i + 1;
    while (j < count && isClosing(single(g(j)))) append(g(j++));
    consumed = j;
    end();
  };
  for (std::size_t i = 0; i < count; ++i) {
    if (i < consumed) continue;
    append(g(i));
    const char32_t ch = single(g(i));
    if (!isSentenceTerminator(ch)) continue;
    const bool last = i + 1 == count;
    // In a run such as "?!" or "..." only the last mark may end the sentence.
    if (!last && isSentenceTerminator(single(g(i + 1)))) continue;
    if (ch == U'.') {
      // The word before the period: what follows the last blank of the trimmed sentence.
      if (!leading) leading = current.size() - trimSpaces(current).size();
      // current ends in the period, so trimming shortens it at the front only and the size
      // difference is the leading white space. For " Ask Dr." leading is 1 and afterBlank is 5,
      // which leaves "Dr" as the word.
      const std::size_t from = std::max(*leading, afterBlank);
      const std::string_view word = std::string_view(current).substr(from, current.size() - 1 - from);
      // A scalar lower-cases to one or more, and takes at most four bytes.
      if (word.size() <= 4 * longest && known.contains(text::toLower(word))) continue;
      // A single capital is taken as an initial, so "J. Smith" stays together. One scalar is at
      // most four bytes, which spares longer words the decoding.
      if (word.size() <= 4) {
        const auto wordScalars = text::scalars(word);
        if (wordScalars.size() == 1 && text::graphemeCount(word) == 1 && text::isUppercase(wordScalars.front())) continue;
      }
      if (last) {
        end();
        continue;
      }
      const auto next = text::scalars(g(i + 1));
      // A letter or digit directly after the period means it stands inside a word or number, as in
      // "3.14" or "e.g.".
      if (!next.empty() && (text::isLetter(next.front()) || text::isNumber(next.front()))) continue;
      endWithClosing(i);
      continue;
    }
    // An exclamation or question mark has no such exceptions: "Hi!Bob" becomes "Hi!" and "Bob".
    if (last) {
      end();
    } else {
      endWithClosing(i);
    }
  }
  // Takes the text left without an ending, including one whose final period belongs to an
  // abbreviation or initial. After a regular ending current is empty and this adds nothing.
  end();
  return sentences;
}

std::vector<Clause> splitClauses(std::string_view sentence) {
  const std::vector<std::string> g = text::graphemes(sentence);
  std::vector<Clause> clauses;
  std::string current;
  bool pendingSpace = false;
  // One entry for each open bracket, telling whether a blank stood before it. A closing bracket
  // ends a clause only if its opening one began a clause, so "f(x) is" stays whole while "a (b) c"
  // gives "a", "(b)" and "c".
  std::vector<bool> brackets;
  // Trimming removes the white space between clauses, so it is remembered as a flag: it may have
  // ended the previous clause, started this one, or been a stretch of its own, which the else
  // branch carries over.
  const auto flush = [&] {
    std::string t = trimSpaces(current);
    if (!t.empty()) {
      const auto s = text::scalars(current);
      clauses.push_back({std::move(t), pendingSpace || text::isWhiteSpace(s.front())});
      pendingSpace = text::isWhiteSpace(s.back());
    } else {
      pendingSpace = pendingSpace || !current.empty();
    }
    current.clear();
  };
  for (std::size_t i = 0; i < g.size(); ++i) {
    const char32_t ch = single(g[i]);
    const bool prevBlank = i > 0 && g[i - 1] == " ";
    const bool nextBlank = i + 1 < g.size() && g[i + 1] == " ";
    if (ch == U'(' || ch == U'[') {
      brackets.push_back(prevBlank);
      // Flushing before the bracket is appended makes it open the new clause; the other marks are
      // appended first and so close the clause they belong to.
      if (prevBlank) flush();
    }
    current += g[i];
    bool split = false;
    if (ch == U'\u2013' || ch == U'-') {
      // Needs blanks on both sides, so "well-known" stays whole and "a - b" gives "a -" and "b".
      split = prevBlank && nextBlank;
    } else if (ch == U')' || ch == U']') {
      if (!brackets.empty()) {
        split = brackets.back() && nextBlank;
        brackets.pop_back();
      }
    } else if (ch == U'\u2026') {
      split = nextBlank;
    } else if (ch == U',' || ch == U';' || ch == U':' || ch == U'\u2014') {
      // These split even without a blank: "10:30" gives "10:" and "30", the latter with
      // spaceBefore false, so that rejoining restores the original.
      split = true;
    }
    // Only a comma directly between two numbers is spared: "1,000" stays whole, while "1, 2" is
    // split.
    if (split && ch == U',' && i > 0 && i + 1 < g.size()) {
      const auto before = text::scalars(g[i - 1]);
      const auto after = text::scalars(g[i + 1]);
      // A thousands separator.
      if (!before.empty() && !after.empty() && text::isNumber(before.back()) && text::isNumber(after.front())) {
        split = false;
      }
    }
    if (split) flush();
  }
  flush();
  return clauses;
}

std::vector<std::string> splitByWords(const std::string& value, const ChunkLimits& limits) {
  const std::vector<std::string> words = blankWords(value);
  const std::size_t n = words.size();
  const auto piece = [&](std::size_t a, std::size_t b) {
    std::string out;
    for (std::size_t i = a; i < b; ++i) out += (i > a ? " " : "") + words[i];
    return out;
  };
  const auto fits = [&](std::size_t a, std::size_t b) { return limits.fits(piece(a, b), false); };
  if (n == 0) return {value};
  if (n == 1) return limits.fits(value, false) ? std::vector<std::string>{value} : splitWord(value, limits);

  // Backward greedy: the ends of pieces packed as full as possible from the end of the text.
  std::vector<std::size_t> ends = {n};
  // Each round extends a piece leftwards from word k until one more word fails. With five words of
  // which three fit together, ends becomes 5, 2, 0. The piece takes its last word untested, so s
  // is always below k and the loop ends.
  for (std::size_t k = n; k != 0;) {
    std::size_t s = 0;
    if (k > 1) {
      for (std::size_t j = k - 1; j >= 1; --j) {
        if (!fits(j - 1, k)) {
          s = j;
          break;
        }
      }
    }
    ends.push_back(s);
    k = s;
  }
  const std::size_t m = ends.size() - 1;
  // A single piece means that all the words fit together, so the text is returned as given.
  if (m == 1) return {value};

  // Running token totals of the words, each counted alone. They only guide the balancing; fits
  // still decides on the joined text.
  std::vector<double> cum(n + 1, 0.0);
  for (std::size_t i = 0; i < n; ++i) cum[i + 1] = cum[i] + static_cast<double>(limits.tokenCount(words[i]));

  std::vector<std::size_t> bounds;
  std::size_t prev = 0;
  for (std::size_t b = 0; b + 2 <= m; ++b) {
    const std::size_t remaining = m - b;
    // The last bound that leaves a word for each later piece: with 5 words in 2 pieces, the first
    // must end by 4.
    const std::size_t latest = n - m + 1 + b;
    // The backward packing gives the earliest bound from which the remaining words still go into
    // the remaining pieces; ends runs backwards, hence the index.
    const std::size_t lo = std::max(prev + 1, ends[m - 1 - b]);
    const std::size_t hi = std::max(latest, lo);
    std::size_t g = hi;
    if (lo < latest) {
      // The tokens left, shared evenly among the pieces left. With five words of 2 tokens in 2
      // pieces the ideal is 5; ending after word 2 gives 4 and after word 3 gives 6, and as a tie
      // does not move g, the bound stays at 2.
      const double ideal = (cum[n] - cum[prev]) / static_cast<double>(remaining);
      g = lo;
      while (std::fabs(cum[g + 1] - cum[prev] - ideal) < std::fabs(cum[g] - cum[prev] - ideal)) {
        if (g + 1 < latest) {
          ++g;
        } else {
          g = hi;
          break;
        }
      }
    }
    while (g > lo && !fits(prev, g)) --g;
    // g has been moved back until the piece fits, but never before lo, as the later pieces could
    // not hold the rest. A piece ending at lo may still be too large; the check after the loop
    // finds that.
    bounds.push_back(g);
    prev = g;
  }
  bounds.push_back(n);

  const auto startsOf = [](const std::vector<std::size_t>& ends) {
    std::vector<std::size_t> starts = {0};
    starts.insert(starts.end(), ends.begin(), ends.end() - 1);
    return starts;
  };
  std::vector<std::size_t> starts = startsOf(bounds);
  bool valid = true;
  for (std::size_t x = 0; x < bounds.size() && valid; ++x) {
    // Pieces of one word are exempt, since moving bounds cannot shrink them; they are cut between
    // characters at the end.
    if (bounds[x] - starts[x] >= 2 && !fits(starts[x], bounds[x])) valid = false;
  }
  if (!valid) {
    bounds.clear();
    // Drops the balanced bounds and packs forwards instead. A piece takes its first word untested
    // and further ones only while they fit, so again only a one-word piece can be too large.
    for (std::size_t s = 0; s < n;) {
      std::size_t e = s + 1;
      while (e < n && fits(s, e + 1)) ++e;
      bounds.push_back(e);
      s = e;
    }
    starts = startsOf(bounds);
  }

  // A one-word tail borrows the previous piece's last word when both still fit.
  const std::size_t count = bounds.size();
  if (count >= 2 && bounds[count - 1] - starts[count - 1] == 1 && bounds[count - 2] - starts[count - 2] >= 2) {
    // With bounds 4 and 5 the last piece is one word; moving the bound to 3 gives it two. The end
    // of one piece and the start of the next must change together, or a word would be lost or
    // repeated.
    const std::size_t moved = bounds[count - 2] - 1;
    if (fits(starts[count - 2], moved) && fits(moved, n)) {
      bounds[count - 2] = moved;
      starts[count - 1] = moved;
    }
  }
  // Only a piece of one word can be too large: it is cut between characters.
  std::vector<std::string> pieces;
  for (std::size_t x = 0; x < bounds.size(); ++x) {
    if (bounds[x] - starts[x] == 1 && !fits(starts[x], bounds[x])) {
      for (auto& part : splitWord(words[starts[x]], limits)) pieces.push_back(std::move(part));
    } else {
      pieces.push_back(piece(starts[x], bounds[x]));
    }
  }
  return pieces;
}

std::vector<std::string> splitLongSentence(const std::string& sentence, const ChunkLimits& limits) {
  std::vector<Clause> merged;
  for (auto& clause : splitClauses(sentence)) {
    // A clause ending in a decimal number is glued to the next one if both fit, so packing cannot
    // part them later. The joined text is tested again, so "1.5, 2.5, 3" gathers into one clause.
    if (!merged.empty() && endsInDecimal(merged.back().text)) {
      std::string candidate = joined(merged.back().text, clause.spaceBefore, clause.text);
      if (limits.fits(candidate, false)) {
        merged.back().text = std::move(candidate);
        continue;
      }
    }
    merged.push_back(std::move(clause));
  }
  std::vector<std::string> result;
  std::string current;
  for (const auto& [t, spaceBefore] : merged) {
    const std::string candidate = current.empty() ? t : joined(current, spaceBefore, t);
    if (limits.fits(candidate, false)) {
      current = candidate;
      continue;
    }
    if (!current.empty()) result.push_back(current);
    if (limits.fits(t, false)) {
      current = t;
    } else {
      // current was already stored, which keeps the order. The last word piece is not extended
      // with the following clause here; chunkText may still merge them.
      for (auto& piece : splitByWords(t, limits)) result.push_back(std::move(piece));
      current.clear();
    }
  }
  if (!current.empty()) result.push_back(current);
  // Happens only when the sentence gave no clauses, being blank or empty.
  if (result.empty()) return {sentence};
  return result;
}

std::vector<TextChunk> chunkText(std::string_view input, const ChunkLimits& limits) {
  const std::string normalized = normalizeText(input, limits.language);
  // Clamped at zero because a negative limit would become a huge unsigned target and let
  // everything pass.
  const auto target = static_cast<std::size_t>(std::max(0, std::min(limits.maxTokens, limits.preferredTokens)));
  // Within the preferred size and within the limits once prepared; a prepared text that is the
  // text itself (mid-sentence, or already capitalised and ended) is not counted twice.
  const auto withinTarget = [&](const std::string& value, bool isMidSentence) {
    // The target applies to the text as it stands, the hard limits to its prepared form: with a
    // target of 40 and a maximum of 50, a text of 40 tokens that grows to 42 still passes, cache
    // permitting.
    const std::size_t tokens = limits.tokenCount(value);
    if (tokens > target) return false;
    const std::string prepared = prepareNormalizedText(value, isMidSentence).text;
    return limits.fitsPrepared(prepared, prepared == value ? tokens : limits.tokenCount(prepared));
  };
  if (withinTarget(normalized, false)) return {{normalized, false}};
  std::vector<TextChunk> pieces;
  for (const auto& sentence : splitSentences(normalized, limits.language)) {
    // Tested against the hard limits, not the preferred size: with 30 preferred and 50 allowed, a
    // sentence of 45 tokens stays whole if the cache has room.
    if (limits.fits(sentence, false)) {
      pieces.push_back({sentence, false});
      continue;
    }
    bool first = true;
    for (auto& part : splitLongSentence(sentence, limits)) {
      // Only the first part of a cut sentence counts as a sentence start.
      pieces.push_back({std::move(part), !first});
      first = false;
    }
  }
  // Keeps the result from being empty, so pieces.front() below is valid.
  if (pieces.empty()) return {{normalized, false}};
  std::vector<TextChunk> chunks;
  TextChunk current = pieces.front();
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const TextChunk& next = pieces[i];
    // Pieces merge only when their flags agree, because a chunk is prepared under a single flag.
    // The continuation of a cut sentence therefore never joins its first part or the sentence that
    // follows.
    if (next.isMidSentence == current.isMidSentence) {
      std::string candidate = current.text + " " + next.text;
      if (withinTarget(candidate, current.isMidSentence)) {
        current.text = std::move(candidate);
        continue;
      }
    }
    chunks.push_back(std::move(current));
    current = next;
  }
  chunks.push_back(std::move(current));
  return chunks;
}

}  // namespace sonwick::PocketTtsSynthesizer
