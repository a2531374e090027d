#pragma once
// A season or a school year over two years written with the second year's last two digits
// ("Die Saison 2022/23", "La temporada 2022-23", "la saison 2022-23", "la stagione 2022/23"),
// written with the second year whole ("2022-2023"), which German, Spanish, French and Italian
// read as the range of two years; they leave the short form as it stands.
#include <string>
#include <string_view>

namespace textnorm::fst {

// `text` with each year of four digits (1000 to 2999) of `code` ("de", "es", "fr", "it"; any
// other is left) joined by a slash, a hyphen or an en dash to two digits that end the next year
// ("1999/00" too), a word of its own but for an opening bracket before it and the marks that end
// it, written with the next year whole after a hyphen.
std::string with_season_years_whole(std::string_view text, std::string_view code);

}  // namespace textnorm::fst
