// The text normaliser's C entries on arbitrary bytes: the first byte picks the language code of
// the finite-state road and of the spoken-to-written sentences, the rest is the text (NUL bytes
// end it, as they do for a C caller). One custom rule stands in the table.
#include "textnorm/api/Nemo.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const char* const kCodes[] = {"en", "de", "es", "fr", "hi", "it", "ja", "zh", "EN", "", "\xFF"};

void normaliseEverywhere(const std::string& text, uint8_t flags) {
  const char* code = kCodes[flags % (sizeof kCodes / sizeof kCodes[0])];
  nemo_free_string(nemo_tn_fst(text.c_str(), code));
  nemo_free_string(nemo_tn_normalize_sentence(text.c_str()));
  nemo_free_string(nemo_tn_normalize(text.c_str()));
  nemo_free_string(nemo_normalize(text.c_str()));
  nemo_free_string(nemo_normalize_sentence_lang_with_options(text.c_str(), code, flags & 1, flags % 5, flags & 2,
                                                             flags & 4));
}

}  // namespace

// Each language's grammars are read and checked on their first call, which takes seconds in an
// instrumented build; doing that once here keeps the per-input time limit for the inputs themselves.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nemo_add_rule("dot com", ".com");
  for (int flags = 0; flags < 256; ++flags) normaliseEverywhere("1", static_cast<uint8_t>(flags));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  normaliseEverywhere(std::string(reinterpret_cast<const char*>(data + 1), size - 1), data[0]);
  return 0;
}
