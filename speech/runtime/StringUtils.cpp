/*
 * Splits UTF-8 text into user-perceived characters for the edit distance and prints floating-point
 * numbers in their shortest exact form. The string distance turns both texts into cluster lists,
 * then hands them to the list overload.
 */
#include "speech/runtime/StringUtils.h"

#include <charconv>
#include <cmath>

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <memory>

#include "platform/text/Unicode.h"

namespace sonwick::StringUtils {

std::vector<std::string> graphemeClusters(std::string_view text) {
  std::vector<std::string> clusters;
  const icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status)) return clusters;
  it->setText(u);
  int32_t start = it->first();
  for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next()) {
    std::string cluster;
    u.tempSubStringBetween(start, end).toUTF8String(cluster);
    // Normalising makes a precomposed letter and its base-plus-accent form compare equal as
    // strings.
    clusters.push_back(quillory::text::nfc(cluster));
  }
  return clusters;
}

std::size_t levenshteinDistance(std::string_view a, std::string_view b) {
  return levenshteinDistance(graphemeClusters(a), graphemeClusters(b));
}

namespace {
// Instantiated per type, since widening first would print 0.85f as 0.8500000238418579.
template <class T>
std::string shortest(T value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  std::string out(text, result.ptr);
  // 16 becomes "16.0", while "1e+20" already reads as floating point and infinities and NaN stay
  // bare.
  if (std::isfinite(value) && out.find_first_of(".e") == std::string::npos) out += ".0";
  return out;
}
}  // namespace

std::string shortestDecimal(double value) { return shortest(value); }
std::string shortestDecimal(float value) { return shortest(value); }

}  // namespace sonwick::StringUtils
