#pragma once
// The Hindi decimal pass: number words around "दशमलव" become a decimal number in Devanagari
// digits ("तीन दशमलव एक चार" -> "३.१४").
#include <string>
#include <string_view>

namespace textnorm::itn::hi::decimal {

std::string process(std::string_view text);

}  // namespace textnorm::itn::hi::decimal
