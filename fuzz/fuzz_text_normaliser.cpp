// The text normaliser's C entries on arbitrary bytes: the first byte picks the language code of
// the finite-state road and of the spoken-to-written sentences, the rest is the text (NUL bytes
// end it, as they do for a C caller). One custom rule stands in the table.
#include "textnorm/api/Nemo.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kCodes[] = {"en", "de", "es", "fr", "hi", "it", "ja", "zh", "EN", "", "\xFF"};
  static const bool ruled = (nemo_add_rule("dot com", ".com"), true);
  (void)ruled;
  if (size == 0) return 0;
  const char* code = kCodes[data[0] % (sizeof kCodes / sizeof kCodes[0])];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  nemo_free_string(nemo_tn_fst(text.c_str(), code));
  nemo_free_string(nemo_tn_normalize_sentence(text.c_str()));
  nemo_free_string(nemo_tn_normalize(text.c_str()));
  nemo_free_string(nemo_normalize(text.c_str()));
  nemo_free_string(nemo_normalize_sentence_lang_with_options(text.c_str(), code, data[0] & 1, data[0] % 5, data[0] & 2,
                                                             data[0] & 4));
  return 0;
}
