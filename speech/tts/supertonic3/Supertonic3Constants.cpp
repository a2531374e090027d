/*
 * Looks up language codes by exact match in short fixed arrays and derives the chunk limit from
 * the result: "ja" gets 57, while "JA" matches nothing and gets 70.
 */
#include "speech/tts/supertonic3/Supertonic3Constants.h"

#include <algorithm>

namespace sonwick::Supertonic3Constants {

bool isAvailableLanguage(std::string_view code) {
  return std::find(availableLanguages.begin(), availableLanguages.end(), code) != availableLanguages.end();
}

bool isCjkLanguage(std::string_view code) {
  return std::find(cjkLanguages.begin(), cjkLanguages.end(), code) != cjkLanguages.end();
}

int maxChunkLength(std::string_view code) { return isCjkLanguage(code) ? maxChunkLengthCJK : maxChunkLengthLatin; }

}  // namespace sonwick::Supertonic3Constants
