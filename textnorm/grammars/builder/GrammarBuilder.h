#pragma once
// Building blocks for the normaliser's grammars: transducers over the bytes of UTF-8 text with
// tropical weights. Every function returns a new transducer and leaves its arguments alone.
//   bytes("ab")            accepts exactly "ab"
//   cross(a, b)            reads what a accepts and writes what b accepts
//   insert("x"), remove("x")
//   unite({...}), sequence({...}), star, plus, optional, weighted
//   compose, project_input, project_output, invert
//   string_map(tsv)        one "written<TAB>spoken" pair per line (one column: the same both ways)
//   optimize               epsilons removed, determinized and minimized as an encoded acceptor
//                          (labels and weights together), arcs sorted by input label
#include "textnorm/fst/Grammar.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace textnorm::grammars {

using Fst = fst::Grammar;

Fst bytes(std::string_view text);
// Any one byte of the set (bytes given as the characters of the text).
Fst byte_of(std::string_view set);
// Any one byte from 1 to 255 except those of `excluded`.
Fst byte_except(std::string_view excluded);
Fst cross(const Fst& input, const Fst& output);
Fst cross(std::string_view input, std::string_view output);
Fst insert(std::string_view text);
Fst remove(std::string_view text);
Fst remove(const Fst& accepted);
Fst unite(std::initializer_list<Fst> choices);
Fst unite(const std::vector<Fst>& choices);
Fst sequence(std::initializer_list<Fst> parts);
Fst star(const Fst& fst);
Fst plus(const Fst& fst);
Fst optional(const Fst& fst);
// Adds the weight to every path (once per path).
Fst weighted(const Fst& fst, float weight);
// Adds the weight to every arc that reads a byte, so that a path weighs it once per byte read.
Fst weighted_per_byte(const Fst& fst, float weight);
Fst compose(const Fst& first, const Fst& second);
Fst project_input(const Fst& fst);
Fst project_output(const Fst& fst);
Fst invert(const Fst& fst);
// Throws std::invalid_argument for a line with more than two columns.
Fst string_map(std::string_view tsv);
Fst optimize(const Fst& fst);

// A member as the normaliser embeds it: the OpenFst binary transducer in one gzip member that
// carries `name`. Throws std::invalid_argument for a grammar the engine cannot run: one with a
// cycle of input-epsilon arcs that may weigh less than nothing (its best path never ends).
std::string gzip_member(const Fst& grammar, const std::string& name);
// Writes gzip_member(grammar, name) to the file `folder`/`name`.gz.
void write_member(const std::string& folder, const std::string& name, const Fst& grammar);
// The OpenFst binary form alone.
std::string fst_binary(const Fst& grammar);
// gzip (RFC 1952) of any bytes, with the file name `name` in the header.
std::string gzip(std::string_view data, const std::string& name);

}  // namespace textnorm::grammars
