#include "app/command-bar/CommandText.h"

#include <algorithm>
#include <unordered_map>

#include "platform/text/Unicode.h"

namespace quillory::commandtext {
namespace {

// Decodes the code point at `at`. A byte that does not start a well-formed sequence (a stray
// continuation byte, a lead byte without its continuation bytes, an overlong form, a surrogate)
// is one malformed code point of its own, U+FFFD, which is never white space: "\xa0" alone is not
// a no-break space, and "\xe9 o" is a malformed byte, a space and a letter.
char32_t codePointAt(std::string_view text, std::size_t at, std::size_t& length) {
  const auto byte = static_cast<unsigned char>(text[at]);
  length = 1;
  if (byte < 0x80) return byte;
  const std::size_t count = (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
  if (count == 0 || at + count > text.size()) return 0xFFFD;
  char32_t value = byte & (0xFF >> (count + 1));
  for (std::size_t i = 1; i < count; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    value = (value << 6) | (next & 0x3F);
  }
  static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < smallest[count] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0xFFFD;
  length = count;
  return value;
}

// The Unicode White_Space property.
bool isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Spaces and tabs (no line breaks) removed at both ends.
std::string_view trimmedInLine(std::string_view line) {
  std::size_t start = 0;
  std::size_t end = line.size();
  while (start < end) {
    std::size_t length = 0;
    const char32_t c = codePointAt(line, start, length);
    if (!isWhiteSpace(c) || c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 ||
        c == 0x2029)
      break;
    start += length;
  }
  while (end > start && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
  return line.substr(start, end - start);
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    const auto feed = text.find('\n', start);
    if (feed == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, feed - start));
    start = feed + 1;
  }
}

// The number of code points of a text, up to two (enough to tell "more than one character").
bool hasMoreThanOneCharacter(std::string_view text) { return text::graphemeCount(text) > 1; }

// What two tokens are compared by: canonically equivalent tokens are equal. A token with bytes
// that are not UTF-8 is compared as it is: normalising would turn every such byte into the same
// U+FFFD, though the application the text goes to may show each as a character of its own.
std::string tokenKey(const std::string& token) {
  const bool ascii = std::all_of(token.begin(), token.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii || text::sanitizedUtf8(token) != token) return token;
  return text::nfc(token);
}

}  // namespace

std::string envelope(std::string_view text, std::string_view instruction) {
  std::string message = "<request>\n";
  message += text::trimmed(instruction);
  message += "\n</request>\n\n<text>\n";
  message += text;
  message += "\n</text>\n\nReply with the edited text only.";
  return message;
}

std::string stripEnvelope(std::string_view reply, std::string_view source) {
  std::string r = text::trimmed(reply);
  if (startsWith(r, "```")) {
    auto lines = splitLines(r);
    lines.erase(lines.begin());
    if (!lines.empty() && startsWith(trimmedInLine(lines.back()), "```")) lines.pop_back();
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) joined += '\n';
      joined += lines[i];
    }
    r = text::trimmed(joined);
  }
  for (const auto& [open, close] : {std::pair<std::string_view, std::string_view>{"<text>", "</text>"},
                                    std::pair<std::string_view, std::string_view>{"<result>", "</result>"}}) {
    if (r.size() >= open.size() + close.size() && startsWith(r, open) && endsWith(r, close)) {
      r = text::trimmed(std::string_view(r).substr(open.size(), r.size() - open.size() - close.size()));
    }
  }
  const std::string s = text::trimmed(source);
  for (const auto& [open, close] : {std::pair<std::string_view, std::string_view>{"\"", "\""},
                                    std::pair<std::string_view, std::string_view>{"\u201C", "\u201D"},
                                    std::pair<std::string_view, std::string_view>{"'", "'"}}) {
    const bool wrapped = hasMoreThanOneCharacter(r) && startsWith(r, open) && endsWith(r, close) &&
                         r.size() >= open.size() + close.size();
    const bool sourceWrapped = startsWith(s, open) && endsWith(s, close);
    if (wrapped && !sourceWrapped) r = r.substr(open.size(), r.size() - open.size() - close.size());
  }
  return r;
}

std::string comparisonKey(std::string_view input) {
  const std::string lower = text::toLower(input);
  std::string key;
  bool pendingSpace = false;
  for (std::size_t at = 0; at < lower.size();) {
    std::size_t length = 0;
    const char32_t c = codePointAt(lower, at, length);
    if (isWhiteSpace(c)) {
      pendingSpace = !key.empty();
    } else {
      if (pendingSpace) key += ' ';
      pendingSpace = false;
      key.append(lower, at, length);
    }
    at += length;
  }
  return key;
}

std::vector<std::string> tokenize(std::string_view text) {
  std::vector<std::string> tokens;
  std::string current;
  bool previousSpace = false;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 0;
    const bool space = isWhiteSpace(codePointAt(text, at, length));
    if (at > 0 && space != previousSpace) {
      tokens.push_back(std::move(current));
      current.clear();
    }
    current.append(text.substr(at, length));
    previousSpace = space;
    at += length;
  }
  if (!current.empty()) tokens.push_back(std::move(current));
  return tokens;
}

int wordCount(std::string_view text) {
  int count = 0;
  bool inWord = false;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 0;
    const bool space = isWhiteSpace(codePointAt(text, at, length));
    if (!space && !inWord) ++count;
    inWord = !space;
    at += length;
  }
  return count;
}

void appendSegment(Segment::Kind kind, std::string_view text, std::vector<Segment>& segments) {
  if (!segments.empty() && segments.back().kind == kind) {
    segments.back().text += text;
  } else {
    segments.push_back(Segment{kind, std::string(text)});
  }
}

std::vector<Segment> wordDiff(std::string_view oldText, std::string_view newText, std::int64_t limit) {
  const auto a = tokenize(oldText);
  const auto b = tokenize(newText);
  const auto n = static_cast<std::int64_t>(a.size());
  const auto m = static_cast<std::int64_t>(b.size());
  std::vector<Segment> segments;
  if (n == 0 && m == 0) return segments;
  limit = std::min<std::int64_t>(limit, 65535);  // the table's cells hold 16 bits
  if (limit * limit < n * m) {
    if (!oldText.empty()) segments.push_back(Segment{Segment::Kind::removed, std::string(oldText)});
    if (!newText.empty()) segments.push_back(Segment{Segment::Kind::added, std::string(newText)});
    return segments;
  }
  // Tokens as numbers (canonically equivalent tokens share one), compared in the table.
  std::unordered_map<std::string, std::uint32_t> ids;
  auto idsOf = [&](const std::vector<std::string>& tokens) {
    std::vector<std::uint32_t> out(tokens.size());
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      out[k] = ids.emplace(tokenKey(tokens[k]), static_cast<std::uint32_t>(ids.size())).first->second;
    }
    return out;
  };
  const auto ka = idsOf(a);
  const auto kb = idsOf(b);
  // One flat table of (n + 1) × (m + 1) lengths of common subsequences from (i, j) onward. With
  // n × m within limit², the shorter side, and so every length, stays within 16 bits.
  const auto width = static_cast<std::size_t>(m + 1);
  std::vector<std::uint16_t> table(static_cast<std::size_t>(n + 1) * width, 0);
  auto at = [&](std::int64_t i, std::int64_t j) -> std::uint16_t& {
    return table[static_cast<std::size_t>(i) * width + static_cast<std::size_t>(j)];
  };
  for (std::int64_t i = n - 1; i >= 0; --i) {
    std::uint16_t* row = &at(i, 0);
    const std::uint16_t* below = &at(i + 1, 0);
    const std::uint32_t token = ka[i];
    for (std::int64_t j = m - 1; j >= 0; --j) {
      row[j] = token == kb[j] ? static_cast<std::uint16_t>(below[j + 1] + 1) : std::max(below[j], row[j + 1]);
    }
  }
  std::int64_t i = 0;
  std::int64_t j = 0;
  while (i < n) {
    if (j == m) {
      for (; i < n; ++i) appendSegment(Segment::Kind::removed, a[i], segments);
      break;
    }
    if (ka[i] == kb[j]) {
      appendSegment(Segment::Kind::same, a[i], segments);
      ++i;
      ++j;
    } else if (at(i + 1, j) < at(i, j + 1)) {
      appendSegment(Segment::Kind::added, b[j], segments);
      ++j;
    } else {
      appendSegment(Segment::Kind::removed, a[i], segments);
      ++i;
    }
  }
  for (; j < m; ++j) appendSegment(Segment::Kind::added, b[j], segments);
  return segments;
}

}  // namespace quillory::commandtext
