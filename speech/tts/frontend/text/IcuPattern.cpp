#include "speech/tts/frontend/text/IcuPattern.h"

#include <cstdlib>

namespace sonwick::icuPattern {

std::unique_ptr<icu::RegexPattern> compile(const char* pattern, std::uint32_t flags) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError;
  std::unique_ptr<icu::RegexPattern> compiled(
      icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), flags, parseError, status));
  if (U_FAILURE(status)) std::abort();
  return compiled;
}

std::string utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace sonwick::icuPattern
