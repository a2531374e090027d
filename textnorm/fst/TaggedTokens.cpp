#include "textnorm/fst/TaggedTokens.h"

#include "platform/text/Unicode.h"

#include <algorithm>
#include <numeric>

namespace textnorm::fst::driver {
namespace {

bool isKeyCharacter(char32_t c) {
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'_';
}

bool isAsciiLetter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

bool atEnd(const ParserState& state) { return state.position >= state.text.size(); }
char32_t current(const ParserState& state) { return state.text[state.position]; }

void skipWhiteSpace(ParserState& state) {
  while (!atEnd(state) && quillory::text::isWhiteSpace(current(state))) ++state.position;
}

std::string utf8(std::u32string_view scalars) {
  std::string out;
  for (const char32_t c : scalars) quillory::text::appendUtf8(out, c);
  return out;
}

Val nestedFrom(ParserState& state) {
  Val value = Val::ofFields(parse_fields(state));
  skipWhiteSpace(state);
  if (!atEnd(state) && current(state) == U'}') ++state.position;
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

}  // namespace

FieldList parse_fields(ParserState& state) {
  FieldList fields;
  if (state.depth >= kDeepestNesting) {
    state.position = state.text.size();
    return fields;
  }
  ++state.depth;
  while (true) {
    skipWhiteSpace(state);
    if (atEnd(state) || current(state) == U'}') break;
    const std::size_t keyStart = state.position;
    while (!atEnd(state) && isKeyCharacter(current(state))) ++state.position;
    if (state.position == keyStart) break;
    std::string key = utf8(std::u32string_view(state.text).substr(keyStart, state.position - keyStart));
    skipWhiteSpace(state);
    if (key == "preserve_order") {
      if (!atEnd(state) && current(state) == U':') ++state.position;
      skipWhiteSpace(state);
      while (!atEnd(state) && isAsciiLetter(current(state))) ++state.position;
      fields.emplace_back(std::move(key), Val::flag());
      continue;
    }
    Val value = parse_value(state);
    fields.emplace_back(std::move(key), std::move(value));
  }
  --state.depth;
  return fields;
}

Val parse_value(ParserState& state) {
  skipWhiteSpace(state);
  if (atEnd(state)) return Val::ofFields({});
  if (current(state) == U':') {
    ++state.position;
    skipWhiteSpace(state);
    if (!atEnd(state) && current(state) == U'"') ++state.position;
    const std::size_t start = state.position;
    std::size_t end = state.text.size();
    for (std::size_t i = start; i < state.text.size(); ++i) {
      if (state.text[i] == U'"' && (i + 1 == state.text.size() || state.text[i + 1] == U' ')) {
        end = i;
        break;
      }
    }
    state.position = std::min(end + 1, state.text.size());
    return Val::ofText(utf8(std::u32string_view(state.text).substr(start, end - start)));
  }
  if (current(state) == U'{') ++state.position;
  return nestedFrom(state);
}

FieldList parse_tagged_tokens(std::string_view text) {
  ParserState state{quillory::text::scalars(text), 0, 0};
  return parse_fields(state);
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
