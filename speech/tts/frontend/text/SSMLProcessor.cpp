#include "speech/tts/frontend/text/SSMLProcessor.h"

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <variant>

#include "platform/text/Unicode.h"
#include "speech/tts/frontend/text/IcuPattern.h"
#include "speech/tts/frontend/text/SayAsInterpreter.h"

namespace sonwick::SSMLProcessor {

namespace {

namespace text = quillory::text;
using icu::RegexPattern;
using icu::UnicodeString;
using icuPattern::utf8;

std::unique_ptr<RegexPattern> compileInsensitive(const char* pattern) {
  return icuPattern::compile(pattern, UREGEX_CASE_INSENSITIVE);
}

struct Patterns {
  std::unique_ptr<RegexPattern> phoneme = compileInsensitive(R"(<phoneme\s+([^>]+)>([^<]*)</phoneme>)");
  std::unique_ptr<RegexPattern> sub = compileInsensitive(R"(<sub\s+([^>]+)>([^<]*)</sub>)");
  std::unique_ptr<RegexPattern> sayAs = compileInsensitive(R"(<say-as\s+([^>]+)>([^<]*)</say-as>)");
  std::unique_ptr<RegexPattern> ph = compileInsensitive(R"(\bph\s*=\s*["']([^"']*)["'])");
  std::unique_ptr<RegexPattern> alias = compileInsensitive(R"(\balias\s*=\s*["']([^"']*)["'])");
  std::unique_ptr<RegexPattern> interpretAs = compileInsensitive(R"(\binterpret-as\s*=\s*["']([^"']*)["'])");
  std::unique_ptr<RegexPattern> format = compileInsensitive(R"(\bformat\s*=\s*["']([^"']*)["'])");
};

const Patterns& patterns() {
  static const Patterns compiled;
  return compiled;
}

std::optional<std::string> attribute(const RegexPattern& pattern, const std::string& attributes) {
  UErrorCode status = U_ZERO_ERROR;
  const auto unicode = UnicodeString::fromUTF8(attributes);
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(unicode, status));
  if (U_FAILURE(status) || !matcher->find(status)) return std::nullopt;
  return utf8(matcher->group(1, status));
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

template <typename Read>
void collect(const RegexPattern& pattern, std::string_view source, const std::set<std::size_t>& boundaries,
             std::vector<Element>& out, Read read) {
  UErrorCode status = U_ZERO_ERROR;
  const auto unicode = UnicodeString::fromUTF8(source);
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(unicode, status));
  if (U_FAILURE(status)) return;
  while (matcher->find(status) && U_SUCCESS(status)) {
    const auto start = text::byteOffsetForUtf16(source, static_cast<std::size_t>(matcher->start(status)));
    const auto end = text::byteOffsetForUtf16(source, static_cast<std::size_t>(matcher->end(status)));
    if (!boundaries.contains(start) || !boundaries.contains(end)) continue;
    if (matcher->start(1, status) < 0 || matcher->start(2, status) < 0) continue;
    if (auto type = read(utf8(matcher->group(1, status)), utf8(matcher->group(2, status)))) {
      out.push_back({start, end, std::move(*type)});
    }
  }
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

}  // namespace

std::int64_t countWordsBefore(std::string_view source, std::size_t position) {
  const auto prefix = source.substr(0, std::min(position, source.size()));
  const auto bounds = text::graphemeBoundaries(prefix);
  std::int64_t count = 0;
  bool inWord = false;
  for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
    if (isWordCharacter(prefix.substr(bounds[i], bounds[i + 1] - bounds[i]))) {
      inWord = true;
    } else if (inWord) {
      ++count;
      inWord = false;
    }
  }
  return count;
}

SSMLProcessingResult process(std::string_view source) {
  if (source.find('<') == std::string_view::npos) return {std::string(source), {}};
  const auto bounds = text::graphemeBoundaries(source);
  const std::set<std::size_t> boundaries(bounds.begin(), bounds.end());
  const auto& p = patterns();
  std::vector<Element> elements;
  collect(*p.phoneme, source, boundaries, elements,
          [&](const std::string& attributes, const std::string& content) -> std::optional<Element::type_type> {
            auto ph = attribute(*p.ph, attributes);
            if (!ph) return std::nullopt;
            return Phoneme{*ph, content};
          });
  collect(*p.sub, source, boundaries, elements,
          [&](const std::string& attributes, const std::string&) -> std::optional<Element::type_type> {
            auto alias = attribute(*p.alias, attributes);
            if (!alias) return std::nullopt;
            return Sub{*alias};
          });
  collect(*p.sayAs, source, boundaries, elements,
          [&](const std::string& attributes, const std::string& content) -> std::optional<Element::type_type> {
            auto kind = attribute(*p.interpretAs, attributes);
            if (!kind) return std::nullopt;
            return SayAs{*kind, attribute(*p.format, attributes), content};
          });
  std::sort(elements.begin(), elements.end(), [](const Element& a, const Element& b) { return a.start < b.start; });

  // Built front to back, so a word index counts the words of the returned text before the element.
  SSMLProcessingResult result;
  std::size_t copied = 0;
  for (const auto& element : elements) {
    result.text.append(source.substr(copied, element.start - copied));
    copied = element.end;
    if (const auto* sub = std::get_if<Sub>(&element.type)) {
      result.text += sub->alias;
    } else if (const auto* sayAs = std::get_if<SayAs>(&element.type)) {
      result.text += SayAsInterpreter::interpret(sayAs->content, sayAs->interpretAs, sayAs->format);
    } else {
      const auto& phoneme = std::get<Phoneme>(element.type);
      TtsPhoneticOverride entry;
      entry.wordIndex = countWordsBefore(result.text, result.text.size());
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
