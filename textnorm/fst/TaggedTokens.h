#pragma once
// The tagged-token text between a classify grammar and a verbalize grammar, for example
//   tokens { cardinal { integer: "twelve" } } tokens { name: "apples." }
// A field is a key (A-Z, a-z, 0-9, underscore) and a value: a text after a colon (optionally
// quoted; a quote closes it only when a space or the end follows), a nested field list in
// braces, or, for the key `preserve_order`, a flag. Reading never fails: it stops at the first
// character that cannot start a key and keeps what it read.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace textnorm::fst::driver {

struct Val;
using FieldList = std::vector<std::pair<std::string, Val>>;

struct Val {
  enum class Kind { text, nested, flag };
  Kind kind = Kind::nested;
  std::string text;
  FieldList fields;

  static Val ofText(std::string value) { return {Kind::text, std::move(value), {}}; }
  static Val ofFields(FieldList value) { return {Kind::nested, {}, std::move(value)}; }
  static Val flag() { return {Kind::flag, {}, {}}; }
  bool operator==(const Val& other) const {
    return kind == other.kind && text == other.text && fields == other.fields;
  }
};

// Nested lists deeper than this are not read (their text is ignored), which keeps a hostile
// grammar output from exhausting the stack.
inline constexpr std::size_t kDeepestNesting = 64;

FieldList parse_tagged_tokens(std::string_view text);

// A field's serialisation in the order it was written (the candidate serialize_candidates offers
// first), and how many fields it holds, itself and every nested one.
struct Emitted {
  std::string serialisation;
  std::size_t fields = 0;
};
Emitted emitted_serialization(const std::string& key, const Val& value);

// A top-level field as it was read: its text and its emitted serialisation.
struct ReadToken {
  std::string_view text;
  const Emitted& emitted;
};
// Reads the top-level fields one by one, handing each to `take` as soon as it is read, without
// building its lists. Reading `text` again with parse_tagged_tokens gives the field itself.
void read_tagged_tokens(std::string_view text, const std::function<void(const ReadToken&)>& take);

// Offers the candidate texts of a field list to `visit`, one at a time, in the order of every
// admissible field order (all permutations, the given order first, unless the list carries
// `preserve_order`), nested lists multiplying the candidates. Stops as soon as `visit` returns
// true; returns whether it did. Candidates are made one by one, never all at once.
bool serialize_candidates(const FieldList& fields, const std::function<bool(const std::string&)>& visit);

// The text values of a field list, depth first in emitted order, joined by single spaces.
std::string spoken_values(const FieldList& fields);

}  // namespace textnorm::fst::driver
