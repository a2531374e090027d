#pragma once
// Reads JSON text one token at a time, so that a large document can be decoded straight into the
// records it holds, without a tree of the whole document first. The grammar is checked as
// strictly as json::parse checks it (UTF-8, escapes, numbers, nothing after the value; a UTF-8
// byte-order mark at the start is passed over), and nesting deeper than json::kDepthLimit is
// refused. Every fault of the text is thrown as json::SyntaxError, the first one met.
//
// Keys and texts are handed out decoded. A decoder that finds a value it cannot use can throw its
// own error and, to go on with the next record, call skipTo() with the depth it started at.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Json.h"

namespace quillory::json {

class SyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JsonReader {
 public:
  enum class Token { beginObject, endObject, beginArray, endArray, key, string, number, boolean, null, end };

  // The text is read in place: it must outlive the reader.
  explicit JsonReader(std::string_view text);

  // The next token; `end` once the one top-level value has been read.
  Token next();

  // The decoded text of the last key or string token, valid until the next call to next().
  std::string_view text() const { return text_; }
  // The same, moved out.
  std::string takeText() { return std::move(text_); }
  // The value of the last number token; its text as written, and whether it was written as a
  // whole number (no fraction, no exponent).
  double number() const { return number_; }
  std::string_view numberText() const { return numberText_; }
  bool numberIsWhole() const { return numberIsWhole_; }
  bool boolean() const { return boolean_; }

  // Arrays and objects open at this point.
  int depth() const { return static_cast<int>(open_.size()); }
  // Reads the rest of the value whose first token was `first` (nothing more for a scalar).
  void skipValue(Token first);
  // Reads on until no more than `depth` arrays and objects are open.
  void skipTo(int depth);

 private:
  enum class Expect { value, valueOrEnd, key, keyOrEnd, commaOrEnd, done };

  Token value();
  Token open(char kind, Token token, Expect then);
  Token close();
  Token afterValue(Token token);
  void readString();
  void readNumber();
  void literal(std::string_view word);
  void skipSpace();
  [[noreturn]] void fail(const char* what) const;

  std::string_view input_;
  std::size_t at_ = 0;
  Expect expect_ = Expect::value;
  std::vector<char> open_;  // '{' or '[' per open container
  std::string text_;
  std::string_view numberText_;
  double number_ = 0;
  bool numberIsWhole_ = false;
  bool boolean_ = false;
};

// The value whose first token was just read, as a tree (with the integer and floating kinds that
// json::parse gives). For the small parts of a streamed document that are decoded from a tree.
Json readValue(JsonReader& reader, JsonReader::Token first);

}  // namespace quillory::json
