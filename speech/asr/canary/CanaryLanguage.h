#pragma once
// The 25 languages of the Canary model and the ids of their language tokens in its vocabulary.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sonwick {

enum class CanaryLanguage {
  bulgarian, croatian, czech, danish, dutch, english, estonian, finnish, french, german, greek, hungarian, italian,
  latvian, lithuanian, maltese, polish, portuguese, romanian, russian, slovak, slovenian, spanish, swedish, ukrainian
};

namespace canaryLanguage {
inline constexpr std::size_t count = 25;
// Every language, in declaration order.
const std::array<CanaryLanguage, count>& allCases();
// The two-letter code, e.g. "de".
std::string rawValue(CanaryLanguage language);
// The language of a code, matched exactly and case-sensitively.
std::optional<CanaryLanguage> fromRawValue(std::string_view code);
std::int32_t tokenId(CanaryLanguage language);
}  // namespace canaryLanguage

}  // namespace sonwick
