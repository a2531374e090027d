#pragma once
// A share of a scale word said as a fraction word ("medio millón", "un quart de million", "eine
// Viertelmillion", "dos millones y medio", "un million et demi") is a decimal count of that scale:
// these readers say it the way the decimal grammars read ("cero coma cinco millones", "un
// virgule cinq million"), so that it is written as a decimal before the scale word ("0,5
// millones"), never as a fraction word before a whole scale ("medio 1000000").
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::en {

// A share's words and the decimal words that say it ("medio", "cero coma cinco"; "y medio",
// "cinco").
struct ShareWords {
  std::string_view said;
  std::string_view decimal;
};

// A scale word as said after a count and the form the decimal reading takes ("millón",
// "millones").
struct ScaleWord {
  std::string_view said;
  std::string_view decimal;
};

// `text` (lower case) said as a decimal count: a share of `before` said right before a scale
// word, with a blank or joined to it, gives the share's decimal words and the scale; a count and
// its scale word followed by a share of `after` gives the count, `point`, the share's digits and
// the scale (a scale word said first counts `one` of it: "millón y medio"); the words after them
// follow unchanged. Nothing where `text` says neither.
std::optional<std::string> share_said_as_decimal(std::string_view text, std::initializer_list<ShareWords> before,
                                                 std::initializer_list<ShareWords> after,
                                                 std::initializer_list<ScaleWord> scales, std::string_view point,
                                                 std::string_view one);

}  // namespace textnorm::itn::en
