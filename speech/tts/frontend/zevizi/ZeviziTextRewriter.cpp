/*
 * Turns text into a more speakable form in one pass from left to right. rewrite splits the text at
 * spaces and, at the current position, tries the rules that may use several tokens; if none
 * applies, one token goes through singleTokenChain and, failing that, through rewriteFallback. A
 * rule that does not apply returns nullopt and leaves nothing behind, so the order of the attempts
 * decides which reading wins. The fallback may cut a token into pieces and send these through the
 * chain again, but not through itself, so the work is bounded. The only lasting state is the two
 * constant tables.
 */
#include "speech/tts/frontend/zevizi/ZeviziTextRewriter.h"

#include <array>
#include <unordered_map>
#include <unordered_set>

#include "speech/tts/frontend/zevizi/ZeviziScalars.h"

namespace sonwick::ZeviziTextRewriter {

namespace {

using namespace zeviziScalars;

// Compared exactly, so "$2 Million" is not joined and becomes "2 dollars Million".
constexpr std::array<std::string_view, 4> scaleFollowers = {"thousand", "million", "billion", "trillion"};
constexpr std::array<std::string_view, 3> endingWords = {"ending", "ends", "ended"};
// The letters whose long runs are shortened. Others may repeat freely: "Hmmm" stays as it is.
constexpr std::u32string_view elongationLetters = U"aeiouyhw";

// Units are matched with their case, hence both "ml" and "mL". One-letter units such as the "h" of
// "km/h" need no entry, because splitSlashWords already refuses parts shorter than two letters.
const std::unordered_set<std::string_view>& slashUnitWords() {
  static const std::unordered_set<std::string_view> words = {
      "km", "kg", "mg",  "ml",  "mL", "dL", "mol", "kJ",  "kW",  "kWh", "Hz", "min", "hr", "hrs", "sec",
      "ft", "lb", "lbs", "oz",  "mi", "mph", "kph", "yd", "cm",  "mm",  "yr", "wk",  "mo", "kcal", "rpm"};
  return words;
}

// Keys are case-sensitive and hold the full stop where one belongs to the abbreviation, so "Lt"
// and "Lt." need an entry each. The views point at string literals and stay valid for the whole
// run.
const std::unordered_map<std::string_view, std::string_view>& abbreviations() {
  static const std::unordered_map<std::string_view, std::string_view> table = {
      {"Lt", "Lieutenant"},      {"Lt.", "Lieutenant"},     {"Col.", "Colonel"},     {"Sgt.", "Sergeant"},
      {"Sgt", "Sergeant"},       {"Capt.", "Captain"},      {"Cpl.", "Corporal"},    {"Gen.", "General"},
      {"Adm.", "Admiral"},       {"Sen.", "Senator"},       {"Sens.", "Senators"},   {"Rep.", "Representative"},
      {"Reps.", "Representatives"}, {"Gov.", "Governor"},   {"Pres.", "President"},  {"Det.", "Detective"},
      {"Insp.", "Inspector"},    {"Supt.", "Superintendent"}, {"Mt.", "Mount"},      {"Jan.", "January"},
      {"Feb.", "February"},      {"Mar.", "March"},         {"Apr.", "April"},       {"Jun.", "June"},
      {"Jul.", "July"},          {"Aug.", "August"},        {"Sep.", "September"},   {"Sept.", "September"},
      {"Oct.", "October"},       {"Nov.", "November"},      {"Dec.", "December"},    {"Mon.", "Monday"},
      {"dept.", "department"},   {"vs.", "versus"},         {"W/", "With"},          {"Tue.", "Tuesday"},
      {"Tues.", "Tuesday"},      {"Wed.", "Wednesday"},     {"Thu.", "Thursday"},    {"Thur.", "Thursday"},
      {"Thurs.", "Thursday"},    {"Fri.", "Friday"},        {"Sat.", "Saturday"},    {"Sun.", "Sunday"},
      {"vol.", "volume"},        {"Vol.", "Volume"},        {"ed.", "edition"},      {"approx.", "approximately"},
      {"Approx.", "Approximately"}, {"Dept.", "Department"}, {"w/", "with"},         {"w/o", "without"},
      {"W/o", "Without"},        {"Ft.", "Fort"}};
  return table;
}

bool isElongationLetter(char32_t c) { return elongationLetters.find(asciiLower(c)) != std::u32string_view::npos; }

// The buffer must not be empty, since its last scalar is read at once.
bool staysBeforeStop(const std::u32string& buffer) {
  const char32_t last = buffer.back();
  if (quillory::text::isWhiteSpace(last)) return false;
  if (!isAsciiPunctuation(last)) return true;
  switch (last) {
    case U'"':
    case U'#':
    case U'%':
    case U'&':
    case U'\'':
    case U'+':
    case U'@':
      return true;
    // A dollar sign stays only directly after a digit: "5$" keeps it, while "a$" and "5 $" lose
    // it.
    case U'$':
      return buffer.size() >= 2 && isAsciiDigit(buffer[buffer.size() - 2]);
    default:
      return false;
  }
}

// The one-token passes in their order, without the fallback.
std::optional<std::string> singleTokenChain(Slice token) {
  // The first pass with a result ends the chain and its text is not given to later passes, so
  // moving a pass changes which reading a token gets.
  for (auto pass : {rewriteNumber, rewriteCurrency, rewriteIdentifierGroups, rewriteEmailAddress, rewriteWebAddress,
                    expandAbbreviation, collapseElongation}) {
    if (auto text = pass(token)) return text;
  }
  return std::nullopt;
}

std::string chainOrAsWritten(Slice piece) {
  if (auto text = singleTokenChain(piece)) return *text;
  return utf8(piece);
}

// Each piece takes the chain by itself: "yes" and "nooo!" give "yes no!".
std::string joinedPieces(const std::vector<Slice>& pieces) {
  std::string out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) out += ' ';
    out += chainOrAsWritten(pieces[i]);
  }
  return out;
}

// Reads an amount and the scale word after it as one: "$5" and "million," give "5 million
// dollars,". Only the scale word is freed of its punctuation; the amount is handed on as written,
// and "$5, million" stays two separate readings.
std::optional<std::string> scaledCurrency(const std::vector<Slice>& tokens, std::size_t position) {
  if (position + 1 >= tokens.size()) return std::nullopt;
  const auto [nextCore, nextTrailing] = splitTrailingPunctuation(tokens[position + 1]);
  const auto detected = detectCurrency(tokens[position]);
  if (!detected) return std::nullopt;
  const auto word = asciiString(nextCore);
  if (!word) return std::nullopt;
  for (const auto follower : scaleFollowers) {
    if (*word != follower) continue;
    if (auto text = formatScaledAmount(detected->second, follower, detected->first)) return *text + utf8(nextTrailing);
  }
  return std::nullopt;
}

}  // namespace

void appendCollapsingPunctuation(std::u32string& buffer, char32_t scalar) {
  // The emptiness test must come first, as staysBeforeStop reads the last scalar. With "5 $" and a
  // stop, the "$" goes, then the space, and "5." is left.
  if (scalar == U',' || scalar == U'.') {
    while (!buffer.empty() && !staysBeforeStop(buffer)) buffer.pop_back();
  }
  buffer.push_back(scalar);
}

// Works in two steps: it gathers as many neighbouring groups as fit, then decides from their
// number and shape whether they are read digit by digit. One token gives one group, so the group
// count is also the number of tokens used.
std::optional<std::pair<std::string, std::size_t>> rewriteDigitGroups(const std::vector<Slice>& tokens,
                                                                      std::size_t position) {
  const bool plus = !tokens[position].empty() && tokens[position][0] == U'+';
  std::vector<Slice> groups;
  Slice remembered;
  for (std::size_t i = position; i < tokens.size(); ++i) {
    auto [group, trailing] = splitTrailingPunctuation(tokens[i]);
    // "+" is not a trailing mark, so it is still in the core here and can be removed. A lone "+"
    // leaves an empty group, which ends the search.
    if (groups.empty() && plus) group.remove_prefix(1);
    bool valid = !group.empty() && group.size() <= 8, digit = false;
    for (char32_t c : group) {
      valid = valid && (isAsciiDigit(c) || isAsciiUpper(c));
      digit = digit || isAsciiDigit(c);
    }
    // A group needs a digit: in "+1 415 ABC" the letters end the number and are left for the next
    // round.
    if (!valid || !digit) break;
    groups.push_back(group);
    // Punctuation closes the number, so "555, 123 4567" does not join across the comma.
    if (!trailing.empty()) {
      remembered = trailing;
      break;
    }
  }
  bool accepted = false, decided = false;
  for (const auto group : groups) {
    // Groups shaped like the years 1900 to 2099 say nothing about a phone number and are passed
    // over. The first other group settles it: three groups are enough, two need a plus or a
    // leading zero. "05 12" is accepted, "555 1234" is not.
    if (group.size() == 4 && (group.starts_with(U"19") || group.starts_with(U"20"))) continue;
    decided = true;
    accepted = groups.size() >= 3 ||
               (groups.size() == 2 && (plus || groups[0][0] == U'0' || groups[1][0] == U'0'));
    break;
  }
  // Only year-like groups, or none at all: "+1999 2000" is accepted, "1999 2000 2001" is left to
  // the number pass.
  if (!decided) accepted = groups.size() == 2 && plus;
  if (!accepted) return std::nullopt;
  std::string text = plus ? "plus " : "";
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (g > 0) text += ", ";
    text += spellDigits(groups[g]);
  }
  return std::pair{text + utf8(remembered), groups.size()};
}

// Catches the hyphen in "ending in -4321", which the number pass would read as "minus". It looks
// at the previous output rather than the previous token, and that must be exactly one of the
// ending words, without punctuation.
std::optional<std::string> rewriteEndingIn(const std::string* previousOutput, const std::vector<Slice>& tokens,
                                           std::size_t position) {
  if (previousOutput == nullptr) return std::nullopt;
  const std::string previous = quillory::text::toLower(*previousOutput);
  bool ending = false;
  for (const auto word : endingWords) ending = ending || previous == word;
  if (!ending || tokens[position] != U"in" || position + 1 >= tokens.size()) return std::nullopt;
  const auto [core, trailing] = splitTrailingPunctuation(tokens[position + 1]);
  if (core.size() < 2 || core[0] != U'-') return std::nullopt;
  bool digit = false;
  // Inner hyphens may stay because spellDigits drops them: "-9X-4" gives "nine X four".
  for (char32_t c : core.substr(1)) {
    if (!isAsciiDigit(c) && !isAsciiUpper(c) && c != U'-') return std::nullopt;
    digit = digit || isAsciiDigit(c);
  }
  if (!digit) return std::nullopt;
  return "in " + spellDigits(core.substr(1)) + utf8(trailing);
}

std::optional<std::string> expandAbbreviation(Slice token) {
  auto [core, trailing] = splitTrailingPunctuation(token);
  Token key(core);
  // One stop moves from the punctuation into the key and is used up by a match: "vs.," is looked
  // up as "vs." and gives "versus,". For the same reason "w/o." finds nothing, as only "w/o" is
  // listed.
  if (!trailing.empty() && trailing[0] == U'.') {
    key.push_back(U'.');
    trailing.remove_prefix(1);
  }
  const auto ascii = asciiString(key);
  if (!ascii) return std::nullopt;
  const auto found = abbreviations().find(*ascii);
  if (found == abbreviations().end()) return std::nullopt;
  return std::string(found->second) + utf8(trailing);
}

std::optional<std::string> collapseElongation(Slice token) {
  const auto [core, trailing] = splitTrailingPunctuation(token);
  const Slice letters = core;  // a copy the lambda can capture: clang 14 does not capture structured bindings
  if (core.size() < 3) return std::nullopt;
  // A word all in capitals, such as "AAA", is left alone.
  bool small = false;
  for (char32_t c : core) {
    if (!isAsciiLetter(c)) return std::nullopt;
    small = small || isAsciiLower(c);
  }
  if (!small) return std::nullopt;
  const auto threeInRow = [letters](std::size_t from, std::size_t to, char32_t c) {
    for (std::size_t i = from; i + 2 < to; ++i) {
      if (letters[i] == c && letters[i + 1] == c && letters[i + 2] == c) return true;
    }
    return false;
  };
  bool elongated = false;
  for (std::size_t i = 0; i + 2 < core.size() && !elongated; ++i) {
    elongated = isElongationLetter(core[i]) && threeInRow(i, i + 3, core[i]);
  }
  if (!elongated) return std::nullopt;
  Token shrunk;
  for (std::size_t k = 0; k < core.size(); ++k) {
    const char32_t c = core[k];
    // A letter goes if it repeats the one before it and belongs to a run of three or more. Any
    // three neighbours within two places of k include k itself, so the window cannot pick up
    // another run. In "aahhh" the double "a" stays and the result is "aah".
    const bool dropped = k > 0 && c == core[k - 1] && isElongationLetter(c) &&
                         threeInRow(k >= 2 ? k - 2 : 0, std::min(core.size(), k + 3), c);
    if (!dropped) shrunk.push_back(c);
  }
  return utf8(shrunk) + utf8(trailing);
}

std::optional<std::vector<Token>> splitSlashWords(Slice token) {
  std::size_t end = token.size();
  // ASCII punctuation except "/", so that a slash at the end still counts as a separator and
  // yields an empty part, which is refused: "w/" is not split.
  const auto setAside = [](char32_t c) {
    return (c >= 0x21 && c <= 0x2E) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
  };
  while (end > 0 && setAside(token[end - 1])) --end;
  const auto parts = splitOnScalar(token.substr(0, end), U'/');
  if (parts.size() < 2) return std::nullopt;
  std::vector<Token> out;
  for (const auto part : parts) {
    if (part.size() < 2) return std::nullopt;
    for (char32_t c : part) {
      if (!isAlphabetic(c)) return std::nullopt;
    }
    // One unit is enough to keep the whole token together, as in "per/km".
    if (auto ascii = asciiString(part); ascii && slashUnitWords().contains(*ascii)) return std::nullopt;
    out.emplace_back(part);
  }
  // The punctuation set aside returns to the last word, where the chain can deal with it:
  // "yes/nooo!" gives "yes" and "nooo!".
  out.back().append(token.substr(end));
  return out;
}

std::string rewriteFallback(Slice token) {
  if (auto parts = splitSlashWords(token)) {
    // These slices view the strings in parts, which must outlive the call below.
    std::vector<Slice> pieces(parts->begin(), parts->end());
    return joinedPieces(pieces);
  }
  if (token.find(U'+') != Slice::npos || token.find(U'@') != Slice::npos) {
    std::u32string buffer;
    // Adds a space only where none is yet, so "C++" gives "C plus plus" and "@name" does not begin
    // with a space.
    const auto spaced = [&](std::u32string_view word) {
      const auto space = [&] {
        if (!buffer.empty() && !quillory::text::isWhiteSpace(buffer.back())) buffer.push_back(U' ');
      };
      space();
      buffer.append(word);
      space();
    };
    for (char32_t c : token) {
      if (c == U'+') {
        spaced(U"plus");
      } else if (c == U'@') {
        spaced(U"at");
      } else {
        // A stop or comma also takes off the space left by a spoken sign: "A+." becomes "A plus.".
        appendCollapsingPunctuation(buffer, c);
      }
    }
    while (!buffer.empty() && quillory::text::isWhiteSpace(buffer.back())) buffer.pop_back();
    return joinedPieces(splitOnScalar(buffer, U' '));
  }
  return utf8(token);
}

std::string rewrite(Slice text) {
  const auto tokens = splitOnScalar(text, U' ');
  std::vector<std::string> outputs;
  // Each round adds one output and uses at least one token, so this room is enough.
  outputs.reserve(tokens.size());
  std::size_t position = 0;
  while (position < tokens.size()) {
    if (auto scaled = scaledCurrency(tokens, position)) {
      outputs.push_back(std::move(*scaled));
      position += 2;
    } else if (auto groups = rewriteDigitGroups(tokens, position)) {
      outputs.push_back(std::move(groups->first));
      position += groups->second;
    } else if (auto ending = rewriteEndingIn(outputs.empty() ? nullptr : &outputs.back(), tokens, position)) {
      outputs.push_back(std::move(*ending));
      position += 2;
    } else if (position + 1 < tokens.size() && tokens[position] == U"Lt" &&
               splitTrailingPunctuation(tokens[position + 1]).first == U"Col") {
      // Only the bare "Lt" comes here, and the punctuation after "Col" is kept. "Lt. Col." is
      // expanded word by word instead, and there the table uses up both stops.
      outputs.push_back("Lieutenant Colonel" + utf8(splitTrailingPunctuation(tokens[position + 1]).second));
      position += 2;
    } else {
      auto single = singleTokenChain(tokens[position]);
      outputs.push_back(single ? std::move(*single) : rewriteFallback(tokens[position]));
      position += 1;
    }
  }
  std::string out;
  // Empty tokens kept their place in outputs, so a double space in the input is still double here.
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (i > 0) out += ' ';
    out += outputs[i];
  }
  return out;
}

}  // namespace sonwick::ZeviziTextRewriter
