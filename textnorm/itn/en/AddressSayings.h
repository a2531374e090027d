#pragma once
// The other ways people say the words of a spoken address, said again the one way each
// language's address reader takes, in every language that speaks an address word by word: the
// "www" start said as letter names ("double u double u double u", "dub dub dub", "weh weh weh",
// "uve doble uve doble uve doble", "double v double v double v", "trois w") is "w w w" before
// the language's dot, and "w w w" said before a name with no dot between takes the dot; the
// "@" said by another name ("at sign", "ät", "Klammeraffe", "arrobase") is the language's "at"
// word; English "period" is "dot", and so is "point", in which many say an IP address as they say a
// decimal ("one nine two point one six eight ..."), and the slash said "forward slash", "barra inclinada" or
// "barre oblique" is the language's slash word. Only the words change: whether
// they spell a whole address is still for the reader to say, so "double you" alone and "at sign"
// in a sentence stay words.
#include <string>
#include <string_view>
#include <vector>

namespace textnorm::itn::en {

// The words (any case) with every other saying of `language` ("en", "de", "es", "fr") replaced
// by the words the reader takes, in lower case; the other words stay as they are.
std::vector<std::string> with_address_sayings_plain(const std::vector<std::string_view>& words, std::string_view language);

}  // namespace textnorm::itn::en
