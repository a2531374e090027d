#include "textnorm/itn/en/AddressParts.h"

#include "platform/text/Unicode.h"
#include "textnorm/tn/en/Ascii.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace textnorm::itn::en {
namespace {

using tn::en::isDigit;
using tn::en::startsWith;

// The two-letter entries of the included domain list, in lower case, so callers must lower a label
// before they look it up. The set is built on the first call and shared by all later ones.
const std::unordered_set<std::string>& countryCodes() {
  static const std::unordered_set<std::string> codes = [] {
    static constexpr std::string_view kTopLevelDomains[] = {
#include "TopLevelDomains.inc"
    };
    std::unordered_set<std::string> twoLetters;
    for (const auto domain : kTopLevelDomains) {
      // The size counts bytes, so longer endings of the list are dropped here; the generic ones
      // that count are named in is_generic_ending.
      if (domain.size() == 2) twoLetters.insert(tn::en::lowerAscii(domain));
    }
    return twoLetters;
  }();
  return codes;
}

// Empty pieces are kept: "a..b" gives "a", "" and "b", and an empty text gives one empty piece.
// hostLabels relies on this to refuse doubled, leading and trailing dots. The pieces are views
// into the text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char mark) {
  std::vector<std::string_view> pieces;
  for (std::size_t from = 0;;) {
    const auto at = text.find(mark, from);
    pieces.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return pieces;
    from = at + 1;
  }
}

// Whether a piece of an address holds a mark beyond ASCII ("«", "“"), which only the sentence
// around it writes; the typographic apostrophe is a name's as the straight one is ("o’brien").
bool holdsForeignMark(std::string_view piece) {
  // The test runs on whole code points, since a single byte of a UTF-8 sequence cannot tell a
  // letter from a mark.
  const auto scalars = quillory::text::scalars(piece);
  return std::any_of(scalars.begin(), scalars.end(),
                     [](char32_t c) { return c >= 0x80 && c != U'\u2019' && !quillory::text::isAlphanumeric(c); });
}

// A host label: letters (of any script), digits, "-" and "_", and not empty.
bool isLabel(std::string_view label) {
  if (label.empty() || holdsForeignMark(label)) return false;
  return std::none_of(label.begin(), label.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass here because holdsForeignMark has already judged the characters they
    // belong to; only ASCII is left to check.
    return byte < 0x80 && !tn::en::isLetter(c) && !isDigit(c) && c != '-' && c != '_';
  });
}

// The labels of the host before any path and port.
std::optional<std::vector<std::string_view>> hostLabels(std::string_view address) {
  // The path is cut off before the colon is looked for, so a ":" inside a path is never taken for
  // a port. With no "/" the whole address is the host.
  std::string_view host = address.substr(0, address.find('/'));
  if (const auto colon = host.find(':'); colon != std::string_view::npos) {
    const auto port = host.substr(colon + 1);
    // The order of these tests matters: std::stoi throws on text without digits and on numbers out
    // of range, and it is reached only with one to five digits. "8080" passes, "65536" does not,
    // and a second colon ("a:1:2") fails as a character that is no digit.
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), isDigit) ||
        std::stoi(std::string(port)) > 65535) {
      return std::nullopt;
    }
    host = host.substr(0, colon);
  }
  const auto labels = split(host, '.');
  if (!std::all_of(labels.begin(), labels.end(), isLabel)) return std::nullopt;
  return labels;
}

// A file name: a name of one label or more and a file extension, with no port or path
// ("report.pdf", "backup.tar.gz").
bool isFileName(std::string_view address) {
  // hostLabels would quietly drop a port or path, so both are refused first; otherwise
  // "report.pdf/x" would pass as a file name.
  if (address.find_first_of(":/") != std::string_view::npos) return false;
  const auto labels = hostLabels(address);
  return labels && labels->size() >= 2 && is_file_extension(labels->back());
}

// A port and a path may follow the host, since hostLabels cuts them off before the ending is
// judged. One label alone ("com") is no domain.
bool isDomain(std::string_view address) {
  const auto labels = hostLabels(address);
  return labels && labels->size() >= 2 && is_known_ending(labels->back());
}

// Four numbers from 0 to 255, none with a leading zero ("zéro six point douze ..." is a telephone
// number said in pairs, never "06.12...").
bool isIpAddress(std::string_view address) {
  const auto labels = hostLabels(address);
  if (!labels || labels->size() != 4) return false;
  return std::all_of(labels->begin(), labels->end(), [](std::string_view label) {
    // label[0] can be read because hostLabels lets no empty label through, and the length limit
    // keeps std::stoi in range. "0" passes as a single digit, "06" fails for its leading zero and
    // "256" for its value.
    return label.size() <= 3 && (label.size() == 1 || label[0] != '0') && std::all_of(label.begin(), label.end(), isDigit) &&
           std::stoi(std::string(label)) <= 255;
  });
}

}  // namespace

bool holds_sentence_mark(std::string_view word) { return word.find_first_of(".,;:!?") != std::string_view::npos; }

// Graphemes are counted, not bytes, so that "ñ", two bytes or more in UTF-8, is still one spelled
// letter.
AddressWord spelled_or_plain(std::string_view word) {
  return quillory::text::graphemeCount(word) == 1 ? AddressWord::spelled : AddressWord::plain;
}

bool is_generic_ending(std::string_view label) {
  static constexpr std::string_view kGeneric[] = {"com", "org", "net", "edu", "gov", "info", "biz", "io", "app", "dev"};
  const std::string lower = tn::en::lowerAscii(label);
  return std::find(std::begin(kGeneric), std::end(kGeneric), lower) != std::end(kGeneric);
}

bool is_role_mailbox(std::string_view word) {
  static constexpr std::string_view kRoles[] = {
      "abuse",   "admin",   "billing",  "bookings", "careers",  "contact",   "email",   "enquiries", "feedback", "hello",
      "help",    "hostmaster", "info",  "jobs",     "legal",    "mail",      "marketing", "news",    "noreply",  "office",
      "orders",  "postmaster", "press", "privacy",  "sales",    "security",  "service", "support",   "team",     "webmaster"};
  const std::string lower = tn::en::lowerAscii(word);
  // The whole word must match: "support" is a role, "supporters" is not.
  return std::find(std::begin(kRoles), std::end(kRoles), lower) != std::end(kRoles);
}

bool is_file_extension(std::string_view label) {
  static constexpr std::string_view kExtensions[] = {
      "pdf", "txt", "doc", "docx", "odt", "rtf", "xls", "xlsx", "ods", "csv", "ppt", "pptx", "odp",
      "jpg", "jpeg", "png", "gif", "svg", "bmp", "mp3", "mp4", "wav", "ogg", "flac", "mov", "avi",
      "mkv", "zip", "gz", "rar", "exe", "json", "xml", "html", "iso", "htm", "css", "js", "py", "cpp", "java",
      "epub", "mobi", "md", "tsv", "webp", "heic", "tif", "tiff", "m4a", "aac", "psd", "yaml", "yml", "sql", "apk",
      "php", "ini", "cfg", "conf", "toml", "tex", "dmg", "rpm", "jar", "webm", "tgz", "bz2", "xz", "ttf",
      "otf", "ico", "eps", "msi", "rb", "rs", "ts", "tsx", "jsx", "kt", "dll", "odg"};
  const std::string lower = tn::en::lowerAscii(label);
  return std::find(std::begin(kExtensions), std::end(kExtensions), lower) != std::end(kExtensions);
}

bool is_known_ending(std::string_view label) {
  return countryCodes().count(tn::en::lowerAscii(label)) != 0 || is_generic_ending(label);
}

bool ends_in_generic_ending(std::string_view written) {
  const auto dot = written.rfind('.');
  // Only the text after the last dot is judged: in "ejemplo.com:80" the colon there makes the
  // answer false. A dot at the very end leaves an empty label, which matches no ending.
  return dot != std::string_view::npos && written.find_first_of("/:", dot) == std::string_view::npos &&
         is_generic_ending(written.substr(dot + 1));
}

bool ends_in_known_ending(std::string_view written) {
  const auto dot = written.rfind('.');
  return dot != std::string_view::npos && written.find_first_of("/:", dot) == std::string_view::npos &&
         (is_known_ending(written.substr(dot + 1)) || is_file_extension(written.substr(dot + 1)));
}

// The same code can be a different kind of word in each language: "do" is a verb in English but
// other in Spanish and French. A language without a table, German among them, gives none for every
// label.
CodeWord country_code_word(std::string_view language, std::string_view label) {
  struct Entry {
    std::string_view word;
    CodeWord kind;
  };
  using K = CodeWord;
  static constexpr Entry kSpanish[] = {
      {"al", K::preposition}, {"de", K::preposition}, {"es", K::verb},  {"va", K::verb},  {"ve", K::verb},
      {"me", K::pronoun},     {"se", K::pronoun},     {"do", K::other}, {"la", K::other}, {"ni", K::other},
      {"no", K::other},       {"re", K::other},       {"si", K::other}, {"su", K::other}};
  static constexpr Entry kFrench[] = {
      {"au", K::preposition}, {"de", K::preposition}, {"ai", K::verb},    {"as", K::verb},    {"es", K::verb},
      {"va", K::verb},        {"eu", K::verb},        {"lu", K::verb},    {"su", K::verb},    {"vu", K::verb},
      {"il", K::pronoun},     {"me", K::pronoun},     {"se", K::pronoun}, {"ci", K::other},   {"do", K::other},
      {"et", K::other},       {"la", K::other},       {"ma", K::other},   {"ne", K::other},   {"ni", K::other},
      {"nu", K::other},       {"re", K::other},       {"sa", K::other},   {"si", K::other}};
  // The country codes the English reader takes for words of the sentence before a dot.
  static constexpr Entry kEnglish[] = {
      {"as", K::preposition}, {"at", K::preposition}, {"by", K::preposition}, {"in", K::preposition},
      {"to", K::preposition}, {"be", K::verb},        {"do", K::verb},        {"is", K::verb},
      {"it", K::pronoun},     {"me", K::pronoun},     {"us", K::pronoun}};
  const std::string lower = tn::en::lowerAscii(label);
  // The lambda is generic because the three tables are arrays of different lengths and so of
  // different types.
  const auto find = [&](const auto& entries) {
    for (const auto& entry : entries) {
      if (entry.word == lower) return entry.kind;
    }
    return K::none;
  };
  if (language == "es") return find(kSpanish);
  if (language == "fr") return find(kFrench);
  if (language == "en") return find(kEnglish);
  return K::none;
}

bool is_country_code_word(std::string_view language, std::string_view label) {
  return country_code_word(language, label) != CodeWord::none;
}

bool is_sentence_word(std::string_view word, bool afterDot, bool betweenSeparators,
                      const std::vector<std::string_view>& sentenceWords) {
  // After a dot only a known ending escapes the list: "es" in "punto es" is the host's, while a
  // listed word that is no ending is still the sentence's. Between two separators any word is a
  // label.
  if ((afterDot && is_known_ending(word)) || betweenSeparators) return false;
  // The comparison is exact, so the word must come in the same case as the entries of the list.
  return std::find(sentenceWords.begin(), sentenceWords.end(), word) != sentenceWords.end();
}

bool is_whole_address(std::string_view written) {
  const std::string lower = tn::en::lowerAscii(written);
  // A view into the lowered copy, which must live as long as it does; the prefixes below are
  // stripped by moving the view, without copying.
  std::string_view rest = lower;
  // No name or address begins or ends with a joining mark ("my dash notes dot txt" names
  // "notes.txt"), nor ends with a mark of its path's query or fragment, which a part follows
  // ("... slash search question mark" ends the sentence as a question).
  if (rest.empty() || rest.front() == '-' || rest.front() == '_' || std::string_view("-_?=&#~").find(rest.back()) != std::string_view::npos) {
    return false;
  }
  // The text is parted at the first "@". A second one falls into the domain, where isLabel refuses
  // it.
  if (const auto at = rest.find('@'); at != std::string_view::npos) {
    const auto user = rest.substr(0, at);
    const auto domain = rest.substr(at + 1);
    // A mark of the sentence (", ; ! ?") or the sign of an amount ("$5", "€5", "5%") before a name
    // is the sentence's, never part of the name.
    const auto scalars = quillory::text::scalars(user);
    const bool userWhole = !user.empty() && user.front() != '.' && user.back() != '.' &&
                           user.find_first_of("/:,;!?%()[]{}\"<>") == std::string_view::npos && !holdsForeignMark(user) &&
                           std::none_of(scalars.begin(), scalars.end(), quillory::text::isCurrencySymbol);
    // isDomain alone would accept a port or path, which an e-mail domain may not have, so both are
    // refused before it is asked.
    return userWhole && domain.find_first_of("/:") == std::string_view::npos && isDomain(domain);
  }
  bool started = false;
  for (const std::string_view scheme : {"https://", "http://"}) {
    if (startsWith(rest, scheme)) {
      rest.remove_prefix(scheme.size());
      started = true;
      break;
    }
  }
  if (startsWith(rest, "www.")) {
    rest.remove_prefix(4);
    started = true;
  }
  if (rest.find("www.") != std::string_view::npos || rest.find("://") != std::string_view::npos) return false;
  if (started) return hostLabels(rest).has_value();
  // The colon in the prefix makes the port compulsory. Without it "localhost" goes on to the tests
  // below, each of which asks for two labels or more.
  if (startsWith(rest, "localhost:")) return hostLabels(rest).has_value();
  return isDomain(rest) || isIpAddress(rest) || isFileName(rest);
}

std::optional<std::pair<char, std::size_t>> path_mark(std::string_view language, const std::vector<std::string_view>& words,
                                                      std::size_t at) {
  struct Mark {
    std::vector<std::string_view> said;
    char mark;
  };
  static const std::vector<Mark> kEnglish{
      {{"question", "mark"}, '?'}, {{"equals"}, '='}, {{"ampersand"}, '&'}, {{"hash"}, '#'}, {{"tilde"}, '~'}};
  static const std::vector<Mark> kFrench{
      {{"point", "d'interrogation"}, '?'}, {{"égal"}, '='}, {{"esperluette"}, '&'}, {{"dièse"}, '#'}, {{"tilde"}, '~'}};
  static const std::vector<Mark> kNone;
  // A language other than English and French has no such marks here, and the answer is then
  // nullopt at every position.
  const auto& marks = language == "en" ? kEnglish : language == "fr" ? kFrench : kNone;
  for (const auto& [said, mark] : marks) {
    // Keeps the comparison below from reading past the last word, also when `at` itself lies at or
    // beyond the end.
    if (at + said.size() > words.size()) continue;
    std::size_t k = 0;
    while (k < said.size() && quillory::text::toLower(words[at + k]) == said[k]) ++k;
    // The count tells the caller how many words the mark used up: "question mark" gives '?' and 2.
    // "question" alone matches one word of two and is no mark.
    if (k == said.size()) return std::pair{mark, said.size()};
  }
  return std::nullopt;
}

bool is_ending_de(std::string_view before, bool hostEndsAfter) {
  if (!hostEndsAfter || before.empty() || before.back() != '.') return false;
  before.remove_suffix(1);
  // The label just before the final dot is found by cutting at the last ".", "@" or "/". For
  // "ana@marca." it is "marca", so "de" may be the ending; for "fnac.com." it is "com", already an
  // ending, so it may not.
  const auto mark = before.find_last_of(".@/");
  const auto label = mark == std::string_view::npos ? before : before.substr(mark + 1);
  return !label.empty() && !is_known_ending(label);
}

bool name_says_an_amount(std::string_view text, std::initializer_list<std::string_view> atWords, std::string_view dotWord,
                         const AmountWords& amounts) {
  const std::string lower = quillory::text::toLower(text);
  const auto words = quillory::text::splitAtWhiteSpace(lower);
  // The search starts at the second word, so the name always has at least one word; an "at" word
  // in first place is taken as part of it.
  std::size_t at = 1;
  while (at < words.size() && (std::find(atWords.begin(), atWords.end(), words[at]) == atWords.end() ||
                               words[at - 1] == dotWord)) {
    ++at;
  }
  // No "at" word was found, which is also the case for a text of one word or none, so there is no
  // name to judge.
  if (at >= words.size()) return false;
  const std::vector<std::string_view> name(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(at));
  std::string said;
  for (const auto word : name) said += (said.empty() ? "" : " ") + std::string(word);
  // One currency or unit word is no name before the everyday word "at"; before "arroba" or
  // "arobase", which only an address says, it is one ("livres arobase fnac point com").
  const bool oneWord = name.size() == 1 && name[0].size() >= 2 && words[at] == "at";
  for (const auto reader : amounts.readers) {
    // A lone unit is read with the language's word for two before it, since the readers expect a
    // number: "euros" is tried as "two euros" in English.
    if (reader(said) || (oneWord && reader(std::string(amounts.two) + " " + said))) return true;
  }
  if (oneWord && amounts.isAmountWord && amounts.isAmountWord(said)) return true;
  // A number and the word it counts ("deux kilos", "five apples"), which the readers may not know.
  if (name.size() >= 2 && amounts.isNumberWord(name[0]) && name[1].size() >= 2 && !amounts.isNumberWord(name[1])) {
    return true;
  }
  // "five ninety nine" is a number because "ninety" is no single digit, while "one two three" is
  // digits throughout and stays a name. The name is never empty here, so the first test cannot
  // pass for want of words.
  return std::all_of(name.begin(), name.end(), amounts.isNumberWord) &&
         !std::all_of(name.begin(), name.end(), amounts.isDigit);
}

}  // namespace textnorm::itn::en
