#pragma once
// German nouns made of an adjective or a participle ("der Deutsche", "jeder Angestellte", "dieser
// Reisende") end in "-e" in the nominative singular, as feminine nouns do, and in "-en" in every
// other case of the singular after an article. An ordinal between "der", "jeder", "dieser" or
// "jener" and such a noun in "-e" is therefore the nominative's ("Jeder 5. Deutsche raucht" ->
// "Jeder fünfte Deutsche"), where the grammars, which take the noun for a feminine one, give it the
// ending of a feminine's dative or genitive ("der 2. Frau" -> "der zweiten Frau"). The pass takes
// that ending back on the spoken text.
#include <string>
#include <string_view>

namespace textnorm::fst {

// `spoken` with each ordinal in "-ten" after "der", "jeder", "dieser" or "jener" (with a capital
// or not) and before a noun made of an adjective or a participle in "-e", or a compound ending in
// a long one ("Bundestagsabgeordnete"), with the marks after it, in the nominative's "-te".
std::string with_nominative_ordinals_before_adjectival_nouns(std::string_view spoken);

}  // namespace textnorm::fst
