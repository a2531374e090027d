#pragma once
// Written amounts with a leading currency symbol: "$5" -> "five dollars", "£1.01" -> "one pound
// one penny", "$2.5M" -> "two point five million dollars", "$15/hr" -> "fifteen dollars per hour",
// "$3/kg" -> "three dollars per kilogram".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace textnorm::tn::en::money {

// A currency: its symbol, and the names of its whole and its hundredth units, one and more.
struct Currency {
  std::string_view symbol, majorOne, majorOther, minorOne, minorOther;
};

std::optional<std::string> parse(std::string_view text);
// Whether a currency is written with a code of letters ("USD", "Rs"), which stands after the
// amount as well ("5 USD", "2.5 million USD"), a blank between them.
bool is_code(const Currency& currency);
// 1005 -> "one thousand and five", 1234 -> "one thousand two hundred and thirty four".
std::string verbalize_amount(int64_t value);
bool is_valid_amount(std::string_view text);
// A rate's time word after the slash, written short or whole, and how it is said ("hr" and
// "hour" -> "hour": "$15/hr" -> "fifteen dollars per hour").
const std::array<std::pair<std::string_view, std::string_view>, 15>& rate_words();
// The currencies read after their symbol or code ("$", "US$", "\xE2\x82\xAC", "USD" ...).
constexpr std::size_t kCurrencyCount = 30;
const std::array<Currency, kCurrencyCount>& currencies();
// The scale words written in full after an amount, and how each is said ("lakhs" -> "lakh":
// "\xE2\x82\xB9" "5 lakh" -> "five lakh rupees").
constexpr std::size_t kScaleWordCount = 8;
const std::array<std::pair<std::string_view, std::string_view>, kScaleWordCount>& scale_words();

}  // namespace textnorm::tn::en::money
