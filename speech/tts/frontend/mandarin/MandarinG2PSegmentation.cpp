// Segmentation: the normalised characters become punctuation, literal text, custom-lexicon
// entries, dictionary phrases and single characters, with the polyphone targets and the marks of
// where words begin.
#include <algorithm>

#include "platform/text/Unicode.h"
#include "speech/tts/frontend/mandarin/MandarinBopomofoMap.h"
#include "speech/tts/frontend/mandarin/MandarinG2P.h"

namespace sonwick {

namespace {

using Segment = MandarinG2P::Segment;
using Token = MandarinCustomLexicon::Token;

// Each kind of token flushes the other, so order is kept and only one of group and text is filled
// at a time. The tokens a1 ba2 @ㄅ @ㄆ1 ca3 give a syllable segment of two, the literal ㄅㄆ1 and a
// syllable segment of one.
std::vector<Segment> customSegments(const std::vector<Token>& tokens, const std::string& word) {
  std::vector<Segment> out;
  std::vector<MandarinPinyinNormalizer::Syllable> group;
  std::string text;
  const auto flushSyllables = [&] {
    if (group.empty()) return;
    // Only a segment that opens the entry carries the word. After a leading literal, later
    // syllable groups get an empty one.
    out.push_back(Segment::ofSyllables(std::move(group), out.empty() ? word : std::string()));
    group.clear();
  };
  for (const auto& token : tokens) {
    if (token.kind == Token::Kind::bopomofo) {
      flushSyllables();
      text += token.bopomofo;
    } else {
      if (!text.empty()) {
        out.push_back(Segment::literal(std::move(text)));
        text.clear();
      }
      group.push_back(token.syllable);
    }
  }
  flushSyllables();
  if (!text.empty()) out.push_back(Segment::literal(std::move(text)));
  return out;
}

}  // namespace

// Walks chars once, holding back ASCII in literal and unmatched characters in run until something
// else ends them. Every segment goes through append, which keeps wordStarts the same length as
// segments.
MandarinG2P::Segmentation MandarinG2P::buildSegments(const std::vector<std::string>& chars,
                                                     const std::vector<std::optional<std::string>>& sources) const {
  Segmentation result;
  auto& segments = result.segments;
  auto& wordStarts = result.wordStarts;
  const auto append = [&](Segment segment, bool wordStart) {
    segments.push_back(std::move(segment));
    wordStarts.push_back(wordStart);
  };
  std::string literal;
  std::vector<std::string> run;
  std::size_t runStart = 0;
  const auto flushLiteral = [&] {
    if (literal.empty()) return;
    append(Segment::literal(std::move(literal)), false);
    literal.clear();
  };
  std::string joined;
  // The returned reference points at the shared buffer and holds only until the next call.
  const auto join = [&](const std::vector<std::string>& characters, std::size_t from, std::size_t length) -> const std::string& {
    joined.clear();
    for (std::size_t k = from; k < from + length; ++k) joined += characters[k];
    return joined;
  };
  const auto flushHanziRun = [&] {
    if (run.empty()) return;
    // When both are pending, the literal is the earlier text, because ASCII flushes the run before
    // it is added. With an empty run this line is not reached, so callers flush the literal
    // themselves too.
    flushLiteral();
    std::vector<std::string> words;
    if (jiebaHmm_) {
      std::string text;
      for (const auto& c : run) text += c;
      words = jiebaHmm_->segment(text);
    } else {
      words = run;
    }
    std::size_t offset = 0;
    for (const auto& word : words) {
      const auto characters = quillory::text::graphemes(word);
      const std::size_t k = characters.size();
      const auto phrase = k >= 2 && !dict_.phrases.empty() ? dict_.phrases.find(word) : dict_.phrases.end();
      if (phrase != dict_.phrases.end()) {
        append(Segment::pinyin(phrase->second, word), true);
      } else {
        for (std::size_t j = 0; j < k; ++j) {
          const auto scalars = quillory::text::scalars(characters[j]);
          const auto found = scalars.empty() ? dict_.singles.end() : dict_.singles.find(scalars[0]);
          if (found == dict_.singles.end() || found->second.empty()) {
            append(Segment::literal(characters[j]), false);
            continue;
          }
          // Recorded before the append, so segments.size() is the index the new segment will get.
          // In 中国人, 好 the last character is segment 4 but character 5, since 中国 is one segment.
          if (found->second.size() >= 2) result.targets.push_back({segments.size(), runStart + offset + j});
          append(Segment::pinyin({found->second.front()}, characters[j]), j == 0);
        }
      }
      offset += k;
    }
    run.clear();
  };

  const auto& punctuation = MandarinBopomofoMap::allowedPunctuation();
  const std::size_t n = chars.size();
  // The floor of 2 also keeps a zero or negative count from turning into a huge unsigned length.
  const std::size_t longestPhrase = static_cast<std::size_t>(std::max(2, dict_.maxPhraseCharCount));
  std::size_t i = 0;
  while (i < n) {
    const std::string& c = chars[i];
    // Tested before the ASCII branch, which would otherwise swallow marks such as the comma into
    // the literal.
    if (punctuation.contains(c)) {
      flushHanziRun();
      flushLiteral();
      append(Segment::punctuation(c, i < sources.size() ? sources[i] : std::nullopt), false);
      ++i;
      continue;
    }
    const auto scalars = quillory::text::scalars(c);
    if (!scalars.empty() && scalars[0] < 0x80) {
      flushHanziRun();
      literal += c;
      ++i;
      continue;
    }
    // Custom entries come before dictionary phrases, so they win where both match. They are not
    // tried at a punctuation mark or an ASCII character.
    if (const auto custom = customLexicon_.longestMatch(chars, i)) {
      flushHanziRun();
      flushLiteral();
      const auto [length, tokens] = *custom;
      bool first = true;
      for (auto& segment : customSegments(*tokens, join(chars, i, length))) {
        append(std::move(segment), first);
        first = false;
      }
      i += length;
      continue;
    }
    bool matchedPhrase = false;
    if (n - i >= 2 && !dict_.phrases.empty()) {
      // Longest first, so a short phrase cannot hide a longer one that starts at the same
      // character.
      for (std::size_t length = std::min(n - i, longestPhrase); length >= 2; --length) {
        const auto phrase = dict_.phrases.find(join(chars, i, length));
        if (phrase == dict_.phrases.end()) continue;
        flushHanziRun();
        flushLiteral();
        append(Segment::pinyin(phrase->second, phrase->first), true);
        i += length;
        matchedPhrase = true;
        break;
      }
    }
    if (matchedPhrase) continue;
    // Every other branch flushes the run, so its characters are adjacent in chars and runStart
    // plus an offset finds each of them.
    if (run.empty()) runStart = i;
    run.push_back(c);
    ++i;
  }
  flushHanziRun();
  flushLiteral();
  return result;
}

}  // namespace sonwick
