/*
 * Adapts the BPE tokenizer to the decoding pipeline and splits token runs into words. The
 * constructor resolves the special and language ids once, and the later methods only read them.
 * splitToWordTokens guesses the language from the decoded text, then chooses between character
 * groups and spaced words; the spaced form is itself built from the character groups, so no word
 * ever begins inside a split character.
 */
#include "whisper/tokenizer/WhisperTokenizer.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include <map>

#include "whisper/core/Constants.h"

namespace murmel {

WhisperTokenizerWrapper::WhisperTokenizerWrapper(std::shared_ptr<BpeTokenizer> tokenizer,
                                                 std::optional<std::filesystem::path> folder)
    : tokenizer_(std::move(tokenizer)), folder_(std::move(folder)) {
  auto id = [&](const char* text, std::int64_t fallback) { return tokenizer_->tokenToId(text).value_or(fallback); };
  // The values fill SpecialTokens by position, so their order must follow its fields.
  // "<|endoftext|>" appears twice because it serves as both endToken and specialTokenBegin.
  specialTokens_ = {id("<|endoftext|>", 50257),      id("<|en|>", 50259),         id("<|nospeech|>", 50362),
                    id("<|notimestamps|>", 50363),   id("<|endoftext|>", 50257),  id("<|startofprev|>", 50361),
                    id("<|startoftranscript|>", 50258), id("<|0.00|>", 50364),    id("<|transcribe|>", 50359),
                    id("<|translate|>", 50358),      id(" ", 220)};
  // The single space is the byte-level token "Ġ" in the vocabulary.
  if (!tokenizer_->tokenToId(" ")) specialTokens_.whitespaceToken = tokenizer_->tokenToId("\u0120").value_or(220);
  for (const auto& [name, code] : Constants::languages()) {
    const auto found = tokenizer_->tokenToId("<|" + code + "|>");
    // The comparison is strict: with "<|endoftext|>" at 3, a language token at 3 or 2 is left out
    // and one at 4 is kept. The set absorbs names that share a code.
    if (found && *found > specialTokens_.specialTokenBegin) allLanguageTokens_.insert(*found);
  }
}

std::vector<std::int64_t> WhisperTokenizerWrapper::encode(const std::string& text) const { return tokenizer_->encode(text); }
std::string WhisperTokenizerWrapper::decode(const std::vector<std::int64_t>& tokens) const { return tokenizer_->decode(tokens); }
std::optional<std::int64_t> WhisperTokenizerWrapper::convertTokenToId(const std::string& token) const {
  return tokenizer_->tokenToId(token);
}
std::optional<std::string> WhisperTokenizerWrapper::convertIdToToken(std::int64_t id) const { return tokenizer_->idToToken(id); }

namespace {

// Goes through UTF-16 but returns whole code points, so an emoji stored as a surrogate pair counts
// as one character.
std::u32string toU32(const std::string& text) {
  std::u32string out;
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
  for (int32_t i = 0; i < u.length();) {
    const UChar32 c = u.char32At(i);
    out.push_back(static_cast<char32_t>(c));
    i += U16_LENGTH(c);
  }
  return out;
}

// Newlines are not included, so they survive the trimming in mergeIntoSpacedWords.
bool isWhitespace(char32_t c) { return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR; }

}  // namespace

// Grows a group token by token until it decodes to whole characters. The two tokens of "é" show
// this: the first alone decodes to U+FFFD, so the group stays open, and the second closes it as
// "é".
WordTokens WhisperTokenizerWrapper::splitIntoCharacterGroups(const std::vector<std::int64_t>& tokens) const {
  WordTokens out;
  if (tokens.empty()) return out;
  const std::u32string full = toU32(decode(tokens));
  std::vector<std::int64_t> group;
  std::size_t closedCharacters = 0;
  for (std::int64_t token : tokens) {
    group.push_back(token);
    const std::string text = decode(group);
    const std::u32string chars = toU32(text);
    const auto replacement = chars.find(U'\uFFFD');
    // U+FFFD can also be real content. The group is closed if the full decoding has U+FFFD at the
    // same position, which closedCharacters locates by counting the characters already emitted.
    const bool complete = replacement == std::u32string::npos ||
                          (closedCharacters + replacement < full.size() && full[closedCharacters + replacement] == U'\uFFFD');
    if (!complete) continue;
    out.words.push_back(text);
    out.wordTokens.push_back(group);
    closedCharacters += chars.size();
    group.clear();
  }
  return out;
}

WordTokens WhisperTokenizerWrapper::mergeIntoSpacedWords(const std::vector<std::int64_t>& tokens) const {
  const WordTokens groups = splitIntoCharacterGroups(tokens);
  WordTokens out;
  for (std::size_t i = 0; i < groups.words.size(); ++i) {
    const std::string& text = groups.words[i];
    const auto& ids = groups.wordTokens[i];
    // Ids from specialTokenBegin up, timestamps included, start a word of their own.
    const bool special = !ids.empty() && ids.front() >= specialTokens_.specialTokenBegin;
    const bool withSpace = !text.empty() && text.front() == ' ';
    std::u32string chars = toU32(text);
    std::size_t b = 0, e = chars.size();
    while (b < e && isWhitespace(chars[b])) ++b;
    while (e > b && isWhitespace(chars[e - 1])) --e;
    // Checking the length first keeps chars[b] in range when the text is empty or all blanks. A
    // lone "," thus stands apart: " world", ",", " again".
    const bool punctuation = e - b == 1 && (U_GET_GC_MASK(chars[b]) & U_GC_P_MASK);
    // The first group has to open a word, since the other branch appends to back().
    if (special || withSpace || punctuation || out.words.empty()) {
      out.words.push_back(text);
      out.wordTokens.push_back(ids);
    } else {
      out.words.back() += text;
      out.wordTokens.back().insert(out.wordTokens.back().end(), ids.begin(), ids.end());
    }
  }
  return out;
}

WordTokens WhisperTokenizerWrapper::splitToWordTokens(const std::vector<std::int64_t>& tokenIds) const {
  std::vector<std::int64_t> text;
  for (std::int64_t t : tokenIds) {
    // Special tokens are left out of the guess only; the split still gets the full list. Otherwise
    // the nine Latin letters of "<|endoftext|>" would outvote the two Han letters of "中文".
    if (t < specialTokens_.specialTokenBegin) text.push_back(t);
  }
  const auto language = dominantLanguage(decode(text));
  static const std::set<std::string> unspaced = {"zh", "ja", "th", "lo", "my", "yue"};
  if (language && unspaced.count(*language)) return splitIntoCharacterGroups(tokenIds);
  return mergeIntoSpacedWords(tokenIds);
}

std::optional<std::string> dominantLanguage(const std::string& text) {
  std::map<UScriptCode, int> counts;
  bool kana = false;
  for (char32_t c : toU32(text)) {
    // Digits, blanks and punctuation do not count, so "123 !" leaves counts empty and gives no
    // language.
    if (!(U_GET_GC_MASK(c) & U_GC_L_MASK)) continue;
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
    if (U_FAILURE(status)) continue;
    if (script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA) kana = true;
    counts[script]++;
  }
  if (counts.empty()) return std::nullopt;
  // A single kana letter decides, whatever the counts: "日本語の" has three Han letters and one kana,
  // yet gives "ja".
  if (kana) return "ja";
  UScriptCode dominant = counts.begin()->first;
  for (const auto& [script, count] : counts) {
    // On a tie the script with the lower code stays, as the map is ordered and the comparison
    // strict. dominant is already a key, so the lookup inserts nothing during the iteration.
    if (count > counts[dominant]) dominant = script;
  }
  static const std::map<UScriptCode, std::string> codes = {
      {USCRIPT_HAN, "zh"},       {USCRIPT_THAI, "th"},     {USCRIPT_LAO, "lo"},      {USCRIPT_MYANMAR, "my"},
      {USCRIPT_HANGUL, "ko"},    {USCRIPT_CYRILLIC, "ru"}, {USCRIPT_GREEK, "el"},    {USCRIPT_ARABIC, "ar"},
      {USCRIPT_HEBREW, "he"},    {USCRIPT_DEVANAGARI, "hi"}, {USCRIPT_LATIN, "en"},  {USCRIPT_ARMENIAN, "hy"},
      {USCRIPT_GEORGIAN, "ka"},  {USCRIPT_BENGALI, "bn"},  {USCRIPT_TAMIL, "ta"},    {USCRIPT_KHMER, "km"},
  };
  auto it = codes.find(dominant);
  // A script outside the table gives no language, and splitToWordTokens then splits at spaces.
  if (it == codes.end()) return std::nullopt;
  return it->second;
}

}  // namespace murmel
