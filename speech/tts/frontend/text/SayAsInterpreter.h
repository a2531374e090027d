#pragma once
// Reads a typed value (a number, year, date, time, fraction, telephone number or a string to
// spell) as English words for synthesis: numbers in lower case, month names capitalised, words
// separated by single spaces. Stateless; never fails: what cannot be read comes back as written.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sonwick::SayAsInterpreter {

// `interpretAs` is matched lower-cased and trimmed: "characters"/"spell-out", "cardinal"/"number",
// "ordinal", "year", "digits", "date" (with `format` "mdy", "dmy", "ymd", "md", "dm", "y", "m",
// "d"), "time", "telephone", "fraction". Any other kind returns `content` unchanged.
std::string interpret(std::string_view content, std::string_view interpretAs,
                      const std::optional<std::string>& format = std::nullopt);

// The English cardinal words of n ("forty-two", "one hundred twenty-three", "minus seven"); the
// decimal digits should the formatter give nothing.
std::string spellOut(std::int64_t n);
std::string ordinalWords(std::int64_t n);
std::string yearWords(std::int64_t year);

}  // namespace sonwick::SayAsInterpreter
