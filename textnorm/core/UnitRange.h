#pragma once
// A range written with its unit on both sides ("5kg-8kg", "5 %-10 %", "10 min-20 min") says the
// unit once, after the second number, as a range is said ("five to eight kilograms"): the readers
// of every language take a range of two numbers before what both count ("5-8 kg"), and read a
// number with its unit on either side of a dash as two measures glued by a mark.
#include <string>
#include <string_view>

namespace textnorm {

// The text with each range of two numbers that carry the same unit sign, written with the unit
// after the second number alone ("5 kg-8 kg" -> "5-8 kg", "5%-10%" -> "5-10%"), the blank before
// it as the second side writes it. The sides are whole or decimal numbers that start a word and
// the dash an ASCII hyphen or an en dash with no blank beside it; the unit is one of the signs of
// measure ("kg", "%", "°C", "km/h"), never an ordinal's or a decade's ending ("4th-5th",
// "1990er-2000er" stay), nor, but in English (`language` "en"), the hour's "h" of a clock
// ("9h-17h"; English "2h-3h" are hours), and the second ends its word. Two units that differ stay
// ("10am-2pm", "5 kg-8 lb"), as does a range whose dash has blanks around it.
std::string with_unit_once_in_ranges(std::string_view text, std::string_view language);

// The sign of measure at `at` of `text` ("kg", "m²", "%", "°C"; one of the signs above, and the
// hour's "h" where `hours`) with no letter glued after it, or none.
std::string_view unit_sign_at(std::string_view text, std::size_t at, bool hours);

}  // namespace textnorm
