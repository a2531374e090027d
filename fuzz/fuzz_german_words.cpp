// German inverse normalisation on texts made of its own vocabulary, so that the number reader's
// accumulators, the compounds and every class grammar are reached (arbitrary bytes seldom spell
// "hundert"): each byte picks a word, its high bit glues the word to the one before. A value
// read is never 0 or negative (nothing wraps), and every result is valid UTF-8.
#include "platform/text/Unicode.h"
#include "textnorm/core/SpokenToWritten.h"
#include "textnorm/itn/de/Cardinal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kWords[] = {
      "null",      "eins",      "ein",       "eine",      "zwei",      "drei",     "sechs",     "sieben",
      "acht",      "neun",      "zehn",      "elf",       "zwölf",     "siebzehn", "zwanzig",   "dreißig",
      "neunzig",   "hundert",   "tausend",   "million",   "millionen", "milliarde", "billion",  "billiarden",
      "trillion",  "trillionen", "und",      "minus",     "komma",     "uhr",      "halb",      "viertel",
      "vor",       "nach",      "punkt",     "at",        "euro",      "cent",     "pfund",     "pence",
      "dollar",    "kilometer", "pro",       "stunde",    "quadrat",   "meter",    "prozent",   "mai",
      "dezember",  "ste",       "ter",       "sten",      "er",        "achtziger", "hundertstel", "drittel",
      "abends",    "c",         "e",         "t",         "minuten",   "sekunden", "zum",       "beispiel",
      "der",       "!",         ".",         "Ä",
  };
  constexpr std::size_t kCount = sizeof kWords / sizeof kWords[0];
  std::string text;
  for (std::size_t k = 0; k < size && k < 64; ++k) {
    if (k > 0 && !(data[k] & 0x80)) text += ' ';
    text += kWords[(data[k] & 0x7F) % kCount];
  }
  if (const auto value = textnorm::itn::de::cardinal::words_to_number(text); value && *value <= 0) std::abort();
  const std::string one = textnorm::normalize_with_lang(text, "de");
  const std::string sentence = textnorm::normalize_sentence_with_max_span_lang(text, "de", size % 18);
  if (!quillory::text::isValidUtf8(one) || !quillory::text::isValidUtf8(sentence)) std::abort();
  return 0;
}
