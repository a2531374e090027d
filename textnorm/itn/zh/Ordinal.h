#pragma once
// Ordinals: the numeral after 第 written in digits ("第二十一名" -> "第21名", "第三万" -> "第3万").
#include <string>
#include <string_view>

namespace textnorm::itn::zh::ordinal {

std::string process(std::string_view text);

}  // namespace textnorm::itn::zh::ordinal
