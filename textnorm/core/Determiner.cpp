#include "textnorm/core/Determiner.h"

#include "platform/text/Unicode.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace textnorm {
namespace {

// Words that are also object pronouns or answers ("her", "that", "no") are left out: before a
// spoken mark they end a clause ("I told her period").
constexpr std::string_view kEnglish[] = {
    "the", "a", "an", "this", "these", "those", "my", "your", "his", "its", "our", "their",
    "each", "every", "another", "whose", "which"};
constexpr std::string_view kSpanish[] = {
    "el",   "la",   "los",    "las",     "un",   "una",   "unos",  "unas",     "este",     "esta",    "estos",
    "estas", "ese", "esa",    "esos",    "esas", "aquel", "aquella", "mi",     "mis",      "tu",      "tus",
    "su",   "sus",  "nuestro", "nuestra", "vuestro", "vuestra", "cada", "otro",  "otra",     "ningún",  "ninguna",
    "algún", "alguna", "del", "al",      "cuyo", "cuya"};
constexpr std::string_view kFrench[] = {
    "le",  "la",  "les", "un",  "une",  "des",   "du",    "au",     "aux",   "ce",    "cet",   "cette",
    "ces", "mon", "ton", "son", "ma",   "ta",    "sa",    "mes",    "tes",   "ses",   "notre", "votre",
    "nos", "vos", "leur", "leurs", "chaque", "quel", "quelle", "aucun", "aucune"};
constexpr std::string_view kGerman[] = {
    "der",    "die",    "das",    "den",    "dem",   "des",   "ein",   "eine",   "einen",  "einem",  "einer",
    "eines",  "dieser", "diese",  "dieses", "diesem", "diesen", "jeder", "jede",  "jedes",  "jedem",  "jeden",
    "mein",   "meine",  "meinen", "meinem", "dein",  "deine", "sein",  "seine",  "seinen", "ihr",    "ihre",
    "ihren",  "unser",  "unsere", "kein",   "keine", "keinen", "welcher", "welche", "zum",  "zur",    "am",
    "im",     "beim",   "vom",    "ins",    "ans"};

template <std::size_t N>
bool listed(const std::string_view (&words)[N], std::string_view word) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

}  // namespace

bool is_determiner(std::string_view language, std::string_view word) {
  const std::string lower = quillory::text::toLower(word);
  if (language == "en") return listed(kEnglish, lower);
  if (language == "es") return listed(kSpanish, lower);
  if (language == "fr") return listed(kFrench, lower);
  if (language == "de") return listed(kGerman, lower);
  return false;
}

}  // namespace textnorm
