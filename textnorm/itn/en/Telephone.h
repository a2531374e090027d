#pragma once
// English telephone numbers spoken digit by digit ("five five five one two three four" ->
// "555-1234", with "plus" a country code), dotted addresses ("one nine two dot one six eight ..."
// -> "192.168..."), social-security numbers after "ssn", and codes of spelled letters and
// numbers ("r t x four zero nine zero" -> "RTX 4090").
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::en::telephone {

std::optional<std::string> parse(std::string_view text);
std::optional<char> digit_char(std::string_view word);
bool is_tens_word(std::string_view word);
bool is_teen_word(std::string_view word);
bool has_scale_word(std::string_view text);
bool is_uppercase_acronym(std::string_view letters);
// The digits of spoken digits and numbers, with "double" and "triple".
std::optional<std::string> words_to_digits(std::string_view text);
// A telephone number written in groups, with an optional "plus" country code.
std::optional<std::string> parse_phone_number(std::string_view text);

}  // namespace textnorm::itn::en::telephone
