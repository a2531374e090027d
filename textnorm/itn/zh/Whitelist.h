#pragma once
// Fixed terms written as their usual abbreviations ("脱氧核糖核酸" -> "DNA", "刷卡机" ->
// "POS机"), longer terms first so that a term inside a longer one waits for it.
#include <string>
#include <string_view>

namespace textnorm::itn::zh::whitelist {

std::string process(std::string_view text);

}  // namespace textnorm::itn::zh::whitelist
