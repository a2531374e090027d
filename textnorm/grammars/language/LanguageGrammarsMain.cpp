// Writes the classify and verbalize members (and, for "hi", the post-process member) of one
// language described by a Language value: `textnorm_grammars_language <code> <folder>`.
#include "textnorm/grammars/language/Languages.h"

#include <iostream>
#include <map>

int main(int argc, char** argv) {
  using namespace textnorm::grammars;
  if (argc != 3) {
    std::cerr << "usage: textnorm_grammars_language <language code> <output folder>\n";
    return 2;
  }
  const std::map<std::string, lang::Language (*)()> languages{
      {"de", lang::german}, {"es", lang::spanish},  {"fr", lang::french}, {"hi", lang::hindi},
      {"it", lang::italian}, {"ja", lang::japanese}, {"zh", lang::chinese}};
  const std::string code = argv[1];
  const std::string folder = argv[2];
  const auto found = languages.find(code);
  if (found == languages.end()) {
    std::cerr << "textnorm_grammars_language: no grammars for \"" << code << "\"\n";
    return 2;
  }
  try {
    const lang::Language language = found->second();
    write_member(folder, code + "_classify.fst", lang::classify(language));
    write_member(folder, code + "_verbalize.fst", lang::verbalize(language));
    if (code == "hi") write_member(folder, code + "_postprocess.fst", lang::postprocess(language));
  } catch (const std::exception& error) {
    std::cerr << "textnorm_grammars_language: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
