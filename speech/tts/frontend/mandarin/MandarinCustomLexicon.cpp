/*
 * Keeps a user's word list for Mandarin, where each word maps to pinyin syllables or to literal
 * voice symbols, and finds the longest listed word at a position in a text. Text from a file or a
 * map goes through parseTokens(), which accepts a token only if it can be written in the voice's
 * alphabet, so a bad entry stops the load instead of surfacing during synthesis. Constructors,
 * parsing and merging all end in the constructor that measures the longest word, which
 * longestMatch() uses as its limit.
 */
#include "speech/tts/frontend/mandarin/MandarinCustomLexicon.h"

#include <algorithm>
#include <system_error>
#include <unordered_set>

#include "platform/files/AtomicFile.h"
#include "platform/text/Unicode.h"
#include "speech/tts/frontend/mandarin/MandarinBopomofoMap.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {

namespace {

KokoroAneError failure(const std::string& message) {
  return KokoroAneError::inputProcessingFailed("MandarinCustomLexicon: " + message);
}

const std::unordered_set<std::string>& vocabularyCharacters() {
  // Holds everything MandarinBopomofoMap::encode() can write, namely initials, finals, R and the
  // digits 1 to 5, plus the punctuation. The first set is copied because the map's own sets are
  // const.
  static const auto* set = [] {
    auto* characters = new std::unordered_set<std::string>(MandarinBopomofoMap::alphabetSymbols());
    characters->insert(MandarinBopomofoMap::allowedPunctuation().begin(), MandarinBopomofoMap::allowedPunctuation().end());
    for (const char* extra : {"1", "2", "3", "4", "5", "R"}) characters->insert(extra);
    return characters;
  }();
  return *set;
}

MandarinCustomLexicon::Token parseToken(const std::string& token, const std::string& word) {
  if (token.empty()) throw failure("'" + word + "' has an empty token");
  // '@' marks literal symbols that skip pinyin parsing, as in "@ㄓ中1". Each character must be in
  // the set, but their order isn't checked.
  if (token[0] == '@') {
    const std::string rest = token.substr(1);
    if (rest.empty()) throw failure("'" + word + "' has a bare '@' token");
    for (const auto& c : quillory::text::graphemes(rest)) {
      if (!vocabularyCharacters().contains(c)) {
        throw failure("'" + word + "' bopomofo token contains char '" + c + "' that is not in the v1.1-zh vocab");
      }
    }
    return MandarinCustomLexicon::Token::ofBopomofo(rest);
  }
  const auto syllable = MandarinPinyinNormalizer::parseDigitForm(token);
  if (!syllable) {
    throw failure("'" + word + "' has invalid pinyin token '" + token + "' (expected base+tone-digit, e.g. 'zi4')");
  }
  // The encoded text is thrown away; the call only proves that the syllable has symbols. The token
  // keeps the syllable itself.
  if (!MandarinBopomofoMap::encode(syllable->base, syllable->tone, false)) {
    throw failure("'" + word + "' token '" + token + "' parsed but MandarinBopomofoMap can't encode it");
  }
  return MandarinCustomLexicon::Token::ofSyllable(*syllable);
}

std::vector<MandarinCustomLexicon::Token> parseTokens(const std::string& word, const std::vector<std::string>& texts) {
  if (word.empty()) throw failure("empty word");
  if (texts.empty()) throw failure("'" + word + "' has no tokens");
  std::vector<MandarinCustomLexicon::Token> tokens;
  tokens.reserve(texts.size());
  for (const auto& text : texts) tokens.push_back(parseToken(text, word));
  return tokens;
}

bool isHorizontalSpace(char32_t c) { return c == U'\t' || quillory::text::isSpaceSeparator(c); }

}  // namespace

// Counted in graphemes, while longestMatch() counts elements of its `characters`. The two agree
// only if the caller passes one grapheme per element.
MandarinCustomLexicon::MandarinCustomLexicon(Entries entries) : entries_(std::move(entries)) {
  for (const auto& [word, tokens] : entries_) maxKeyCharCount_ = std::max(maxKeyCharCount_, quillory::text::graphemeCount(word));
}

MandarinCustomLexicon MandarinCustomLexicon::fromTokenTexts(const std::map<std::string, std::vector<std::string>>& texts) {
  Entries entries;
  for (const auto& [word, tokens] : texts) entries[word] = parseTokens(word, tokens);
  return MandarinCustomLexicon(std::move(entries));
}

const MandarinCustomLexicon& MandarinCustomLexicon::empty() {
  static const MandarinCustomLexicon none;
  return none;
}

MandarinCustomLexicon MandarinCustomLexicon::parse(std::string_view text) {
  Entries entries;
  std::size_t lineNumber = 0;
  std::size_t lineStart = 0;
  // The <= lets empty text, or the piece after a final newline, pass through once as an empty
  // line, which is skipped. After the last line lineStart is size + 1 and the loop ends.
  while (lineStart <= text.size()) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string_view raw = text.substr(lineStart, lineEnd - lineStart);
    // A file saved with CR LF endings reads like one with LF endings.
    if (lineEnd < text.size() && raw.ends_with('\r')) raw.remove_suffix(1);
    lineStart = lineEnd + 1;
    // Counted before blank and comment lines are skipped, so messages give the line number seen in
    // the file.
    ++lineNumber;
    const std::string line = quillory::text::trimmedWhere(raw, isHorizontalSpace);
    // Trimming comes first, so an indented # line is a comment too. A # later in a line is not
    // special and becomes part of a field.
    if (line.empty() || line[0] == '#') continue;
    const auto fields = quillory::text::splitAtWhiteSpace(line);
    const std::string n = std::to_string(lineNumber);
    if (fields.size() < 2) throw failure("line " + n + " has no tokens: '" + line + "'");
    const std::string word(fields[0]);
    // A repeated word within one text is an error, since the second entry would silently replace
    // the first; merged() allows that replacement on purpose.
    if (entries.contains(word)) throw failure("duplicate word '" + word + "' on line " + n);
    const std::vector<std::string> tokens(fields.begin() + 1, fields.end());
    try {
      entries[word] = parseTokens(word, tokens);
    } catch (const KokoroAneError& error) {
      // Adds the line number, which parseTokens() doesn't know. The message was already built by
      // failure(), and calling that again would repeat its prefix.
      throw KokoroAneError::inputProcessingFailed(error.message() + " on line " + n);
    }
  }
  return MandarinCustomLexicon(std::move(entries));
}

MandarinCustomLexicon MandarinCustomLexicon::load(const std::filesystem::path& file) {
  std::error_code error;
  const auto text = quillory::files::readFile(file, error);
  if (!text) throw std::system_error(error, "cannot read " + file.string());
  if (!quillory::text::isValidUtf8(*text)) throw failure("file is not valid UTF-8 at " + file.string());
  return parse(*text);
}

// For a word in both, the token list from `other` replaces this one's entirely. Neither source
// changes, and the constructor measures the longest word afresh.
MandarinCustomLexicon MandarinCustomLexicon::merged(const MandarinCustomLexicon& other) const {
  Entries entries = entries_;
  for (const auto& [word, tokens] : other.entries_) entries[word] = tokens;
  return MandarinCustomLexicon(std::move(entries));
}

std::optional<std::pair<std::size_t, const std::vector<MandarinCustomLexicon::Token>*>> MandarinCustomLexicon::longestMatch(
    const std::vector<std::string>& characters, std::size_t start) const {
  if (entries_.empty() || start >= characters.size()) return std::nullopt;
  std::string word;
  // Tries the longest candidate first: with 我 and 我们 listed, 我们好 at 0 matches 我们 and returns
  // length 2. The limit avoids building strings longer than the longest listed word. The unsigned
  // length stops at 0 without wrapping.
  for (std::size_t length = std::min(characters.size() - start, maxKeyCharCount_); length >= 1; --length) {
    word.clear();
    for (std::size_t k = start; k < start + length; ++k) word += characters[k];
    // The pointer leads into entries_, so it is valid only while this lexicon lives and isn't
    // assigned to.
    if (const auto found = entries_.find(word); found != entries_.end()) return std::make_pair(length, &found->second);
  }
  return std::nullopt;
}

}  // namespace sonwick
