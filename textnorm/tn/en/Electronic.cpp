#include "textnorm/tn/en/Electronic.h"

#include "textnorm/tn/en/NumberWords.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace textnorm::tn::en::electronic {
namespace {

using WordSet = std::unordered_set<std::string_view>;

const WordSet& schemeWords() {
  static const WordSet words{"http", "https", "www", "ftp"};
  return words;
}
const WordSet& vendorWords() {
  static const WordSet words{"nvidia", "cuda", "dgx", "rtx", "basepod"};
  return words;
}
const WordSet& countryCodes() {
  static const WordSet words{"de", "fr", "it", "sm", "uk", "us", "ca", "au", "jp", "cn", "ru", "es",
                             "nl", "se", "no", "fi", "dk", "pl", "br", "in", "mx", "kr", "ch", "at",
                             "be", "pt", "gr", "ie", "cz", "hu", "ro", "tr", "za", "nz", "sg", "hk"};
  return words;
}
const WordSet& genericDomains() {
  static const WordSet words{"com", "org", "net", "edu", "gov", "mil", "int", "info", "biz", "io"};
  return words;
}
// The vendor words are repeated here so that a run-together name can be split around them;
// speak_word then puts those pieces in capitals.
const WordSet& compoundWords() {
  static const WordSet words{"drive", "sim", "early", "access", "program", "rtx", "developer", "basepod",
                             "cuda", "cv", "enterprise", "services", "nvidia", "dgx", "pro", "help"};
  return words;
}
const WordSet& fileExtensions() {
  static const WordSet words{"html", "htm", "xml", "css", "json", "php", "asp", "sql"};
  return words;
}

std::optional<std::string_view> symbolWord(char c) {
  switch (c) {
    case '&': return "ampersand";
    case '+': return "plus";
    case '-': return "dash";
    case '_': return "underscore";
    case '~': return "tilde";
    default: return std::nullopt;
  }
}

// Greedy longest-prefix split into dictionary words; nothing when a position matches none.
std::optional<std::vector<std::string>> splitCompound(const std::string& word) {
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < word.size();) {
    std::size_t best = 0;
    // Starts with the whole remainder and shortens it, and a hit is kept without going back to a
    // shorter word: "programhelp" gives "program" and "help", although "pro" is in the set too.
    for (std::size_t length = word.size() - at; length >= 1; --length) {
      if (compoundWords().count(std::string_view(word).substr(at, length))) {
        best = length;
        break;
      }
    }
    if (best == 0) return std::nullopt;
    pieces.push_back(word.substr(at, best));
    at += best;
  }
  return pieces;
}

// Empty pieces are left out together with their separator, so an empty token never gives two
// blanks in a row.
std::string joined(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string out;
  for (const auto& piece : pieces) {
    if (piece.empty()) continue;
    if (!out.empty()) out += separator;
    out += piece;
  }
  return out;
}

}  // namespace

// The first rule that fits wins. A run of letters is split only inside an address and away from
// the host's end, and only when it gives two words or more; a single vendor word goes on to its
// own rule below. Country codes are also common words ("it", "in", "no"), so they get capitals
// only inside an address or as the last label. A last label such as "com" stays a word, while an
// unlisted one inside an address is put in capitals.
std::string speak_word(std::string_view letters, bool inside, bool last) {
  const std::string w = lowerAscii(letters);
  if (inside && !last) {
    if (const auto pieces = splitCompound(w); pieces && pieces->size() >= 2) {
      std::vector<std::string> spoken;
      for (const auto& piece : *pieces) spoken.push_back(vendorWords().count(piece) ? upperAscii(piece) : piece);
      return joined(spoken, " ");
    }
  }
  if (w == "jpg") return "jpeg";
  if (schemeWords().count(w)) return upperAscii(w);
  if (inside && vendorWords().count(w)) return upperAscii(w);
  if (countryCodes().count(w)) return inside || last ? upperAscii(w) : w;
  if (last) {
    if (genericDomains().count(w)) return w;
    if (inside) return upperAscii(w);
  }
  return w;
}

// A token of letters alone keeps its `last` flag. In a mixed token each run of letters is spoken
// with `last` false, digits are said one by one, and a character without a word is dropped:
// "user_12" becomes "user underscore one two".
std::string speak_token(std::string_view t, bool inside, bool last) {
  if (allLetters(t)) return speak_word(t, inside, last);
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i < t.size();) {
    if (isLetter(t[i])) {
      std::size_t end = i;
      while (end < t.size() && isLetter(t[end])) ++end;
      pieces.push_back(speak_word(t.substr(i, end - i), inside, false));
      i = end;
      continue;
    }
    if (isDigit(t[i])) {
      pieces.emplace_back(ones_word(static_cast<unsigned>(t[i] - '0')));
    } else if (const auto word = symbolWord(t[i])) {
      pieces.emplace_back(*word);
    }
    ++i;
  }
  return joined(pieces, " ");
}

const std::vector<std::pair<char, std::string_view>>& url_separators() {
  static const std::vector<std::pair<char, std::string_view>> separators{
      {'.', "dot"}, {'/', "slash"}, {':', "colon"}, {'?', "question mark"}, {'=', "equals"}, {'#', "hash"}};
  return separators;
}

std::string speak_url(std::string_view text, bool inside) {
  std::vector<std::string> pieces;
  std::string pending;
  // Speaks the token gathered so far, if there is one. It must run before a separator's word is
  // added and once more after the loop, or the text's last token would be lost.
  const auto flush = [&] {
    if (!pending.empty()) pieces.push_back(speak_token(pending, inside, false));
    pending.clear();
  };
  for (const char c : text) {
    const auto& separators = url_separators();
    const auto separator = std::find_if(separators.begin(), separators.end(), [&](const auto& s) { return s.first == c; });
    if (separator != separators.end()) {
      flush();
      pieces.emplace_back(separator->second);
    } else {
      pending += c;
    }
  }
  flush();
  // A file extension counts only as the very last piece and right after a dot: "index.html" ends
  // in "dot HTML", but "html" before a query stays in lower case.
  if (pieces.size() >= 2 && pieces[pieces.size() - 2] == "dot" && fileExtensions().count(lowerAscii(pieces.back()))) {
    pieces.back() = upperAscii(pieces.back());
  }
  return joined(pieces, " ");
}

// Only the host's labels are joined with "dot", and the final one is marked as last so that a
// country code there gets capitals. The path after the first slash goes through speak_url, which
// marks no token as last: with `inside` false, "example.de/us" is "example dot DE slash us".
std::string speak_domain(std::string_view text, bool inside) {
  const auto slash = text.find('/');
  const auto host = text.substr(0, slash);
  const auto labels = splitAt(host, '.');
  std::vector<std::string> spoken;
  for (std::size_t i = 0; i < labels.size(); ++i) spoken.push_back(speak_token(labels[i], inside, i + 1 == labels.size()));
  std::string out = joined(spoken, " dot ");
  if (slash != std::string_view::npos) out += " slash " + speak_url(text.substr(slash + 1), inside);
  return out;
}

std::optional<std::string> speak_email(std::string_view text) {
  const auto at = text.find('@');
  if (at == std::string_view::npos || at == 0) return std::nullopt;
  const auto rest = text.substr(at + 1);
  if (rest.empty() || rest.find('@') != std::string_view::npos) return std::nullopt;
  std::vector<std::string> local;
  for (const auto piece : splitAt(text.substr(0, at), '.')) local.push_back(speak_token(piece, true, false));
  return joined(local, " dot ") + " at " + speak_domain(rest, true);
}

// Tests the part before the first slash. The last label must be two to four letters and an earlier
// label must hold a letter, which keeps out numbers such as "3.14" and "2.kg".
bool looks_like_domain(std::string_view text) {
  const auto labels = splitAt(text.substr(0, text.find('/')), '.');
  if (labels.size() < 2) return false;
  if (std::any_of(labels.begin(), labels.end(), [](auto label) { return label.empty(); })) return false;
  const auto lastLabel = labels.back();
  if (lastLabel.size() < 2 || lastLabel.size() > 4 || !allLetters(lastLabel)) return false;
  return std::any_of(labels.begin(), labels.end() - 1,
                     [](auto label) { return std::any_of(label.begin(), label.end(), isLetter); });
}

namespace {

// The IP address of four groups of up to three digits said digit by digit ("one nine two dot one six
// eight dot one dot one"), or nothing.
std::optional<std::string> speak_ip(std::string_view text) {
  const auto groups = splitAt(text, '.');
  if (groups.size() != 4 || !std::all_of(groups.begin(), groups.end(), [](auto g) { return !g.empty() && g.size() <= 3 && allDigits(g); })) {
    return std::nullopt;
  }
  std::vector<std::string> spelled;
  for (const auto group : groups) spelled.push_back(spell_digits(group));
  return joined(spelled, " dot ");
}

}  // namespace

std::optional<std::string> speak_host_with_port(std::string_view text) {
  // The most digits a port has (65535).
  constexpr std::size_t kPortDigits = 5, kPrefixDigits = 3;
  const auto end = text.find_first_of(":/");
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view host = text.substr(0, end);
  std::string_view rest = text.substr(end);
  const auto ip = speak_ip(host);
  // Without a port only an IP address is accepted; a domain with just a path is left to
  // speak_domain.
  const bool port = rest.front() == ':';
  std::string out;
  if (ip) {
    out = *ip;
  } else if (port && lowerAscii(host) == "localhost") {
    out = "localhost";
  } else if (port && looks_like_domain(host)) {
    out = speak_domain(host, false);
  } else {
    return std::nullopt;
  }
  if (port) {
    // For "localhost:3000/admin" the rest is ":3000/admin" with its slash at 5, so four characters
    // from index 1 are the port, and what remains is "/admin". The limit on the length also keeps
    // std::stoull from overflowing.
    const std::string_view digits = rest.substr(1, rest.find('/') == std::string_view::npos ? std::string_view::npos : rest.find('/') - 1);
    if (digits.empty() || digits.size() > kPortDigits || !allDigits(digits)) return std::nullopt;
    out += " colon " + number_to_words(std::stoull(std::string(digits)));
    rest = rest.substr(1 + digits.size());
  }
  if (rest.empty()) return out;
  const std::string_view path = rest.substr(1);
  if (path.empty()) return out + " slash";
  // One to three digits after the slash are said as a number, as in a prefix length; a longer run
  // goes to speak_url and is said digit by digit.
  if (allDigits(path) && path.size() <= kPrefixDigits) return out + " slash " + number_to_words(std::stoull(std::string(path)));
  return out + " slash " + speak_url(path, false);
}

// The views point at string literals, so they stay valid after the vector is gone. The sets are
// unordered, and so is the result beyond its first word. The dictionary for splitting is not part
// of it; compound_words gives that.
std::vector<std::string_view> listed_words() {
  std::vector<std::string_view> words{"jpg"};
  for (const auto* set : {&schemeWords(), &vendorWords(), &countryCodes(), &genericDomains(), &fileExtensions()}) {
    words.insert(words.end(), set->begin(), set->end());
  }
  return words;
}

std::vector<std::string_view> file_extensions() { return {fileExtensions().begin(), fileExtensions().end()}; }

std::vector<std::string_view> compound_words() { return {compoundWords().begin(), compoundWords().end()}; }

std::optional<std::string> parse(std::string_view span) {
  const std::string text = trim(span);
  if (text.empty()) return std::nullopt;
  const auto alnum = [](char c) { return isLetter(c) || isDigit(c); };
  if (!alnum(text.front()) || !(alnum(text.back()) || text.back() == '/')) return std::nullopt;
  const bool hasSlash = text.find('/') != std::string::npos;
  // Plain words parted by slashes, "yes/no" -> "yes slash no". A dot or an "@" marks an address
  // and skips this. "and/or" is kept out and matches none of the later tests either, so it yields
  // nothing.
  if (hasSlash && text.find('.') == std::string::npos && text.find('@') == std::string::npos &&
      lowerAscii(text) != "and/or") {
    const auto parts = splitAt(text, '/');
    if (parts.size() >= 2 && std::all_of(parts.begin(), parts.end(), [](auto part) { return allLetters(part); })) {
      std::vector<std::string> lowered;
      for (const auto part : parts) lowered.push_back(lowerAscii(part));
      return joined(lowered, " slash ");
    }
  }
  if (holdsWhiteSpace(text)) return std::nullopt;
  if (auto ip = speak_ip(text)) return ip;
  // The answer for a text with "@" is final, even when it is nothing: no later test gets to read
  // it as a URL or a domain.
  if (text.find('@') != std::string::npos) return speak_email(text);
  if (auto host = speak_host_with_port(text)) return host;
  const std::string lower = lowerAscii(text);
  for (const auto& [prefix, name] : {std::pair<std::string_view, std::string_view>{"https:", "HTTPS"},
                                     {"http:", "HTTP"}, {"ftp:", "FTP"}, {"file:", "file"}}) {
    if (startsWith(lower, prefix)) {
      return std::string(name) + " " + speak_url(std::string_view(text).substr(prefix.size() - 1), true);
    }
  }
  if (startsWith(lower, "www.")) return speak_url(text, true);
  if (looks_like_domain(text)) return speak_domain(text, false);
  return std::nullopt;
}

}  // namespace textnorm::tn::en::electronic
