// Digit groups joined by "-" or "_", e-mail addresses and web addresses, spelled for speech.
#include <string>
#include <unordered_set>

#include "speech/tts/frontend/zevizi/ZeviziScalars.h"
#include "speech/tts/frontend/zevizi/ZeviziTextRewriter.h"

namespace sonwick::ZeviziTextRewriter {

namespace {

using namespace zeviziScalars;

// Upper-case names, since isKnownTopLevelDomain raises a label to upper case before it looks here.
// The set is built once, on first use, and holds views, so the included entries must refer to
// storage that lives as long as the program, as string literals do.
const std::unordered_set<std::string_view>& topLevelDomains() {
  static const std::unordered_set<std::string_view> domains = {
#include "ZeviziTopLevelDomains.inc"
  };
  return domains;
}

// "." and "/" are refused because they end a label and the host. Beyond ASCII any alphanumeric
// scalar passes, so hosts with accented letters are read too.
bool isHostScalar(char32_t c) {
  if (c < 0x80) return isAsciiLetter(c) || isAsciiDigit(c) || c == U'-';
  return isAlphanumeric(c);
}
// ASCII only, unlike a host label: an accented letter ends the domain early, stays in the
// remainder and so makes rewriteEmailAddress give up.
bool isMailLabelScalar(char32_t c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == U'-'; }

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& word : words) {
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

// The labels of a host or mail domain from the start of `rest`: the longest run of `accepts`
// scalars, then more after each "." that a non-empty run follows. Leaves `rest` after them.
template <class Accepts>
std::vector<Slice> labels(Slice& rest, Accepts accepts) {
  std::vector<Slice> out;
  auto run = [&](std::size_t from) {
    std::size_t end = from;
    while (end < rest.size() && accepts(rest[end])) ++end;
    return end - from;
  };
  const std::size_t first = run(0);
  if (first == 0) return out;
  out.push_back(rest.substr(0, first));
  std::size_t at = first;
  // A dot with no accepted scalar after it is left in `rest`. For "example.com." the first run is
  // 7 long, the next 3, `at` becomes 11, and the final "." remains for the caller to treat as
  // punctuation.
  while (at < rest.size() && rest[at] == U'.') {
    const std::size_t next = run(at + 1);
    if (next == 0) break;
    out.push_back(rest.substr(at + 1, next));
    at += 1 + next;
  }
  rest.remove_prefix(at);
  return out;
}

// A label or path: "-" as "dash", "/" as "slash", each digit alone, the runs between spelled.
void spellAddressSegment(Slice segment, std::vector<std::string>& words) {
  std::size_t runStart = 0;
  // Emits the pending run, if there is one; adjacent separators or digits leave it empty and add
  // no word. "a1-b" becomes "a", "1", "dash", "b".
  auto flush = [&](std::size_t end) {
    if (end > runStart) words.push_back(spellLabel(segment.substr(runStart, end - runStart)));
  };
  for (std::size_t i = 0; i < segment.size(); ++i) {
    const char32_t c = segment[i];
    if (c != U'-' && c != U'/' && !isAsciiDigit(c)) continue;
    // The run before this scalar must go out first, or the words would change order.
    flush(i);
    runStart = i + 1;
    if (c == U'-') {
      words.emplace_back("dash");
    } else if (c == U'/') {
      words.emplace_back("slash");
    } else {
      words.emplace_back(1, static_cast<char>(c));
    }
  }
  flush(segment.size());
}

}  // namespace

// Accepts either order, day first or month first, so "25","12" and "12","25" both pass and
// "13","13" does not. Month lengths are not considered: "31","2" passes. Both slices must already
// be known to hold ASCII digits, as `value` subtracts U'0' unchecked; the limit of two scalars
// keeps the value below 100.
bool isDayMonthPair(Slice a, Slice b) {
  if (a.empty() || b.empty() || a.size() > 2 || b.size() > 2) return false;
  const auto value = [](Slice s) {
    int v = 0;
    for (char32_t c : s) v = v * 10 + static_cast<int>(c - U'0');
    return v;
  };
  const int x = value(a), y = value(b);
  if (x < 1) return false;
  return (x <= 31 && y >= 1 && y <= 12) || (x <= 12 && y >= 1 && y <= 31);
}

// The year may lead with four digits or close with four or two: "2024-12-25" and "25-12-24" both
// count as dates.
bool looksLikeDate(const std::vector<Slice>& parts) {
  if (parts.size() != 3) return false;
  return (parts[0].size() == 4 && isDayMonthPair(parts[1], parts[2])) ||
         ((parts[2].size() == 4 || parts[2].size() == 2) && isDayMonthPair(parts[0], parts[1]));
}

// Reads groups of digits as an identifier: short groups stay whole, long ones are read digit by
// digit. "555-0100-22" gives "555 0 1 0 0 22"; a hyphen is silent, an underscore is spoken.
// Returns nullopt whenever the token is something else, so the caller can try another reading.
std::optional<std::string> rewriteIdentifierGroups(Slice token) {
  const auto [core, trailing] = splitTrailingPunctuation(token);
  if (core.empty()) return std::nullopt;
  int separators = 0;
  bool underscore = false;
  for (char32_t c : core) {
    if (c == U'-' || c == U'_') {
      ++separators;
      underscore = underscore || c == U'_';
    } else if (!isAsciiDigit(c)) {
      return std::nullopt;
    }
  }
  // A single separator is not enough, which leaves ranges such as "10-20" to formatRange.
  if (separators < 2) return std::nullopt;
  std::vector<Slice> parts;
  std::vector<char32_t> after;  // the separator after each part but the last
  std::size_t start = 0;
  // Runs one step past the end so that the last group is closed by the same code as the others.
  for (std::size_t i = 0; i <= core.size(); ++i) {
    if (i < core.size() && core[i] != U'-' && core[i] != U'_') continue;
    // An empty group, from a leading, trailing or doubled separator, rejects the whole token.
    if (i == start) return std::nullopt;
    parts.push_back(core.substr(start, i - start));
    if (i < core.size()) after.push_back(core[i]);
    start = i + 1;
  }
  // Only a token joined purely by hyphens can be a date; "2024_12_25" is still spelled, as "2 0 2
  // 4 underscore 12 underscore 25".
  if (!underscore && looksLikeDate(parts)) return std::nullopt;
  std::vector<std::string> words;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    if (parts[p].size() < 4) {
      words.push_back(utf8(parts[p]));
    } else {
      for (char32_t c : parts[p]) words.emplace_back(1, static_cast<char>(c));
    }
    if (p < after.size() && after[p] == U'_') words.emplace_back("underscore");
  }
  return joined(words) + utf8(trailing);
}

// The local part is checked first, then the domain, and only then are words built.
// "jo.b+x@my-site.co.uk," gives "jo dot b plus x at my dash site dot co dot U-K,".
std::optional<std::string> rewriteEmailAddress(Slice token) {
  const auto at = token.find(U'@');
  if (at == Slice::npos || at == 0) return std::nullopt;
  const Slice local = token.substr(0, at);
  for (char32_t c : local) {
    if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != U'-' && c != U'_' && c != U'.' && c != U'+') return std::nullopt;
  }
  Slice rest = token.substr(at + 1);
  const auto domain = labels(rest, isMailLabelScalar);
  // `rest` now holds what follows the domain. Anything but punctuation there, such as a second
  // "@", rejects the token; the punctuation itself is appended to the result.
  if (domain.size() < 2 || !trailingPunctuationOnly(rest)) return std::nullopt;

  std::vector<std::string> words;
  std::size_t runStart = 0;
  for (std::size_t i = 0; i <= local.size(); ++i) {
    // The zero past the end matches no symbol, so the final pass only flushes the last run.
    const char32_t c = i < local.size() ? local[i] : 0;
    const char* word = c == U'+' ? "plus" : c == U'-' ? "dash" : c == U'.' ? "dot" : c == U'_' ? "underscore" : nullptr;
    if (i < local.size() && word == nullptr) continue;
    if (i > runStart) words.push_back(utf8(local.substr(runStart, i - runStart)));
    if (word != nullptr) words.emplace_back(word);
    runStart = i + 1;
  }
  words.emplace_back("at");
  // The last label is held back for spellLabel, which turns "uk" into "U-K"; earlier labels of two
  // letters are written as they are.
  for (std::size_t l = 0; l + 1 < domain.size(); ++l) {
    if (l > 0) words.emplace_back("dot");
    const auto pieces = splitOnScalar(domain[l], U'-');
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      if (p > 0) words.emplace_back("dash");
      // Doubled or outer hyphens yield empty pieces; they add no word, but the dashes around them
      // are still spoken.
      if (!pieces[p].empty()) words.push_back(utf8(pieces[p]));
    }
  }
  words.emplace_back("dot");
  return joined(words) + " " + spellLabel(domain.back()) + utf8(rest);
}

std::optional<std::string> rewriteWebAddress(Slice token) {
  std::vector<std::string> words;
  Slice rest = token;
  bool scheme = false;
  for (const auto& [prefix, name] : {std::pair{Slice(U"https://"), "H-T-T-P-S"}, std::pair{Slice(U"http://"), "H-T-T-P"}}) {
    if (rest.starts_with(prefix)) {
      words = {name, "colon", "slash", "slash"};
      rest.remove_prefix(prefix.size());
      scheme = true;
      break;
    }
  }
  const auto host = labels(rest, isHostScalar);
  if (host.empty()) return std::nullopt;
  std::size_t pathEnd = 0;
  while (pathEnd < rest.size() && (isHostScalar(rest[pathEnd]) || rest[pathEnd] == U'/')) ++pathEnd;
  const Slice path = rest.substr(0, pathEnd);
  const auto trailing = trailingPunctuationOnly(rest.substr(pathEnd));
  // Whatever follows the path must be punctuation alone, so a query, or a dot inside the path as
  // in "/index.html", leaves the token unread.
  if (!trailing || host.size() < 2 || !isKnownTopLevelDomain(host.back())) return std::nullopt;

  bool upper = false, lower = false;
  for (char32_t c : host.back()) {
    upper = upper || quillory::text::isUppercase(c);
    lower = lower || quillory::text::isLowercase(c);
  }
  // A last label in mixed case can come from a full stop with no space after it, as in "done.It".
  // It is accepted only after a scheme or when the first label is "www" in any ASCII case.
  if (upper && lower && !scheme) {
    Token first(host.front());
    for (auto& c : first) c = asciiLower(c);
    if (first != U"www") return std::nullopt;
  }
  for (std::size_t l = 0; l < host.size(); ++l) {
    if (l > 0) words.emplace_back("dot");
    spellAddressSegment(host[l], words);
  }
  if (!path.empty()) spellAddressSegment(path, words);
  return joined(words) + utf8(*trailing);
}

bool isKnownTopLevelDomain(Slice label) {
  const std::string upper = quillory::text::toUpper(utf8(label));
  // Tested as unsigned because a plain char may be signed, and UTF-8 bytes above 0x7F would then
  // be negative and slip through.
  for (unsigned char c : upper) {
    if (c > 0x7F) return false;
  }
  return topLevelDomains().contains(upper);
}

// Hyphens between capitals mark letters to be said one by one. Apart from "www" and "WWW", only
// runs of two ASCII scalars are changed, so "io" becomes "I-O" while "com" stays whole.
std::string spellLabel(Slice run) {
  if (run == U"www" || run == U"WWW") return "W-W-W";
  if (run.size() == 2 && run[0] < 0x80 && run[1] < 0x80) {
    const auto capital = [](char32_t c) { return static_cast<char>(isAsciiLower(c) ? c - 32 : c); };
    return std::string{capital(run[0]), '-', capital(run[1])};
  }
  return utf8(run);
}

}  // namespace sonwick::ZeviziTextRewriter
