#pragma once
// The Hindi whitelist pass: titles before a name and the words for a quarter and a half become
// their written forms ("डॉक्टर शर्मा" -> "डॉ. शर्मा", "आधा" -> "१/२"); every other word is copied.
#include <string>
#include <string_view>

namespace textnorm::itn::hi::whitelist {

std::string process(std::string_view text);

}  // namespace textnorm::itn::hi::whitelist
