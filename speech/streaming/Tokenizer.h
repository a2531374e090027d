#pragma once
// The vocabulary of the transducer recognisers: reads a model's "vocab.json" (a JSON object from
// decimal token id to SentencePiece piece) and turns token ids into display text. Immutable after
// construction; may be read from any thread.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sonwick {

class Tokenizer {
 public:
  // Reads the file. A read failure is a std::system_error, malformed JSON or a top level that is
  // not an object of strings a quillory::json::DecodeError.
  explicit Tokenizer(const std::filesystem::path& vocabPath);
  // The same over the file's text.
  static Tokenizer fromJsonText(std::string_view text);

  // Pieces of the ids joined, "▁" read as a space, spaces and tabs trimmed at both ends (line
  // breaks kept). Ids without a piece add nothing; special ids are written like any other.
  std::string decode(std::span<const int> ids) const;
  std::optional<std::string> piece(std::int64_t id) const;
  std::optional<std::string> rawToken(std::int64_t id) const { return piece(id); }

  // Every member of the file, key as written.
  const std::map<std::string, std::string>& vocab() const { return vocab_; }
  // Every member whose key reads as a decimal integer (optional sign, digits only).
  const std::unordered_map<std::int64_t, std::string>& vocabulary() const { return idToToken_; }

 private:
  Tokenizer() = default;
  void read(std::string_view text, const std::string& origin);

  std::map<std::string, std::string> vocab_;
  std::unordered_map<std::int64_t, std::string> idToToken_;
};

}  // namespace sonwick
