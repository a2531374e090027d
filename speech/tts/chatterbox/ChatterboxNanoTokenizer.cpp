/*
 * Turns text into token ids with a byte-level BPE whose tables come from three files. Loading
 * fills the vocabulary, the merge ranks and the added-token list, and compiles the shared split
 * pattern; a separate call checks the ids against a vocabulary size. Encoding walks the text by
 * grapheme and gathers ordinary text in a buffer, which goes through the pattern and the merges
 * when an added token or the end of the text is reached. Table keys are stored in canonicalKey
 * form, so lookups must use that form too.
 */
#include "speech/tts/chatterbox/ChatterboxNanoTokenizer.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"
#include "speech/tts/chatterbox/ChatterboxError.h"

namespace sonwick {
namespace {

using quillory::json::Json;
namespace text = quillory::text;

// A JSON object of name -> integer id.
std::map<std::string, std::int64_t> idObject(std::string_view source, const std::string& name) {
  // Text that does not parse raises DecodeError, without the name; well-formed JSON of the wrong
  // shape raises a malformed-asset error that starts with the name.
  const auto parsed = quillory::json::parse(source);
  if (!parsed) throw quillory::json::DecodeError("malformed JSON");
  if (!parsed->is_object()) throw ChatterboxError::malformedAsset(name + ": not an object");
  std::map<std::string, std::int64_t> ids;
  for (const auto& item : parsed->items()) {
    const auto id = quillory::json::wholeInteger(item.value());
    if (!id) throw ChatterboxError::malformedAsset(name + ": non-integer id for '" + item.key() + "'");
    // Two names with the same canonical key share one entry, and the later item's id replaces the
    // earlier one.
    ids[canonicalKey(item.key())] = *id;
  }
  return ids;
}

std::string readText(const std::filesystem::path& file) {
  std::error_code error;
  auto bytes = quillory::files::readFile(file, error);
  if (!bytes) throw std::filesystem::filesystem_error("cannot read tokenizer file", file, error);
  if (!text::isValidUtf8(*bytes)) throw std::runtime_error(file.filename().string() + ": not UTF-8 text");
  return std::move(*bytes);
}

const icu::RegexPattern& splitPattern() {
  static const std::unique_ptr<icu::RegexPattern> pattern = [] {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where;
    // The alternatives are tried from left to right and between them cover every character, so no
    // text falls between pieces. A run of spaces before a word leaves its last space to the word:
    // "don't  stop" gives "don", "'t", " " and " stop".
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
        icu::UnicodeString::fromUTF8(R"('s|'t|'re|'ve|'m|'ll|'d| ?\p{L}+| ?\p{N}+| ?[^\s\p{L}\p{N}]+|\s+(?!\S)|\s+)"),
        0, where, status));
    if (U_FAILURE(status)) throw std::runtime_error("the pre-tokeniser pattern does not compile");
    return compiled;
  }();
  return *pattern;
}

}  // namespace

const std::string& ChatterboxNanoTokenizer::byteCharacter(std::uint8_t b) {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> chars;
    char32_t next = 256;
    for (int byte = 0; byte < 256; ++byte) {
      // The 68 bytes outside these ranges (0 to 32, 127 to 160, and 173) take the code points from
      // 256 upwards in byte order. The space, byte 32, becomes 256 + 32 = 288 (U+0120), and byte
      // 173 gets the last one, 323. The vocabulary files are written in this alphabet, so the
      // order must not change.
      const bool printable = (byte >= 33 && byte <= 126) || (byte >= 161 && byte <= 172) || byte >= 174;
      text::appendUtf8(chars[static_cast<std::size_t>(byte)], printable ? static_cast<char32_t>(byte) : next++);
    }
    return chars;
  }();
  return table[b];
}

ChatterboxNanoTokenizer::ChatterboxNanoTokenizer(const std::filesystem::path& vocab,
                                                 const std::filesystem::path& merges,
                                                 const std::filesystem::path& addedTokens) {
  // All three files are read before any is parsed, so an unreadable file is reported ahead of a
  // malformed one.
  const std::string vocabText = readText(vocab);
  const std::string mergesText = readText(merges);
  const std::string addedText = readText(addedTokens);
  *this = fromText(vocabText, mergesText, addedText, vocab.filename().string(), addedTokens.filename().string());
}

ChatterboxNanoTokenizer ChatterboxNanoTokenizer::fromText(std::string_view vocab, std::string_view merges,
                                                          std::string_view addedTokens, const std::string& vocabName,
                                                          const std::string& addedTokensName) {
  ChatterboxNanoTokenizer tokenizer;
  tokenizer.vocab_ = idObject(vocab, vocabName);
  std::int64_t rank = 0;
  std::size_t at = 0;
  // Lines end at a line feed; "\r\n" is one character that is no line feed, so a file with
  // CR LF line ends stays one line.
  std::size_t end = 0;
  // The bound is inclusive because at ends at size + 1: the last line sets end to the size and the
  // increment then steps past it. Empty input makes one pass with an empty line.
  while (at <= merges.size()) {
    end = merges.find('\n', end);
    while (end != std::string_view::npos && end > 0 && merges[end - 1] == '\r') end = merges.find('\n', end + 1);
    if (end == std::string_view::npos) end = merges.size();
    const std::string_view line = merges.substr(at, end - at);
    at = ++end;
    // Skipped lines use up no rank, so the ranks count only real merges. A merge listed twice
    // keeps its later rank.
    if (line.empty() || line.starts_with('#')) continue;
    tokenizer.mergeRank_[canonicalKey(line)] = rank++;
  }
  for (const auto& [content, id] : idObject(addedTokens, addedTokensName)) tokenizer.addedTokens_.push_back({content, id});
  // encode takes the first token in the list that matches, so this order decides which one wins
  // when one token begins with another.
  sortLongestFirst(tokenizer.addedTokens_);
  // Compiles the pattern now, so that a failure surfaces while loading and not in the first
  // encode.
  splitPattern();
  return tokenizer;
}

// Loading accepts any whole number as an id, even a negative one; the range is checked only here.
// The first bad id throws, with the vocabulary checked before the added tokens.
void ChatterboxNanoTokenizer::validate(std::int64_t n) const {
  const std::string range = " outside 0..<" + std::to_string(n);
  for (const auto& [token, id] : vocab_) {
    if (id < 0 || id >= n) {
      throw ChatterboxError::malformedAsset("vocab id " + std::to_string(id) + " for '" + token + "'" + range);
    }
  }
  for (const auto& token : addedTokens_) {
    if (token.id < 0 || token.id >= n) {
      throw ChatterboxError::malformedAsset("added-token id " + std::to_string(token.id) + " for '" + token.content +
                                            "'" + range);
    }
  }
}

void ChatterboxNanoTokenizer::appendPiece(const std::string& piece, std::vector<std::int64_t>& ids) const {
  std::vector<std::string> symbols;
  symbols.reserve(piece.size());
  // Merging starts from one symbol per byte, not per character: "é" in two UTF-8 bytes enters as
  // two symbols.
  for (const char c : piece) symbols.push_back(byteCharacter(static_cast<std::uint8_t>(c)));
  for (const auto& symbol : applyBpeMerges(std::move(symbols), mergeRank_)) {
    if (const auto found = vocab_.find(canonicalKey(symbol)); found != vocab_.end()) ids.push_back(found->second);
  }
}

std::vector<std::int64_t> ChatterboxNanoTokenizer::encode(const std::string& input) const {
  std::vector<std::int64_t> ids;
  const auto flush = [&](std::string& buffer) {
    if (buffer.empty()) return;
    // The matcher refers to this string without copying it, so it has to be a named local that
    // outlives the matcher.
    const icu::UnicodeString segment = icu::UnicodeString::fromUTF8(buffer);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(splitPattern().matcher(segment, status));
    while (U_SUCCESS(status) && matcher->find(status)) {
      std::string piece;
      matcher->group(status).toUTF8String(piece);
      appendPiece(piece, ids);
    }
    buffer.clear();
  };
  const auto characters = text::graphemes(input);
  // Added tokens match under canonical equivalence; the pieces keep the text's own bytes.
  std::vector<std::string> canonical;
  canonical.reserve(characters.size());
  for (const auto& character : characters) canonical.push_back(canonicalKey(character));
  std::vector<std::vector<std::string>> tokens;
  tokens.reserve(addedTokens_.size());
  // The contents are canonical keys already, so they are compared with the canonical graphemes as
  // they are. Whole graphemes must agree: a token whose last letter carries an extra combining
  // mark in the text does not match.
  for (const auto& token : addedTokens_) tokens.push_back(text::graphemes(token.content));
  std::string buffer;
  std::size_t at = 0;
  while (at < characters.size()) {
    bool matched = false;
    for (std::size_t k = 0; k < tokens.size() && !matched; ++k) {
      const auto& content = tokens[k];
      // An empty token would match everywhere without moving at, and the loop would not end. The
      // length test keeps std::equal within canonical.
      if (content.empty() || characters.size() - at < content.size()) continue;
      if (std::equal(content.begin(), content.end(), canonical.begin() + static_cast<std::ptrdiff_t>(at))) {
        // The text before the token must be encoded first to keep the ids in text order. With an
        // added token "<x>", "ab<x>c" yields the ids of "ab", then that of "<x>", then those of
        // "c".
        flush(buffer);
        ids.push_back(addedTokens_[k].id);
        at += content.size();
        matched = true;
      }
    }
    if (!matched) buffer += characters[at++];
  }
  flush(buffer);
  return ids;
}

}  // namespace sonwick
