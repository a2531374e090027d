/*
 * Loads the vocabulary in two passes and decodes ids through the result. The first pass keeps
 * every member under its written key; the second indexes by number those whose key parses as an
 * id. Both ways of constructing go through the same read step, and an error there throws, so no
 * half-filled tokenizer reaches a caller.
 */
#include "speech/streaming/Tokenizer.h"

#include <charconv>
#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"

namespace sonwick {
namespace {

constexpr std::string_view wordMark = "\xE2\x96\x81";  // U+2581

// An optional sign, then ASCII digits only, within a signed 64-bit integer.
std::optional<std::int64_t> decimalId(std::string_view key) {
  // std::from_chars accepts a minus but no plus, so the plus is stripped by hand, and "+-2" has to
  // be refused explicitly.
  const bool plus = !key.empty() && key.front() == '+';
  if (plus) key.remove_prefix(1);
  const bool minus = !key.empty() && key.front() == '-';
  if ((plus && minus) || key.size() == (minus ? 1u : 0u)) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
  // Parsing must consume the whole key: " 5" fails because from_chars skips no blanks, and
  // 9223372036854775808 fails as out of range.
  if (error != std::errc() || end != key.data() + key.size()) return std::nullopt;
  return value;
}

bool isTrimmedBlank(char32_t c) { return c == U'\t' || quillory::text::isSpaceSeparator(c); }

}  // namespace

Tokenizer::Tokenizer(const std::filesystem::path& vocabPath) {
  std::error_code error;
  const auto content = quillory::files::readFile(vocabPath, error);
  if (!content) throw std::system_error(error, "Could not read the vocabulary " + vocabPath.string());
  read(*content, vocabPath.string());
}

Tokenizer Tokenizer::fromJsonText(std::string_view text) {
  Tokenizer tokenizer;
  tokenizer.read(text, "text");
  return tokenizer;
}

void Tokenizer::read(std::string_view text, const std::string& origin) {
  const auto parsed = quillory::json::parse(text);
  if (!parsed) throw quillory::json::DecodeError("The vocabulary is not valid JSON: " + origin);
  if (!parsed->is_object()) {
    throw quillory::json::DecodeError("The vocabulary must be a JSON object of id to piece: " + origin);
  }
  for (const auto& [key, value] : parsed->items()) {
    if (!value.is_string()) {
      throw quillory::json::DecodeError("The vocabulary's member \"" + key + "\" is not a text: " + origin);
    }
    vocab_[key] = value.get<std::string>();
  }
  // The map iterates in key order and later keys overwrite, so if "+7" and "7" both occur, "7"
  // supplies the piece.
  for (const auto& [key, value] : vocab_) {
    if (const auto id = decimalId(key)) idToToken_[*id] = value;
  }
}

std::string Tokenizer::decode(std::span<const int> ids) const {
  std::string joined;
  for (const int id : ids) {
    const auto found = idToToken_.find(id);
    if (found == idToToken_.end()) continue;
    for (std::size_t at = 0; at < found->second.size();) {
      // Near the end of a piece compare sees fewer than three bytes and reports a difference, so
      // it never reads past the end.
      if (found->second.compare(at, wordMark.size(), wordMark) == 0) {
        joined.push_back(' ');
        at += wordMark.size();
      } else {
        joined.push_back(found->second[at++]);
      }
    }
  }
  return quillory::text::trimmedWhere(joined, isTrimmedBlank);
}

std::optional<std::string> Tokenizer::piece(std::int64_t id) const {
  const auto found = idToToken_.find(id);
  if (found == idToToken_.end()) return std::nullopt;
  return found->second;
}

}  // namespace sonwick
