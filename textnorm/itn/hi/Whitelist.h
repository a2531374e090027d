#pragma once
// The Hindi whitelist pass: a title before a name becomes its written form ("डॉक्टर शर्मा" -> "डॉ.
// शर्मा"); every other word is copied.
#include <string>
#include <string_view>

namespace textnorm::itn::hi::whitelist {

std::string process(std::string_view text);

}  // namespace textnorm::itn::hi::whitelist
