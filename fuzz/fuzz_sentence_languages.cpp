// Spoken-to-written sentences of English, Spanish, French, German and the whole-text languages on
// arbitrary bytes: the first byte picks the language ("en", "hi", "ja", "zh", "es", "fr", "de"), the span and the
// flags, the rest is the text (NUL bytes end it, as they do for a C caller). Valid UTF-8 always gives
// a string.
#include "platform/text/Unicode.h"
#include "textnorm/api/Nemo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kCodes[] = {"en", "hi", "ja", "zh", "es", "fr", "de"};
  if (size == 0) return 0;
  const uint8_t pick = data[0];
  const char* code = kCodes[pick % std::size(kCodes)];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  char* written = nemo_normalize_sentence_lang_with_options(text.c_str(), code, pick & 4, (pick >> 3) % 18, pick & 64,
                                                            pick & 128);
  if (!written && quillory::text::isValidUtf8(text.c_str())) std::abort();
  nemo_free_string(written);
  return 0;
}
