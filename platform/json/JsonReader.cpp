/*
 * Splits JSON text into tokens with a small state machine and can build a tree from part of the
 * stream. `next` uses `expect_` to decide what may come, and `open_` holds the containers not yet
 * closed; together they stand in for a recursive parser. `value` picks a scanner by the first
 * character, and `afterValue` sets the state that follows. The scanners move `at_` forward and
 * leave the decoded result in members that a later token may overwrite, so callers take a result
 * before asking for the next token.
 */
#include "platform/json/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace quillory::json {
namespace {

using Token = JsonReader::Token;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Expects a code point up to U+10FFFF that is no surrogate, which readString has checked. U+20AC
// takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// The length of the well-formed UTF-8 sequence at `at` whose lead byte is not ASCII; 0 when it is
// not well formed (overlong forms, surrogates and points beyond U+10FFFF included).
std::size_t utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) -> unsigned {
    // Bytes past the end read as 0, which is no continuation byte, so a sequence cut off by the
    // end of the text fails without a separate check.
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
  };
  const auto continuation = [](unsigned b) { return b >= 0x80 && b <= 0xBF; };
  const unsigned lead = byte(0);
  const unsigned second = byte(1);
  // C0 and C1 are left out because they could only encode ASCII in two bytes.
  if (lead >= 0xC2 && lead <= 0xDF) return continuation(second) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    // After E0 a second byte below A0 would be an overlong form of a point under U+0800; after ED
    // one above 9F would be a surrogate.
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : 0xBF;
    return second >= low && second <= high && continuation(byte(2)) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    // After F0 a second byte below 90 would be overlong, and after F4 one above 8F would pass
    // U+10FFFF.
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
    return second >= low && second <= high && continuation(byte(2)) && continuation(byte(3)) ? 4 : 0;
  }
  return 0;
}

}  // namespace

JsonReader::JsonReader(std::string_view text) : input_(text) {
  // Error positions still count these three bytes, as they are offsets into the whole input.
  if (input_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
}

void JsonReader::fail(const char* what) const {
  throw SyntaxError(std::string(what) + " at byte " + std::to_string(at_));
}

void JsonReader::skipSpace() {
  while (at_ < input_.size()) {
    const char c = input_[at_];
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
    ++at_;
  }
}

// For {"a":[1]} the states run value, keyOrEnd, value, valueOrEnd, commaOrEnd, commaOrEnd, done,
// giving beginObject, key, beginArray, number, endArray, endObject and end. After that, further
// calls keep answering `end`.
Token JsonReader::next() {
  skipSpace();
  switch (expect_) {
    case Expect::done:
      if (at_ != input_.size()) fail("text after the value");
      return Token::end;
    case Expect::commaOrEnd: {
      if (at_ == input_.size()) fail("unexpected end");
      const char c = input_[at_];
      // `open_` cannot be empty here, because afterValue chooses commaOrEnd only while a container
      // is open.
      if (c == (open_.back() == '{' ? '}' : ']')) return close();
      if (c != ',') fail("expected a comma");
      ++at_;
      skipSpace();
      // After a comma a closing bracket is no longer accepted, which is how trailing commas are
      // refused in arrays; the `key` state does the same for objects.
      if (open_.back() == '[') return value();
      expect_ = Expect::key;
      break;
    }
    case Expect::valueOrEnd:
      if (at_ < input_.size() && input_[at_] == ']') return close();
      return value();
    case Expect::value:
      return value();
    case Expect::keyOrEnd:
      if (at_ < input_.size() && input_[at_] == '}') return close();
      break;
    case Expect::key:
      break;
  }
  // A key and its colon.
  if (at_ == input_.size() || input_[at_] != '"') fail("expected a key");
  // The key stays in `text_` while the colon is consumed as well, so the next call starts at the
  // member's value.
  readString();
  skipSpace();
  if (at_ == input_.size() || input_[at_] != ':') fail("expected a colon");
  ++at_;
  expect_ = Expect::value;
  return Token::key;
}

Token JsonReader::value() {
  if (at_ == input_.size()) fail("unexpected end");
  switch (input_[at_]) {
    case '{':
      return open('{', Token::beginObject, Expect::keyOrEnd);
    case '[':
      return open('[', Token::beginArray, Expect::valueOrEnd);
    case '"':
      readString();
      return afterValue(Token::string);
    case 't':
      literal("true");
      boolean_ = true;
      return afterValue(Token::boolean);
    case 'f':
      literal("false");
      boolean_ = false;
      return afterValue(Token::boolean);
    case 'n':
      literal("null");
      return afterValue(Token::null);
    default:
      // Whatever starts no other value ends up here, and readNumber refuses it unless it is a
      // number.
      readNumber();
      return afterValue(Token::number);
  }
}

Token JsonReader::open(char kind, Token token, Expect then) {
  // Tested before the push, so `open_` never grows beyond kDepthLimit.
  if (static_cast<int>(open_.size()) >= kDepthLimit) fail("nesting too deep");
  open_.push_back(kind);
  ++at_;
  expect_ = then;
  return token;
}

// The caller has already matched the bracket against the innermost container. A closed container
// is itself a finished value of its parent, hence afterValue once it has been popped.
Token JsonReader::close() {
  const Token token = open_.back() == '{' ? Token::endObject : Token::endArray;
  open_.pop_back();
  ++at_;
  return afterValue(token);
}

Token JsonReader::afterValue(Token token) {
  expect_ = open_.empty() ? Expect::done : Expect::commaOrEnd;
  return token;
}

void JsonReader::literal(std::string_view word) {
  // Near the end of the input substr gives a shorter piece, which does not match. Letters straight
  // after the word, as in "truex", are caught by the following call to next().
  if (input_.substr(at_, word.size()) != word) fail("unknown word");
  at_ += word.size();
}

void JsonReader::readString() {
  ++at_;  // the opening quote
  // takeText may have moved the string out, which leaves its content unspecified, so it is cleared
  // before use.
  text_.clear();
  for (;;) {
    // Plain ASCII is copied in whole runs; the loop stops at a quote, a backslash, a control
    // character or a non-ASCII byte, which are handled one at a time below.
    const std::size_t start = at_;
    while (at_ < input_.size()) {
      const auto c = static_cast<unsigned char>(input_[at_]);
      if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
      ++at_;
    }
    text_.append(input_.data() + start, at_ - start);
    if (at_ == input_.size()) fail("unterminated text");
    const auto c = static_cast<unsigned char>(input_[at_]);
    if (c == '"') {
      ++at_;
      return;
    }
    if (c < 0x20) fail("control character in a text");
    if (c >= 0x80) {
      const std::size_t length = utf8Length(input_, at_);
      if (length == 0) fail("invalid UTF-8");
      text_.append(input_.data() + at_, length);
      at_ += length;
      continue;
    }
    // An escape.
    if (at_ + 1 >= input_.size()) fail("unterminated text");
    const char kind = input_[at_ + 1];
    // Moves past the backslash and the letter together, so that `unit` below starts at the first
    // hex digit.
    at_ += 2;
    switch (kind) {
      case '"': text_.push_back('"'); break;
      case '\\': text_.push_back('\\'); break;
      case '/': text_.push_back('/'); break;
      case 'b': text_.push_back('\b'); break;
      case 'f': text_.push_back('\f'); break;
      case 'n': text_.push_back('\n'); break;
      case 'r': text_.push_back('\r'); break;
      case 't': text_.push_back('\t'); break;
      case 'u': {
        const auto unit = [&]() -> std::uint32_t {
          if (at_ + 4 > input_.size()) fail("short \\u escape");
          std::uint32_t value = 0;
          for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(input_[at_ + static_cast<std::size_t>(i)]);
            if (digit < 0) fail("bad \\u escape");
            value = value * 16 + static_cast<std::uint32_t>(digit);
          }
          at_ += 4;
          return value;
        };
        std::uint32_t code = unit();
        if (code >= 0xDC00 && code <= 0xDFFF) fail("lone low surrogate");
        if (code >= 0xD800 && code <= 0xDBFF) {
          if (input_.substr(at_, 2) != "\\u") fail("lone high surrogate");
          at_ += 2;
          const std::uint32_t low = unit();
          if (low < 0xDC00 || low > 0xDFFF) fail("lone high surrogate");
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(text_, code);
        break;
      }
      default:
        fail("bad escape");
    }
  }
}

void JsonReader::readNumber() {
  const std::size_t start = at_;
  const auto digits = [&] {
    const std::size_t first = at_;
    while (at_ < input_.size() && isDigit(input_[at_])) ++at_;
    return at_ - first;
  };
  if (at_ < input_.size() && input_[at_] == '-') ++at_;
  // A leading zero stands alone. In "01" the number ends after the 0, and the next call to next()
  // fails at the 1.
  if (at_ < input_.size() && input_[at_] == '0') {
    ++at_;
  } else if (digits() == 0) {
    fail("expected a value");
  }
  numberIsWhole_ = true;
  if (at_ < input_.size() && input_[at_] == '.') {
    ++at_;
    numberIsWhole_ = false;
    if (digits() == 0) fail("expected digits after the point");
  }
  if (at_ < input_.size() && (input_[at_] == 'e' || input_[at_] == 'E')) {
    ++at_;
    numberIsWhole_ = false;
    if (at_ < input_.size() && (input_[at_] == '+' || input_[at_] == '-')) ++at_;
    if (digits() == 0) fail("expected digits in the exponent");
  }
  // A view into the input, so unlike `text_` it is not overwritten by later tokens.
  numberText_ = input_.substr(start, at_ - start);
  const auto [end, error] = std::from_chars(numberText_.data(), numberText_.data() + numberText_.size(), number_);
  // from_chars leaves `number_` unchanged on a range error, so strtod supplies zero, a subnormal
  // or infinity, and the check at the end refuses the infinity.
  if (error == std::errc::result_out_of_range) {
    // Too small becomes zero (or the nearest subnormal); too large is refused, as json::parse does.
    number_ = std::strtod(std::string(numberText_).c_str(), nullptr);
  } else if (error != std::errc() || end != numberText_.data() + numberText_.size()) {
    fail("bad number");
  }
  if (!std::isfinite(number_)) fail("number out of range");
}

// Call this right after `first` was read: its container is then already counted in depth(), so
// going one level lower ends just behind its closing bracket.
void JsonReader::skipValue(Token first) {
  if (first == Token::beginObject || first == Token::beginArray) skipTo(depth() - 1);
}

// The skipped tokens are still checked, so malformed text throws from here too. Nothing is read
// when the depth is already low enough.
void JsonReader::skipTo(int depth) {
  while (this->depth() > depth) next();
}

// Must run before another token is read, since it takes the scalar from the reader's current
// state. It recurses once per nested container, and the reader's depth limit bounds that.
Json readValue(JsonReader& reader, JsonReader::Token first) {
  switch (first) {
    case Token::string:
      return reader.takeText();
    case Token::number: {
      if (reader.numberIsWhole()) {
        const auto text = reader.numberText();
        // Negative whole numbers become signed and the others unsigned 64-bit integers. One that
        // fits neither, such as -9223372036854775809, falls through to the double below.
        if (text.front() == '-') {
          std::int64_t whole = 0;
          const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
          if (error == std::errc() && end == text.data() + text.size()) return whole;
        } else {
          std::uint64_t whole = 0;
          const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
          if (error == std::errc() && end == text.data() + text.size()) return whole;
        }
      }
      return reader.number();
    }
    case Token::boolean:
      return reader.boolean();
    case Token::null:
      return nullptr;
    case Token::beginArray: {
      Json array = Json::array();
      for (Token token = reader.next(); token != Token::endArray; token = reader.next()) {
        array.push_back(readValue(reader, token));
      }
      return array;
    }
    case Token::beginObject: {
      Json object = Json::object();
      for (Token token = reader.next(); token != Token::endObject; token = reader.next()) {
        // The key is taken out before the value is read, because a string value would overwrite
        // it.
        std::string key = reader.takeText();
        // When a key is repeated, the last value replaces the earlier one.
        object[key] = readValue(reader, reader.next());
      }
      return object;
    }
    default:
      // Reached when `first` starts no value: a key, a closing token or the end.
      throw SyntaxError("expected a value");
  }
}

}  // namespace quillory::json
