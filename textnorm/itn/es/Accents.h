#pragma once
// The words of the Spanish readers' tables that carry an accent, which a phone keyboard or a
// recogniser often drops ("veintitres", "un millon", "diez centimos", "el decimo piso"): given
// back before the readers try a text again.
#include <string>
#include <string_view>

namespace textnorm::itn::es {

// `text` (lower case, words parted by blanks) with each such word typed without its accents
// spelled as the tables hold it; every other word as it is.
std::string with_accents(std::string_view text);

}  // namespace textnorm::itn::es
