#pragma once
// The Hindi whitelist pass: titles and the words for a quarter and a half become their written
// forms ("डॉक्टर" -> "डॉ.", "आधा" -> "१/२"); every other word is copied.
#include <string>
#include <string_view>

namespace textnorm::itn::hi::whitelist {

std::string process(std::string_view text);

}  // namespace textnorm::itn::hi::whitelist
