#include "textnorm/fst/TaggedTokens.h"

#include "platform/text/Unicode.h"

#include <algorithm>
#include <numeric>

namespace textnorm::fst::driver {
namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isKeyCharacter(char c) { return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

bool atEnd(const ParserState& state) { return state.position >= state.text.size(); }
char current(const ParserState& state) { return state.text[state.position]; }

// The scalar whose bytes start at `at` in well-formed UTF-8, and how many bytes it takes.
char32_t scalarAt(std::string_view text, std::size_t at, std::size_t& length) {
  const auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[at + k])); };
  const char32_t lead = byte(0);
  if (lead < 0x80) {
    length = 1;
    return lead;
  }
  if (lead < 0xE0) {
    length = 2;
    return (lead & 0x1F) << 6 | (byte(1) & 0x3F);
  }
  if (lead < 0xF0) {
    length = 3;
    return (lead & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
  }
  length = 4;
  return (lead & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
}

void skipWhiteSpace(ParserState& state) {
  for (std::size_t length = 0; !atEnd(state); state.position += length) {
    length = 1;
    if (current(state) == ' ') continue;  // the common case, without decoding
    if (!quillory::text::isWhiteSpace(scalarAt(state.text, state.position, length))) return;
  }
}

Val nestedFrom(ParserState& state) {
  Val value = Val::ofFields(parse_fields(state));
  skipWhiteSpace(state);
  if (!atEnd(state) && current(state) == '}') ++state.position;
  return value;
}

bool hasOrderFlag(const FieldList& fields) {
  return std::any_of(fields.begin(), fields.end(), [](const auto& field) { return field.first == "preserve_order"; });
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

// Reads the fields of a list one by one, handing each to `take` as soon as it is read.
template <class Take>
void readFields(ParserState& state, Take&& take) {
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
    std::string key(state.text.substr(keyStart, state.position - keyStart));
    skipWhiteSpace(state);
    if (key == "preserve_order") {
      if (!atEnd(state) && current(state) == ':') ++state.position;
      skipWhiteSpace(state);
      while (!atEnd(state) && isAsciiLetter(current(state))) ++state.position;
      take(std::move(key), Val::flag());
      continue;
    }
    take(std::move(key), parse_value(state));
  }
  --state.depth;
}

}  // namespace

FieldList parse_fields(ParserState& state) {
  FieldList fields;
  fields.reserve(4);  // room for a token's usual fields, so the list seldom moves as it grows
  readFields(state, [&](std::string&& key, Val&& value) { fields.emplace_back(std::move(key), std::move(value)); });
  return fields;
}

Val parse_value(ParserState& state) {
  skipWhiteSpace(state);
  if (atEnd(state)) return Val::ofFields({});
  if (current(state) == ':') {
    ++state.position;
    skipWhiteSpace(state);
    if (!atEnd(state) && current(state) == '"') ++state.position;
    const std::size_t start = state.position;
    std::size_t end = state.text.size();
    for (std::size_t i = start; i < state.text.size(); ++i) {
      if (state.text[i] == '"' && (i + 1 == state.text.size() || state.text[i + 1] == ' ')) {
        end = i;
        break;
      }
    }
    state.position = std::min(end + 1, state.text.size());
    return Val::ofText(std::string(state.text.substr(start, end - start)));
  }
  if (current(state) == '{') ++state.position;
  return nestedFrom(state);
}

void read_tagged_tokens(std::string_view text, const std::function<void(std::string&&, Val&&)>& take) {
  if (quillory::text::isValidUtf8(text)) {
    ParserState state{text, 0, 0};
    readFields(state, take);
    return;
  }
  std::string wellFormed;
  for (const char32_t c : quillory::text::scalars(text)) quillory::text::appendUtf8(wellFormed, c);
  ParserState state{wellFormed, 0, 0};
  readFields(state, take);
}

FieldList parse_tagged_tokens(std::string_view text) {
  FieldList fields;
  read_tagged_tokens(text, [&](std::string&& key, Val&& value) { fields.emplace_back(std::move(key), std::move(value)); });
  return fields;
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
