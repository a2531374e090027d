// Writes the classify and verbalize members (and, for "hi", the post-process member) of the one
// language its program is built for (QUILLORY_LANGUAGE_CODE, described by QUILLORY_LANGUAGE):
// `textnorm_grammars_<code> <folder>`.
#include "textnorm/grammars/language/Languages.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
  using namespace textnorm::grammars;
  const std::string code = QUILLORY_LANGUAGE_CODE;
  if (argc != 2) {
    std::cerr << "usage: textnorm_grammars_" << code << " <output folder>\n";
    return 2;
  }
  const std::string folder = argv[1];
  try {
    const lang::Language language = lang::QUILLORY_LANGUAGE();
    write_member(folder, code + "_classify.fst", lang::classify(language));
    write_member(folder, code + "_verbalize.fst", lang::verbalize(language));
    if (code == "hi") write_member(folder, code + "_postprocess.fst", lang::postprocess(language));
  } catch (const std::exception& error) {
    std::cerr << "textnorm_grammars_" << code << ": " << error.what() << "\n";
    return 1;
  }
  return 0;
}
