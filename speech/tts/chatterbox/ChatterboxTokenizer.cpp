/*
 * Cleans text for speech and turns it into token ids. fromJson builds the vocabulary, the merge
 * ranks and the list of added tokens; encode then scans the text, emits added tokens whole and
 * sends the stretches between them through bpe. Vocabulary names, merge pairs and lookups pass
 * through canonicalKey so that they compare in one form. Punctuation clean-up is a separate step
 * that the caller runs before encode.
 */
#include "speech/tts/chatterbox/ChatterboxTokenizer.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"
#include "speech/tts/chatterbox/ChatterboxError.h"

namespace sonwick {
namespace {

using quillory::json::Json;
namespace text = quillory::text;

std::string utf8(std::u32string_view scalars) {
  std::string out;
  for (const char32_t c : scalars) text::appendUtf8(out, c);
  return out;
}

// ICU's \w: alphabetic, marks, decimal digits, connector punctuation, ZWNJ and ZWJ.
bool isWordScalar(char32_t c) {
  const auto u = static_cast<UChar32>(c);
  if (u_hasBinaryProperty(u, UCHAR_ALPHABETIC)) return true;
  const auto category = U_GET_GC_MASK(u);
  return (category & (U_GC_M_MASK | U_GC_ND_MASK | U_GC_PC_MASK)) != 0 || c == 0x200C || c == 0x200D;
}

// ICU's \s: tab, line feed, form feed, carriage return and the separators.
bool isSpaceScalar(char32_t c) {
  return c == '\t' || c == '\n' || c == '\f' || c == '\r' || (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_Z_MASK) != 0;
}

// One substitution; a table of these is applied in order, each row to the result of the one
// before.
struct Replacement {
  std::string_view from;
  std::string_view to;
};

// One pass from left to right that does not look again at inserted text: replacing "..." by ", "
// turns "...." into ", .". from must not be empty, or the search would stop advancing.
std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t at = 0;
  while (true) {
    const auto found = s.find(from, at);
    if (found == std::string::npos) break;
    out.append(s, at, found - at);
    out.append(to);
    at = found + from.size();
  }
  out.append(s, at);
  return out;
}

// Capitalizes the first letter, collapses white space, applies the table and makes sure the text
// ends in a mark. "wait... " becomes "Wait...", then "Wait, ", then "Wait,", which needs no full
// stop. Empty input yields a fixed sentence instead.
std::string normalize(const std::string& input, std::span<const Replacement> table,
                      std::span<const std::string_view> endMarks, bool emptyBecomesStop) {
  if (input.empty()) return "You need to add some text for me to talk.";
  std::string s = input;
  const auto scalars = text::scalars(s);
  // Works on scalars, not bytes, so a first letter of several bytes is not split.
  if (!scalars.empty() && text::isLowercase(scalars.front())) {
    s = text::toUpper(utf8(scalars.substr(0, 1))) + utf8(std::u32string_view(scalars).substr(1));
  }
  std::string joined;
  for (const auto piece : text::splitAtWhiteSpace(s)) {
    if (piece.empty()) continue;
    if (!joined.empty()) joined += ' ';
    joined += piece;
  }
  s = std::move(joined);
  // Runs after white space was collapsed, so doubled spaces can come back: "Hello ... world" ends
  // as "Hello,  world." with two spaces.
  for (const auto& row : table) s = replaceAll(std::move(s), row.from, row.to);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  if (!s.empty()) {
    const bool ends = std::any_of(endMarks.begin(), endMarks.end(), [&](std::string_view mark) { return s.ends_with(mark); });
    if (!ends) s += '.';
  }
  // Reached by input of white space alone, since empty input returned at the top.
  if (s.empty() && emptyBecomesStop) return ".";
  return s;
}

}  // namespace

// encode takes the first added token that matches, so a longer one must come before any that is
// its prefix. Length is counted in scalars, and tokens of equal length keep their order.
void sortLongestFirst(std::vector<AddedToken>& tokens) {
  std::stable_sort(tokens.begin(), tokens.end(), [](const AddedToken& a, const AddedToken& b) {
    return text::scalars(a.content).size() > text::scalars(b.content).size();
  });
}

ChatterboxTokenizer::ChatterboxTokenizer(const std::filesystem::path& file) {
  std::error_code error;
  const auto bytes = quillory::files::readFile(file, error);
  if (!bytes) throw std::filesystem::filesystem_error("cannot read tokenizer file", file, error);
  *this = fromJson(*bytes);
}

ChatterboxTokenizer ChatterboxTokenizer::fromJson(std::string_view source) {
  const auto parsed = quillory::json::parse(source);
  if (!parsed) throw quillory::json::DecodeError("malformed JSON");
  const Json& root = *parsed;
  const Json* vocab = nullptr;
  if (root.is_object()) {
    if (const auto model = root.find("model"); model != root.end() && model->is_object()) {
      if (const auto v = model->find("vocab"); v != model->end() && v->is_object()) vocab = &*v;
    }
  }
  // The vocabulary is the one required part; added tokens and merges may be absent.
  if (!vocab) throw ChatterboxError::malformedAsset("tokenizer json missing model.vocab");
  ChatterboxTokenizer tokenizer;
  for (const auto& [name, value] : vocab->items()) {
    const auto id = quillory::json::wholeInteger(value);
    if (!id) throw ChatterboxError::malformedAsset("tokenizer json: non-integer id for vocab entry '" + name + "'");
    // If two names share a canonical key, the later id replaces the earlier one.
    tokenizer.vocab_[canonicalKey(name)] = *id;
  }
  // The list is used only if all its elements are objects, and is otherwise skipped without an
  // error. Once accepted, an entry without a string content or a whole-number id fails the load.
  if (const auto added = root.find("added_tokens"); added != root.end() && added->is_array() &&
                                                     std::all_of(added->begin(), added->end(),
                                                                 [](const Json& e) { return e.is_object(); })) {
    for (const Json& entry : *added) {
      const auto content = entry.find("content");
      const auto id = entry.find("id");
      const auto value = id == entry.end() ? std::nullopt : quillory::json::wholeInteger(*id);
      if (content == entry.end() || !content->is_string() || !value) {
        throw ChatterboxError::malformedAsset("tokenizer json: malformed added_tokens entry");
      }
      tokenizer.addedTokens_.push_back({content->get<std::string>(), *value});
    }
    sortLongestFirst(tokenizer.addedTokens_);
  }
  const Json& model = root.at("model");
  if (const auto merges = model.find("merges"); merges != model.end() && merges->is_array()) {
    std::int64_t rank = 0;
    for (const Json& element : *merges) {
      if (element.is_string()) {
        // Merges come as one string, "a b", or as a pair, ["a", "b"]; both give the key "a b".
        tokenizer.mergeRank_[canonicalKey(element.get<std::string>())] = rank;
      } else if (element.is_array() && element.size() == 2 && element[0].is_string() && element[1].is_string()) {
        tokenizer.mergeRank_[canonicalKey(element[0].get<std::string>() + " " + element[1].get<std::string>())] = rank;
      }
      // Advances for elements of other shapes too, so a rank equals the position in the file's
      // list.
      ++rank;
    }
  }
  if (const auto unk = tokenizer.vocab_.find("[UNK]"); unk != tokenizer.vocab_.end()) tokenizer.unkId_ = unk->second;
  return tokenizer;
}

// n is the exclusive upper bound. Ids index rows of the text embedding table, so one outside the
// range would read outside it.
void ChatterboxTokenizer::validate(std::int64_t n) const {
  const std::string range = " outside 0..<" + std::to_string(n);
  for (const auto& [token, id] : vocab_) {
    if (id < 0 || id >= n) {
      throw ChatterboxError::malformedAsset("tokenizer vocab id " + std::to_string(id) + " for '" + token + "'" + range);
    }
  }
  for (const auto& token : addedTokens_) {
    if (token.id < 0 || token.id >= n) {
      throw ChatterboxError::malformedAsset("tokenizer added-token id " + std::to_string(token.id) + " for '" +
                                            token.content + "'" + range);
    }
  }
  // Checked on its own because without an [UNK] entry the id does not come from the vocabulary.
  if (unkId_ < 0 || unkId_ >= n) {
    throw ChatterboxError::malformedAsset("tokenizer [UNK] id " + std::to_string(unkId_) + " out of range");
  }
}

std::vector<std::int64_t> ChatterboxTokenizer::encode(const std::string& input, const std::string& language) const {
  // "Hi you" in "en" becomes "[en]hi you", and the next line makes it "[en]hi[SPACE]you".
  // Lowercasing has to come first or it would alter the capitals of [SPACE]. Decomposition also
  // has to precede it, as it turns a no-break space into a plain one.
  std::string s = "[" + text::toLower(language) + "]" + text::nfkd(text::toLower(input));
  s = replaceAll(std::move(s), " ", "[SPACE]");
  const std::u32string scalars = text::scalars(s);
  std::vector<std::u32string> added;
  added.reserve(addedTokens_.size());
  // Kept parallel to addedTokens_: index k finds the scalars here and the id there.
  for (const auto& token : addedTokens_) added.push_back(text::scalars(token.content));

  std::vector<std::int64_t> ids;
  const auto flush = [&](std::u32string& buffer) {
    // Word runs and runs of other non-space scalars; whitespace between them is dropped.
    std::size_t i = 0;
    while (i < buffer.size()) {
      const char32_t c = buffer[i];
      if (isSpaceScalar(c)) {
        ++i;
        continue;
      }
      // A run ends where the kind of character changes, so "don't" gives three pieces: "don", "'"
      // and "t". Combining marks left by the decomposition count as word characters and stay with
      // their letter.
      const bool word = isWordScalar(c);
      std::size_t end = i + 1;
      while (end < buffer.size() && !isSpaceScalar(buffer[end]) && isWordScalar(buffer[end]) == word) ++end;
      const auto piece = bpe(buffer.substr(i, end - i));
      ids.insert(ids.end(), piece.begin(), piece.end());
      i = end;
    }
    buffer.clear();
  };
  std::u32string buffer;
  std::size_t at = 0;
  while (at < scalars.size()) {
    bool matched = false;
    // Added tokens are tried only at an opening bracket; all other text takes the ordinary path.
    if (scalars[at] == U'[') {
      for (std::size_t k = 0; k < added.size(); ++k) {
        const auto& content = added[k];
        if (!content.empty() && scalars.size() - at >= content.size() &&
            std::u32string_view(scalars).substr(at, content.size()) == content) {
          // Pending text must be encoded before the token's id is added, or the ids would leave
          // text order.
          flush(buffer);
          ids.push_back(addedTokens_[k].id);
          at += content.size();
          matched = true;
          break;
        }
      }
    }
    // A bracket that starts no added token is ordinary text.
    if (!matched) buffer.push_back(scalars[at++]);
  }
  // Encodes what follows the last added token.
  flush(buffer);
  return ids;
}

// Starts with one symbol per scalar and joins them by merge rank. A resulting symbol missing from
// the vocabulary gives one unknown id, so no symbol is dropped.
std::vector<std::int64_t> ChatterboxTokenizer::bpe(const std::u32string& piece) const {
  std::vector<std::string> symbols;
  for (const char32_t c : piece) symbols.push_back(utf8(std::u32string_view(&c, 1)));
  std::vector<std::int64_t> ids;
  for (const auto& symbol : applyBpeMerges(std::move(symbols), mergeRank_)) {
    const auto found = vocab_.find(canonicalKey(symbol));
    ids.push_back(found == vocab_.end() ? unkId_ : found->second);
  }
  return ids;
}

std::string ChatterboxTokenizer::normalizePunctuation(const std::string& input) {
  // Order matters. " - " comes before the long dashes, so "a - b" becomes "a, b" while a spaced
  // long dash ends as " - ". " ," comes after the rows that insert commas, to remove a space left
  // in front of them.
  static constexpr Replacement table[] = {
      {"...", ", "}, {"\u2026", ", "}, {":", ","}, {" - ", ", "}, {";", ", "}, {"\u2014", "-"},
      {"\u2013", "-"}, {" ,", ","}, {"\u201C", "\""}, {"\u201D", "\""}, {"\u2018", "'"}, {"\u2019", "'"}};
  // Includes East Asian marks, so a sentence ending in one of them gains no extra full stop.
  static constexpr std::string_view marks[] = {".", "!", "?", "-", ",", "\u3001", "\uFF0C", "\u3002", "\uFF1F", "\uFF01"};
  return normalize(input, table, marks, true);
}

// A smaller table: "...", " - " and ";" stay as they are. Text of white space alone stays empty,
// and an ending in an East Asian mark still gets a full stop.
std::string ChatterboxTokenizer::normalizePunctuationNano(const std::string& input) {
  static constexpr Replacement table[] = {{"\u2026", ", "}, {":", ","}, {"\u2014", "-"}, {"\u2013", "-"},
                                          {" ,", ","}, {"\u201C", "\""}, {"\u201D", "\""}, {"\u2018", "'"},
                                          {"\u2019", "'"}};
  static constexpr std::string_view marks[] = {".", "!", "?", "-", ","};
  return normalize(input, table, marks, false);
}

}  // namespace sonwick
