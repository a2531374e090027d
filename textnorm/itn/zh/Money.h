#pragma once
// Money: the amount in front of a currency word written after the currency's symbol
// ("五美元" -> "US$5", "一百元" -> "¥100", "三万元" -> "¥3万"). 公元 and 纪元 are no money.
#include <string>
#include <string_view>
#include <utility>

namespace textnorm::itn::zh::money {

// The currency words and their symbols, in the order they are rewritten (美元 before 元).
inline constexpr std::pair<std::u32string_view, std::string_view> CURRENCIES[] = {
    {U"印度卢布", "₹"}, {U"美元", "US$"}, {U"欧元", "€"}, {U"英镑", "£"},
    {U"韩元", "₩"},     {U"日元", "JPY¥"}, {U"元", "¥"},
};

std::string process(std::string_view text);

}  // namespace textnorm::itn::zh::money
