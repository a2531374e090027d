// Writes the English classify, verbalize and post-process members: `textnorm_grammars_en <folder>`.
#include "textnorm/grammars/en/EnglishTokens.h"

#include <iostream>

// Builds and writes the three grammars one after another, exiting with 0 on success, 1 on a caught
// exception and 2 on a wrong argument count.
int main(int argc, char** argv) {
  using namespace textnorm::grammars;
  if (argc != 2) {
    std::cerr << "usage: textnorm_grammars_en <output folder>\n";
    return 2;
  }
  const std::string folder = argv[1];
  try {
    write_member(folder, "en_classify.fst", en::classify());
    write_member(folder, "en_verbalize.fst", en::verbalize());
    write_member(folder, "en_postprocess.fst", en::postprocess());
  } catch (const std::exception& error) {
    // Members written before the failure are not removed here, so the folder may hold a partial
    // set.
    std::cerr << "textnorm_grammars_en: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
