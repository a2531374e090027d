#pragma once
// Small grammars for the tests of the finite-state normaliser, made with the grammar builder.
#include "textnorm/grammars/builder/TokenSyntax.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace textnorm::fst::testing {

using grammars::Fst;

// Copies the text unchanged.
inline Fst identityGrammar() { return grammars::identity(); }

// Classifies runs of ASCII digits as `tokens { cardinal { integer: "<digits spelled>" } }`
// (each digit its word, for example "25" gives "two five"; the cardinal reading costs -1, so it
// beats the name reading) and every other piece as a name.
inline Fst digitTagger() {
  using namespace grammars;
  const Fst digit = string_map("0\tzero\n1\tone\n2\ttwo\n3\tthree\n4\tfour\n5\tfive\n6\tsix\n7\tseven\n8\teight\n9\tnine");
  const Fst spelled = sequence({digit, star(sequence({insert(" "), digit}))});
  const Fst cardinal = sequence({insert("tokens { cardinal { integer: \""), spelled, insert("\" } } ")});
  return classify_pieces(unite({weighted(cardinal, -1), name_token()}));
}

// Speaks `cardinal { integer: "..." }` as the value and a name as written.
inline Fst digitVerbalizer() {
  using namespace grammars;
  const Fst cardinal = sequence({read_syntax("tokens { cardinal { integer: \""), plus(byte_except("\"")),
                                 read_syntax("\" } }"), remove(star(white_space()))});
  return optimize(unite({name_verbalizer(), cardinal}));
}

inline void putInt32(std::string& out, int32_t value) {
  char bytes[4];
  std::memcpy(bytes, &value, 4);
  out.append(bytes, 4);
}

// The binary form of the grammar with its header patched: `type` in place of "vector", then the
// version and the flags.
inline std::string patchedBinary(const Fst& grammar, const std::string& type, int32_t version, int32_t flags) {
  const std::string binary = grammars::fst_binary(grammar);
  std::string out = binary.substr(0, 4);
  putInt32(out, static_cast<int32_t>(type.size()));
  out += type;
  out += binary.substr(14, 12);  // the arc type "standard" with its length
  putInt32(out, version);
  putInt32(out, flags);
  out += binary.substr(34);
  return out;
}

}  // namespace textnorm::fst::testing
