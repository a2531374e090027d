/*
 * Folds the span's case and outer blanks, then looks it up whole in a fixed table: " Madame"
 * matches, "madame la" gives nothing.
 */
#include "textnorm/itn/fr/Whitelist.h"

#include "platform/text/Unicode.h"

#include <unordered_map>

namespace textnorm::itn::fr::whitelist {

std::optional<std::string> parse(std::string_view text) {
  // Keys must be lower case and trimmed to match the folded span; the views need text that
  // outlives the static table, as literals do.
  static const std::unordered_map<std::string_view, std::string_view> kWhitelist{
      {"docteur", "D\u02B3"},
      {"docteures", "D\u02B3\u1D49\u02E2"},
      {"monsieur", "M."},
      {"messieurs", "MM."},
      {"madame", "M\u1D50\u1D49"},
      {"mesdames", "M\u1D50\u1D49\u02E2"},
      {"mademoiselle", "M\u02E1\u02E1\u1D49"},
      {"mademoiselles", "M\u02E1\u02E1\u1D49\u02E2"},
  };
  const auto found = kWhitelist.find(quillory::text::trimmed(quillory::text::toLower(text)));
  if (found == kWhitelist.end()) return std::nullopt;
  return std::string(found->second);
}

}  // namespace textnorm::itn::fr::whitelist
