#include "speech/tts/frontend/text/SSMLProcessor.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <optional>
#include <set>
#include <variant>

#include "platform/text/Unicode.h"
#include "speech/tts/frontend/text/SayAsInterpreter.h"

namespace sonwick::SSMLProcessor {

namespace {

namespace text = quillory::text;

constexpr std::size_t npos = std::string_view::npos;

// The scalar at byte `at` and the byte after it; an invalid sequence reads as U+FFFD.
std::pair<char32_t, std::size_t> scalarAt(std::string_view s, std::size_t at) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
  auto i = static_cast<int32_t>(at);
  UChar32 c = 0;
  U8_NEXT(bytes, i, static_cast<int32_t>(s.size()), c);
  return {c < 0 ? U'\uFFFD' : static_cast<char32_t>(c), static_cast<std::size_t>(i)};
}

// The end of `name` (lower-case ASCII) when the text spells it at byte `at` in any case, or npos.
std::size_t foldedNameEnd(std::string_view s, std::size_t at, std::string_view name) {
  for (const char expected : name) {
    if (at >= s.size()) return npos;
    const auto [c, next] = scalarAt(s, at);
    if (u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT) != static_cast<UChar32>(expected)) return npos;
    at = next;
  }
  return at;
}

// The end of the run of white space (the White_Space property) that starts at byte `at`.
std::size_t whiteSpaceEnd(std::string_view s, std::size_t at) {
  while (at < s.size()) {
    const auto [c, next] = scalarAt(s, at);
    if (!text::isWhiteSpace(c)) break;
    at = next;
  }
  return at;
}

// The first place of one byte at or after a place, for places that never move back: the text is
// searched once, so a scan over many places stays linear.
class NextByte {
 public:
  NextByte(std::string_view text, char byte) : text_(text), byte_(byte) {}
  std::size_t from(std::size_t at) {
    if (searched_ && at <= found_) return found_;
    searched_ = true;
    found_ = text_.find(byte_, at);
    return found_;
  }

 private:
  std::string_view text_;
  char byte_;
  bool searched_ = false;
  std::size_t found_ = 0;  // npos once nothing is left
};

enum class Kind { phoneme, sub, sayAs };

struct Match {
  Kind kind;
  std::size_t start;  // byte range of the whole element
  std::size_t end;
  std::string_view attributes;
  std::string_view content;
};

// The element of `name` whose "<" is at byte `at`: the name in any case, white space, attributes up
// to the first ">", content up to the next "<", and there the closing tag. Attributes of white
// space alone hold no value, so an element without anything after its white space is none.
std::optional<Match> elementAt(std::string_view s, std::size_t at, Kind kind, std::string_view name,
                               NextByte& greater, NextByte& less) {
  const std::size_t nameEnd = foldedNameEnd(s, at + 1, name);
  if (nameEnd == npos) return std::nullopt;
  const std::size_t attributes = whiteSpaceEnd(s, nameEnd);
  if (attributes == nameEnd || attributes == s.size() || s[attributes] == '>') return std::nullopt;
  const std::size_t close = greater.from(attributes);
  if (close == npos) return std::nullopt;
  const std::size_t contentEnd = less.from(close + 1);
  if (contentEnd == npos || contentEnd + 1 >= s.size() || s[contentEnd + 1] != '/') return std::nullopt;
  const std::size_t tagEnd = foldedNameEnd(s, contentEnd + 2, name);
  if (tagEnd == npos || tagEnd >= s.size() || s[tagEnd] != '>') return std::nullopt;
  return Match{kind, at, tagEnd + 1, s.substr(attributes, close - attributes), s.substr(close + 1, contentEnd - close - 1)};
}

// The characters a word boundary separates from the others: alphabetic, marks, decimal digits,
// connector punctuation and the two joiners.
bool isBoundaryWordScalar(char32_t c) {
  const auto u = static_cast<UChar32>(c);
  if (u_hasBinaryProperty(u, UCHAR_ALPHABETIC) || c == U'\u200C' || c == U'\u200D') return true;
  const auto type = u_charType(u);
  return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK ||
         type == U_DECIMAL_DIGIT_NUMBER || type == U_CONNECTOR_PUNCTUATION;
}

// The value of the attribute `name` in an element's attribute text: the first place where the
// name, in any case, starts a word and is followed by optional white space, "=", optional white
// space and a value between two quote characters (either quote opens or closes; the value holds
// none). Marks and format characters before the name are looked through to the character before.
std::optional<std::string> attribute(std::string_view s, std::string_view name) {
  bool afterWord = false;
  for (std::size_t at = 0; at < s.size();) {
    const auto [c, next] = scalarAt(s, at);
    if (!afterWord) {
      const std::size_t nameEnd = foldedNameEnd(s, at, name);
      if (nameEnd != npos) {
        const std::size_t equals = whiteSpaceEnd(s, nameEnd);
        if (equals < s.size() && s[equals] == '=') {
          const std::size_t open = whiteSpaceEnd(s, equals + 1);
          if (open < s.size() && (s[open] == '"' || s[open] == '\'')) {
            const std::size_t closing = s.find_first_of("\"'", open + 1);
            if (closing == npos) return std::nullopt;  // no later value can close either
            return std::string(s.substr(open + 1, closing - open - 1));
          }
        }
      }
    }
    const auto u = static_cast<UChar32>(c);
    if (!u_hasBinaryProperty(u, UCHAR_GRAPHEME_EXTEND) && u_charType(u) != U_FORMAT_CHAR) {
      afterWord = isBoundaryWordScalar(c);
    }
    at = next;
  }
  return std::nullopt;
}

struct Phoneme {
  std::string ph;
  std::string content;
};
struct Sub {
  std::string alias;
};
struct SayAs {
  std::string interpretAs;
  std::optional<std::string> format;
  std::string content;
};
struct Element {
  std::size_t start;  // byte range of the whole element
  std::size_t end;
  using type_type = std::variant<Phoneme, Sub, SayAs>;
  type_type type;
};

std::optional<Element::type_type> read(const Match& match) {
  switch (match.kind) {
    case Kind::phoneme: {
      auto ph = attribute(match.attributes, "ph");
      if (!ph) return std::nullopt;
      return Phoneme{std::move(*ph), std::string(match.content)};
    }
    case Kind::sub: {
      auto alias = attribute(match.attributes, "alias");
      if (!alias) return std::nullopt;
      return Sub{std::move(*alias)};
    }
    case Kind::sayAs: {
      auto kind = attribute(match.attributes, "interpret-as");
      if (!kind) return std::nullopt;
      return SayAs{std::move(*kind), attribute(match.attributes, "format"), std::string(match.content)};
    }
  }
  return std::nullopt;
}

// The elements of the text in order. Every "<" is tried as the start of each element; after an
// element the search goes on past its end, also when the element is not used (its range is not
// on character boundaries, or it lacks its attribute). Elements never overlap: an element ends at
// the first "<" after the first ">" after its start.
std::vector<Element> elements(std::string_view source) {
  const auto bounds = text::graphemeBoundaries(source);
  std::vector<bool> boundary(source.size() + 1, false);
  for (const auto b : bounds) boundary[b] = true;
  static constexpr std::pair<Kind, std::string_view> names[] = {
      {Kind::phoneme, "phoneme"}, {Kind::sub, "sub"}, {Kind::sayAs, "say-as"}};
  NextByte greater(source, '>'), less(source, '<');
  std::vector<Element> out;
  for (std::size_t at = source.find('<'); at != npos;) {
    std::optional<Match> match;
    for (const auto& [kind, name] : names) {
      if ((match = elementAt(source, at, kind, name, greater, less))) break;
    }
    if (!match) {
      at = source.find('<', at + 1);
      continue;
    }
    if (boundary[match->start] && boundary[match->end]) {
      if (auto type = read(*match)) out.push_back({match->start, match->end, std::move(*type)});
    }
    at = source.find('<', match->end);
  }
  return out;
}

bool isHorizontalSpace(char32_t c) { return c == U'\t' || text::isSpaceSeparator(c); }

std::vector<std::string> phTokens(const std::string& ph) {
  const auto trimmed = text::trimmedWhere(ph, isHorizontalSpace);
  if (trimmed.find(' ') == std::string::npos) return {trimmed};
  std::vector<std::string> tokens;
  std::size_t start = 0;
  while (start <= trimmed.size()) {
    auto end = trimmed.find(' ', start);
    if (end == std::string::npos) end = trimmed.size();
    if (end > start) tokens.push_back(trimmed.substr(start, end - start));
    start = end + 1;
  }
  return tokens;
}

bool isWordCharacter(std::string_view character) {
  const auto scalars = text::scalars(character);
  if (scalars.empty()) return false;
  if (text::isLetter(scalars.front()) || text::isNumber(scalars.front())) return true;
  static const std::set<char32_t> apostrophes = {U'\u0027', U'\u02BC', U'\u201B', U'\u2035', U'\u2032'};
  if (scalars.size() == 1 && apostrophes.contains(scalars.front())) return true;
  for (char32_t c : scalars) {
    if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EMOJI) ||
        u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EMOJI_PRESENTATION)) {
      return true;
    }
  }
  return false;
}

// The completed words of a text that only grows between calls, each call reading only what was
// added and the last character before it, which the addition may extend (a character boundary
// before that one never moves).
class WordCount {
 public:
  std::int64_t of(std::string_view text) {
    const auto rest = text.substr(from_);
    const auto bounds = text::graphemeBoundaries(rest);
    if (bounds.size() < 2) return count_;
    for (std::size_t i = 0; i + 2 < bounds.size(); ++i) step(rest.substr(bounds[i], bounds[i + 1] - bounds[i]));
    const std::int64_t settled = count_;
    const bool settledInWord = inWord_;
    const auto lastStart = bounds[bounds.size() - 2];
    step(rest.substr(lastStart));
    const std::int64_t total = count_;
    count_ = settled;
    inWord_ = settledInWord;
    from_ += lastStart;
    return total;
  }

 private:
  void step(std::string_view character) {
    if (isWordCharacter(character)) {
      inWord_ = true;
    } else if (inWord_) {
      ++count_;
      inWord_ = false;
    }
  }
  std::size_t from_ = 0;  // where the last character read starts
  std::int64_t count_ = 0;
  bool inWord_ = false;   // both as they were before that character
};

}  // namespace

std::int64_t countWordsBefore(std::string_view source, std::size_t position) {
  return WordCount().of(source.substr(0, std::min(position, source.size())));
}

SSMLProcessingResult process(std::string_view source) {
  if (source.find('<') == std::string_view::npos) return {std::string(source), {}};
  // Built front to back, so a word index counts the words of the returned text before the element.
  SSMLProcessingResult result;
  WordCount words;
  std::size_t copied = 0;
  for (const auto& element : elements(source)) {
    result.text.append(source.substr(copied, element.start - copied));
    copied = element.end;
    if (const auto* sub = std::get_if<Sub>(&element.type)) {
      result.text += sub->alias;
    } else if (const auto* sayAs = std::get_if<SayAs>(&element.type)) {
      result.text += SayAsInterpreter::interpret(sayAs->content, sayAs->interpretAs, sayAs->format);
    } else {
      const auto& phoneme = std::get<Phoneme>(element.type);
      TtsPhoneticOverride entry;
      entry.wordIndex = words.of(result.text);
      entry.tokens = phTokens(phoneme.ph);
      for (char32_t c : text::scalars(phoneme.ph)) {
        std::string scalar;
        text::appendUtf8(scalar, c);
        entry.scalarTokens.push_back(std::move(scalar));
      }
      entry.raw = phoneme.ph;
      entry.word = text::trimmedWhere(phoneme.content, isHorizontalSpace);
      result.phoneticOverrides.push_back(std::move(entry));
      result.text += phoneme.content;
    }
  }
  result.text.append(source.substr(copied));
  // Equal indices keep the later element first.
  std::reverse(result.phoneticOverrides.begin(), result.phoneticOverrides.end());
  std::stable_sort(result.phoneticOverrides.begin(), result.phoneticOverrides.end(),
                   [](const auto& a, const auto& b) { return a.wordIndex < b.wordIndex; });
  return result;
}

}  // namespace sonwick::SSMLProcessor
