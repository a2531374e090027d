// Writes the classify and verbalize members (and, for "hi", the post-process member) of one
// language whose every piece of text is a plain word: `textnorm_grammars_passthrough <code> <folder>`.
#include "textnorm/grammars/builder/TokenSyntax.h"

#include <iostream>

int main(int argc, char** argv) {
  using namespace textnorm::grammars;
  if (argc != 3) {
    std::cerr << "usage: textnorm_grammars_passthrough <language code> <output folder>\n";
    return 2;
  }
  const std::string code = argv[1];
  const std::string folder = argv[2];
  try {
    write_member(folder, code + "_classify.fst", classify_pieces(name_token()));
    write_member(folder, code + "_verbalize.fst", name_verbalizer());
    if (code == "hi") write_member(folder, code + "_postprocess.fst", identity());
  } catch (const std::exception& error) {
    std::cerr << "textnorm_grammars_passthrough: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
