#pragma once
// The numbers of a spoken IP address or port said as whole numbers ("one ninety two dot one sixty
// eight dot one dot one", "localhost colon eighty eighty", "cent quatre-vingt-douze point ...")
// said again digit by digit, in every language that speaks an address word by word, so that the
// language's address reader, which spells digits, reads them as it reads digits said one by one.
#include "textnorm/itn/en/Cardinal.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textnorm::itn::en {

// The words of one language an address's numbers are said with.
struct AddressNumberWords {
  std::string_view dot;                     // "dot", "punto", "punkt", "point"
  std::vector<std::string_view> colon;      // {"colon"}, {"dos", "puntos"} ...
  std::string_view slash;                   // "slash", "barra"
  std::array<std::string_view, 10> digits;  // the digit words, 0 to 9
  std::optional<int128> (*read)(std::string_view words);  // the value of lower-case number words
  std::vector<std::string_view> at;         // the words of an e-mail address's "@": {"at"}, {"arroba"} ...
};

// The words (any case) with each number of an IP address (four numbers from 0 to 255 between
// dots, before any port or path) and of a port (the words after a colon up to a slash or the end,
// a number from 0 to 65535) and of a part of a path that is one number (the words after a slash
// up to the next slash, colon or the end) replaced by its digit words, where it is said as a whole number. A
// number said digit by digit, a number out of its range and words of no number stay as they are.
// The count that ends an e-mail address's name is spelled too (`with_name_count_spelled`).
std::vector<std::string> with_address_numbers_spelled(const std::vector<std::string_view>& words,
                                                      const AddressNumberWords& language);

// The words (any case) with the count said at the end of an e-mail address's name replaced by its
// digit words: a name ends before the first of `language.at` that follows no dot ("... dot at" is
// Austria's ending), and the last words of its last part that say one number of two digits or
// more ("twenty three", "two thousand", "dreiundzwanzig") belong to the name as digits ("john
// twenty three at ..." is "john23@..."). Digits said one by one ("john two three", "john oh
// seven") and words before no "at" stay as they are.
std::vector<std::string> with_name_count_spelled(const std::vector<std::string_view>& words,
                                                 const AddressNumberWords& language);

}  // namespace textnorm::itn::en
