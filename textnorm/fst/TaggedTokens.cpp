#include "textnorm/fst/TaggedTokens.h"

#include "platform/text/Unicode.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace textnorm::fst::driver {
namespace {

// The text being read, well-formed UTF-8 (its syntax is ASCII, so it is read byte by byte).
struct ParserState {
  std::string_view text;
  std::size_t position = 0;
  std::size_t depth = 0;
};

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isKeyCharacter(char c) { return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

bool atEnd(const ParserState& state) { return state.position >= state.text.size(); }
char current(const ParserState& state) { return state.text[state.position]; }

void skipWhiteSpace(ParserState& state) {
  while (!atEnd(state)) {
    // The common cases, without decoding: a space, and printable ASCII, which is no white space.
    const auto byte = static_cast<unsigned char>(current(state));
    if (byte == ' ') {
      ++state.position;
      continue;
    }
    if (byte > ' ' && byte < 0x80) return;
    // A scalar takes four bytes at most.
    const auto* at = reinterpret_cast<const std::uint8_t*>(state.text.data()) + state.position;
    const auto left = static_cast<std::int32_t>(std::min<std::size_t>(4, state.text.size() - state.position));
    std::int32_t length = 0;
    UChar32 c = 0;
    U8_NEXT(at, length, left, c);
    if (c < 0 || !quillory::text::isWhiteSpace(static_cast<char32_t>(c))) return;
    state.position += static_cast<std::size_t>(length);
  }
}

constexpr std::string_view kOrderKey = "preserve_order";

bool hasOrderFlag(const FieldList& fields) {
  return std::any_of(fields.begin(), fields.end(), [](const auto& field) { return field.first == kOrderKey; });
}

// Extends `prefix` by the fields of `order` from `at` on and hands each finished text to visit.
bool extend(const FieldList& fields, const std::vector<std::size_t>& order, std::size_t at, const std::string& prefix,
            const std::function<bool(const std::string&)>& visit) {
  if (at == order.size()) return visit(prefix);
  const std::string& key = fields[order[at]].first;
  const Val& value = fields[order[at]].second;
  switch (value.kind) {
    case Val::Kind::text:
      return extend(fields, order, at + 1, prefix + key + ": \"" + value.text + "\" ", visit);
    case Val::Kind::flag:
      return extend(fields, order, at + 1, prefix + key + ": true ", visit);
    case Val::Kind::nested:
      return serialize_candidates(value.fields, [&](const std::string& inner) {
        return extend(fields, order, at + 1, prefix + " " + key + " { " + inner + " } ", visit);
      });
  }
  return false;
}

void collectValues(const FieldList& fields, std::vector<std::string>& out) {
  for (const auto& [key, value] : fields) {
    if (value.kind == Val::Kind::text) {
      if (!value.text.empty()) out.push_back(value.text);
    } else if (value.kind == Val::Kind::nested) {
      collectValues(value.fields, out);
    }
  }
}

template <class Sink>
void readFields(ParserState& state, Sink& sink);

// Reads the value after a key: a text after a colon, else a nested list (braces optional).
template <class Sink>
void readValue(ParserState& state, std::string_view key, Sink& sink) {
  skipWhiteSpace(state);
  if (atEnd(state)) {
    sink.open(key);
    sink.close();
    return;
  }
  if (current(state) == ':') {
    ++state.position;
    skipWhiteSpace(state);
    if (!atEnd(state) && current(state) == '"') ++state.position;
    const std::size_t start = state.position;
    std::size_t end = state.text.find('"', start);
    while (end != std::string_view::npos && end + 1 < state.text.size() && state.text[end + 1] != ' ') {
      end = state.text.find('"', end + 1);
    }
    if (end == std::string_view::npos) end = state.text.size();
    state.position = std::min(end + 1, state.text.size());
    sink.text(key, state.text.substr(start, end - start));
    return;
  }
  if (current(state) == '{') ++state.position;
  sink.open(key);
  readFields(state, sink);
  skipWhiteSpace(state);
  if (!atEnd(state) && current(state) == '}') ++state.position;
  sink.close();
}

// Reads the fields of a list one by one into `sink`: its text(key, value), flag(key), and
// open(key) ... close() around a nested list, each as soon as it is read.
template <class Sink>
void readFields(ParserState& state, Sink& sink) {
  if (state.depth >= kDeepestNesting) {
    state.position = state.text.size();
    return;
  }
  ++state.depth;
  while (true) {
    skipWhiteSpace(state);
    if (atEnd(state) || current(state) == '}') break;
    const std::size_t keyStart = state.position;
    while (!atEnd(state) && isKeyCharacter(current(state))) ++state.position;
    if (state.position == keyStart) break;
    const std::string_view key = state.text.substr(keyStart, state.position - keyStart);
    skipWhiteSpace(state);
    if (key == kOrderKey) {
      if (!atEnd(state) && current(state) == ':') ++state.position;
      skipWhiteSpace(state);
      while (!atEnd(state) && isAsciiLetter(current(state))) ++state.position;
      sink.flag(key);
      continue;
    }
    readValue(state, key, sink);
  }
  --state.depth;
}

// Builds the field lists of what is read.
class ListBuilder {
 public:
  explicit ListBuilder(FieldList& root) : lists_{&root} {}
  void text(std::string_view key, std::string_view value) {
    lists_.back()->emplace_back(std::string(key), Val::ofText(std::string(value)));
  }
  void flag(std::string_view key) { lists_.back()->emplace_back(std::string(key), Val::flag()); }
  void open(std::string_view key) {
    FieldList& list = *lists_.back();
    list.emplace_back(std::string(key), Val::ofFields({}));
    // A nested list stays where it is while it is read: its parent takes no field until it closes.
    FieldList& inner = list.back().second.fields;
    inner.reserve(4);  // room for a token's usual fields, so the list seldom moves as it grows
    lists_.push_back(&inner);
  }
  void close() { lists_.pop_back(); }

 private:
  std::vector<FieldList*> lists_;
};

// Writes what is read in the order it is read, as serialize_candidates writes its first
// candidate, and counts the fields.
class Emitter {
 public:
  Emitter() { emitted_.serialisation.reserve(128); }
  void text(std::string_view key, std::string_view value) {
    emitted_.serialisation.append(key).append(": \"").append(value).append("\" ");
    ++emitted_.fields;
  }
  void flag(std::string_view key) {
    emitted_.serialisation.append(key).append(": true ");
    ++emitted_.fields;
  }
  void open(std::string_view key) {
    emitted_.serialisation.append(" ").append(key).append(" { ");
    ++emitted_.fields;
  }
  void close() { emitted_.serialisation.append(" } "); }
  const Emitted& emitted() const { return emitted_; }
  Emitted taken() { return std::move(emitted_); }
  void restart() {
    emitted_.serialisation.clear();
    emitted_.fields = 0;
  }

 private:
  Emitted emitted_;
};

// Hands each top-level field to `take` as soon as it is read, as text and emitted order.
class TokenReader {
 public:
  TokenReader(const ParserState& state, const std::function<void(const ReadToken&)>& take)
      : state_(state), take_(take) {}
  TokenReader(const TokenReader&) = delete;
  TokenReader& operator=(const TokenReader&) = delete;
  void text(std::string_view key, std::string_view value) {
    begin(key);
    emitter_.text(key, value);
    endAtTop();
  }
  void flag(std::string_view key) {
    begin(key);
    emitter_.flag(key);
    endAtTop();
  }
  void open(std::string_view key) {
    begin(key);
    emitter_.open(key);
    ++depth_;
  }
  void close() {
    emitter_.close();
    --depth_;
    endAtTop();
  }

 private:
  void begin(std::string_view key) {
    if (depth_ > 0) return;
    start_ = static_cast<std::size_t>(key.data() - state_.text.data());
    emitter_.restart();
  }
  void endAtTop() {
    if (depth_ > 0) return;
    take_(ReadToken{state_.text.substr(start_, state_.position - start_), emitter_.emitted()});
  }

  const ParserState& state_;
  const std::function<void(const ReadToken&)>& take_;
  Emitter emitter_;
  std::size_t depth_ = 0;
  std::size_t start_ = 0;
};

template <class Sink>
void walk(const std::string& key, const Val& value, Sink& sink) {
  switch (value.kind) {
    case Val::Kind::text:
      sink.text(key, value.text);
      return;
    case Val::Kind::flag:
      sink.flag(key);
      return;
    case Val::Kind::nested:
      sink.open(key);
      for (const auto& [innerKey, innerValue] : value.fields) walk(innerKey, innerValue, sink);
      sink.close();
      return;
  }
}

// The text to read: `text` itself when it is UTF-8, else a copy in `storage` in which bytes that
// are no UTF-8 read as U+FFFD.
std::string_view wellFormed(std::string_view text, std::string& storage) {
  if (quillory::text::isValidUtf8(text)) return text;
  for (const char32_t c : quillory::text::scalars(text)) quillory::text::appendUtf8(storage, c);
  return storage;
}

}  // namespace

FieldList parse_tagged_tokens(std::string_view text) {
  std::string storage;
  ParserState state{wellFormed(text, storage)};
  FieldList fields;
  ListBuilder builder(fields);
  readFields(state, builder);
  return fields;
}

void read_tagged_tokens(std::string_view text, const std::function<void(const ReadToken&)>& take) {
  std::string storage;
  ParserState state{wellFormed(text, storage)};
  TokenReader reader(state, take);
  readFields(state, reader);
}

Emitted emitted_serialization(const std::string& key, const Val& value) {
  Emitter emitter;
  walk(key, value, emitter);
  return emitter.taken();
}

bool serialize_candidates(const FieldList& fields, const std::function<bool(const std::string&)>& visit) {
  std::vector<std::size_t> order(fields.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const bool fixed = hasOrderFlag(fields);
  do {
    if (extend(fields, order, 0, "", visit)) return true;
  } while (!fixed && std::next_permutation(order.begin(), order.end()));
  return false;
}

std::string spoken_values(const FieldList& fields) {
  std::vector<std::string> values;
  collectValues(fields, values);
  std::string out;
  for (const auto& value : values) {
    if (!out.empty()) out += ' ';
    out += value;
  }
  return out;
}

}  // namespace textnorm::fst::driver
