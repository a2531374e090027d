/*
 * Rewrites a share of a scale as decimal words by matching the caller's word lists against the
 * text, so the language lies wholly in the arguments. Scales are tried in list order, and for each
 * one the shares said before it come ahead of those said after it; the first fit is returned.
 */
#include "textnorm/itn/en/ShareOfScale.h"

namespace textnorm::itn::en {
namespace {

// Whether `text` at `at` holds `word` ending there or before a blank.
bool wordAt(std::string_view text, std::size_t at, std::string_view word) {
  return text.compare(at, word.size(), word) == 0 && (at + word.size() == text.size() || text[at + word.size()] == ' ');
}

}  // namespace

std::optional<std::string> share_said_as_decimal(std::string_view text, std::initializer_list<ShareWords> before,
                                                 std::initializer_list<ShareWords> after,
                                                 std::initializer_list<ScaleWord> scales, std::string_view point,
                                                 std::string_view one) {
  for (const auto& scale : scales) {
    for (const auto& share : before) {
      if (text.compare(0, share.said.size(), share.said) != 0) continue;
      std::size_t at = share.said.size();
      // The blank is optional, so that "viertelmillion" matches as well as "medio millón".
      if (at < text.size() && text[at] == ' ') ++at;
      if (wordAt(text, at, scale.said)) {
        return std::string(share.decimal) + " " + std::string(scale.decimal) + std::string(text.substr(at + scale.said.size()));
      }
    }
    for (const auto& share : after) {
      const std::string said = std::string(scale.said) + " " + std::string(share.said);
      if (wordAt(text, 0, said)) {
        return std::string(one) + " " + std::string(point) + " " + std::string(share.decimal) + " " +
               std::string(scale.decimal) + std::string(text.substr(said.size()));
      }
      // With "coma" as `point`, "dos millones y medio" is cut at 3: "dos" stays, then come "coma",
      // "cinco" and "millones". The blank searched for in front makes the scale start a word.
      const std::size_t at = text.find(" " + said);
      if (at == std::string_view::npos || !wordAt(text, at + 1, said)) continue;
      return std::string(text.substr(0, at)) + " " + std::string(point) + " " + std::string(share.decimal) + " " +
             std::string(scale.decimal) + std::string(text.substr(at + 1 + said.size()));
    }
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::en
