/*
 * Runs ICU regular expressions over UTF-8 text: each call converts its input to UTF-16 and makes a
 * fresh matcher, and the replacing calls convert the result back. Only a pattern that fails to
 * compile aborts; an ICU error while matching reads as no match, or leaves the text as it was.
 */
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

bool contains(const icu::RegexPattern& pattern, const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  // The matcher refers to this string instead of copying it, so it must be a named local that
  // outlives the matcher.
  const auto input = icu::UnicodeString::fromUTF8(text);
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(input, status));
  // The order matters: the matcher may be used only once its creation has succeeded, and find can
  // itself set an error.
  return U_SUCCESS(status) && matcher->find(status) && U_SUCCESS(status);
}

namespace {

std::string replaced(const icu::RegexPattern& pattern, const std::string& text, const char* replacement, bool all) {
  UErrorCode status = U_ZERO_ERROR;
  const auto input = icu::UnicodeString::fromUTF8(text);
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(input, status));
  if (U_FAILURE(status)) return text;
  const auto with = icu::UnicodeString::fromUTF8(replacement);
  const icu::UnicodeString out = all ? matcher->replaceAll(with, status) : matcher->replaceFirst(with, status);
  // A template ICU rejects, such as one naming a group the pattern lacks, ends here and returns
  // the input.
  return U_SUCCESS(status) ? utf8(out) : text;
}

}  // namespace

std::string replaceAll(const icu::RegexPattern& pattern, const std::string& text, const char* replacement) {
  return replaced(pattern, text, replacement, true);
}

std::string replaceFirst(const icu::RegexPattern& pattern, const std::string& text, const char* replacement) {
  return replaced(pattern, text, replacement, false);
}

}  // namespace sonwick::icuPattern
