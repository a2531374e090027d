#include "speech/tts/supertonic3/Supertonic3TextChunker.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/text/Unicode.h"
#include "speech/tts/supertonic3/Supertonic3Constants.h"
#include "speech/tts/supertonic3/Supertonic3Error.h"
#include "speech/tts/supertonic3/Supertonic3UnicodeProcessor.h"

namespace sonwick::Supertonic3TextChunker {
namespace {

namespace text = quillory::text;

constexpr std::array<std::string_view, 21> kAbbreviations = {
    "Dr.", "Mr.",  "Mrs.", "Ms.", "Prof.", "Sr.",  "Jr.",  "St.", "Ave.", "Rd.",  "Blvd.",
    "Dept.", "Inc.", "Ltd.", "Co.", "Corp.", "etc.", "vs.", "i.e.", "e.g.", "Ph.D.",
};

using Chunks = std::vector<std::string>;

// "\s" of the pattern language: tab, line feed, form feed, carriage return and the separators.
bool isPatternSpace(char32_t c) {
  return c == U'\t' || c == U'\n' || c == U'\f' || c == U'\r' || c == 0x2028 || c == 0x2029 ||
         text::isSpaceSeparator(c);
}

bool isHorizontalSpace(char32_t c) { return c == U'\t' || text::isSpaceSeparator(c); }

std::string utf8(std::u32string_view scalars) {
  std::string out;
  for (const char32_t c : scalars) text::appendUtf8(out, c);
  return out;
}

std::size_t length(std::string_view piece) { return text::graphemeCount(piece); }

// The pieces between matches of "\n\s*\n" (a piece may be empty), and the rest when not empty.
std::vector<std::string> splitParagraphs(std::string_view whole) {
  const std::u32string s = text::scalars(whole);
  std::vector<std::string> pieces;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] != U'\n') {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    std::optional<std::size_t> lastNewline;
    while (end < s.size() && isPatternSpace(s[end])) {
      if (s[end] == U'\n') lastNewline = end;
      ++end;
    }
    if (!lastNewline) {
      ++i;
      continue;
    }
    pieces.push_back(utf8(std::u32string_view(s).substr(start, i - start)));
    start = *lastNewline + 1;
    i = start;
  }
  if (start < s.size()) pieces.push_back(utf8(std::u32string_view(s).substr(start)));
  if (pieces.empty()) pieces.emplace_back(whole);
  return pieces;
}

// Whether the sentence so far, from `start` to the mark at `mark` with the horizontal space before
// the mark dropped, ends with one of the abbreviations. Reads back no further than the longest
// one past that space, so a run of abbreviations costs its length once.
bool endsWithAbbreviation(std::u32string_view s, std::size_t start, std::size_t mark) {
  if (s[mark] != U'.') return false;
  std::size_t end = mark;
  while (end > start && isHorizontalSpace(s[end - 1])) --end;
  for (const auto known : kAbbreviations) {
    const std::string_view stem = known.substr(0, known.size() - 1);  // all end with "."
    if (end - start < stem.size()) continue;
    if (std::equal(stem.begin(), stem.end(), s.begin() + static_cast<std::ptrdiff_t>(end - stem.size()),
                   [](char a, char32_t b) { return static_cast<char32_t>(a) == b; })) {
      return true;
    }
  }
  return false;
}

// Sentences end after ".", "!" or "?" followed by white space, unless the text so far ends with
// one of the abbreviations.
std::vector<std::string> splitSentences(std::string_view paragraph) {
  const std::u32string s = text::scalars(paragraph);
  const std::u32string_view view(s);
  std::vector<std::string> sentences;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    const char32_t mark = s[i];
    if ((mark != U'.' && mark != U'!' && mark != U'?') || i + 1 >= s.size() || !isPatternSpace(s[i + 1])) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < s.size() && isPatternSpace(s[end])) ++end;
    if (!endsWithAbbreviation(view, start, i)) {
      sentences.push_back(utf8(view.substr(start, end - start)));
      start = end;
    }
    i = end;
  }
  if (start < s.size()) sentences.push_back(utf8(view.substr(start)));
  if (sentences.empty()) sentences.emplace_back(paragraph);
  return sentences;
}

// Packs pieces greedily into chunks joined by `joiner` (its length counted as joinerLength);
// a piece longer than the limit goes to `tooLong` after the current chunk is closed.
template <typename TooLong>
void pack(const std::vector<std::string>& pieces, std::string_view joiner, std::size_t maxLength, Chunks& chunks,
          TooLong tooLong) {
  std::string current;
  const std::size_t joinerLength = length(joiner);
  for (const auto& raw : pieces) {
    const std::string piece = text::trimmed(raw);
    if (piece.empty()) continue;
    const std::size_t pieceLength = length(piece);
    if (pieceLength > maxLength) {
      if (!text::trimmed(current).empty()) chunks.push_back(text::trimmed(current));
      current.clear();
      tooLong(piece);
    } else if (!current.empty() && length(current) + pieceLength + joinerLength > maxLength) {
      chunks.push_back(current);
      current = piece;
    } else {
      current = current.empty() ? piece : current + std::string(joiner) + piece;
    }
  }
  if (!text::trimmed(current).empty()) chunks.push_back(text::trimmed(current));
}

std::vector<std::string> splitAt(std::string_view piece, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at = piece.find(separator); at != std::string_view::npos; at = piece.find(separator, from)) {
    parts.emplace_back(piece.substr(from, at - from));
    from = at + 1;
  }
  parts.emplace_back(piece.substr(from));
  return parts;
}

std::vector<std::string> words(std::string_view piece) {
  std::vector<std::string> all;
  for (const auto word : text::splitAtWhiteSpace(piece)) all.emplace_back(word);
  return all;
}

void chunkByWords(const std::string& piece, std::size_t maxLength, Chunks& chunks) {
  // A single word longer than the limit is packed alone, longer than the limit.
  std::string current;
  for (const auto& word : words(piece)) {
    if (!current.empty() && length(current) + length(word) + 1 > maxLength) {
      chunks.push_back(current);
      current = word;
    } else {
      current = current.empty() ? word : current + " " + word;
    }
  }
  if (!text::trimmed(current).empty()) chunks.push_back(text::trimmed(current));
}

void chunkByCommas(const std::string& sentence, std::size_t maxLength, Chunks& chunks) {
  pack(splitAt(sentence, ','), ", ", maxLength, chunks,
       [&](const std::string& piece) { chunkByWords(piece, maxLength, chunks); });
}

void chunkParagraph(std::string_view paragraph, std::size_t maxLength, Chunks& chunks) {
  pack(splitSentences(paragraph), " ", maxLength, chunks,
       [&](const std::string& sentence) { chunkByCommas(sentence, maxLength, chunks); });
}

// Splitting a chunk that overflows the model's row. Each level keeps every scalar but the white
// space it splits at: commas stay on the piece they end.
class ModelFit {
 public:
  explicit ModelFit(std::string_view language) : language_(language) {}

  void add(const std::string& chunk, Chunks& out) const {
    // A chunk that preprocessing empties (emoji only) has nothing to speak: the tags alone remain.
    if (Supertonic3UnicodeProcessor::preprocessedLength(chunk, language_) == silentLength()) return;
    if (fits(chunk)) {
      out.push_back(chunk);
      return;
    }
    fitPieces(afterCommas(chunk), " ", out, [&](const std::string& piece) {
      fitPieces(words(piece), " ", out, [&](const std::string& word) { fitCharacters(word, out); });
    });
  }

 private:
  std::size_t silentLength() const { return Supertonic3UnicodeProcessor::preprocessedLength("", language_); }

  bool fits(std::string_view piece) const {
    return Supertonic3UnicodeProcessor::preprocessedLength(piece, language_) <=
           static_cast<std::size_t>(Supertonic3Constants::textTFixed);
  }

  template <typename TooLong>
  void fitPieces(const std::vector<std::string>& pieces, std::string_view joiner, Chunks& out,
                 TooLong tooLong) const {
    std::string current;
    for (const auto& piece : pieces) {
      if (piece.empty()) continue;
      if (!fits(piece)) {
        if (!current.empty()) out.push_back(current);
        current.clear();
        tooLong(piece);
        continue;
      }
      std::string joined = current.empty() ? piece : current + std::string(joiner) + piece;
      if (fits(joined)) {
        current = std::move(joined);
      } else {
        out.push_back(current);
        current = piece;
      }
    }
    if (!current.empty()) out.push_back(current);
  }

  void fitCharacters(const std::string& word, Chunks& out) const {
    const auto bounds = text::graphemeBoundaries(word);
    std::string current;
    for (std::size_t k = 1; k < bounds.size(); ++k) {
      const std::string character = word.substr(bounds[k - 1], bounds[k] - bounds[k - 1]);
      if (!fits(character)) {
        throw Supertonic3Error::textTooLong(
            static_cast<int>(Supertonic3UnicodeProcessor::preprocessedLength(character, language_)),
            Supertonic3Constants::textTFixed);
      }
      if (fits(current + character)) {
        current += character;
      } else {
        out.push_back(current);
        current = character;
      }
    }
    if (!current.empty()) out.push_back(current);
  }

  static std::vector<std::string> afterCommas(std::string_view chunk) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (std::size_t at = chunk.find(','); at != std::string_view::npos; at = chunk.find(',', from)) {
      pieces.push_back(text::trimmed(chunk.substr(from, at + 1 - from)));
      from = at + 1;
    }
    pieces.push_back(text::trimmed(chunk.substr(from)));
    return pieces;
  }

  std::string_view language_;
};

}  // namespace

std::vector<std::string> chunkText(std::string_view input, int maxLength) {
  const std::string whole = text::trimmed(input);
  if (whole.empty()) return {};
  const auto limit = static_cast<std::size_t>(std::max(maxLength, 0));
  Chunks chunks;
  for (const auto& raw : splitParagraphs(whole)) {
    const std::string paragraph = text::trimmed(raw);
    if (paragraph.empty()) continue;
    if (length(paragraph) <= limit) {
      chunks.push_back(paragraph);
    } else {
      chunkParagraph(paragraph, limit, chunks);
    }
  }
  return chunks;
}

std::vector<std::string> chunksForModel(std::string_view input, std::string_view language) {
  const ModelFit fit(language);
  Chunks fitted;
  for (const auto& chunk : chunkText(input, Supertonic3Constants::maxChunkLength(language))) fit.add(chunk, fitted);
  return fitted;
}

}  // namespace sonwick::Supertonic3TextChunker
