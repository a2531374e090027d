#pragma once
// The Hindi address pass, run last: house and plot numbers in Devanagari digits separated by
// spoken or written dashes and slashes are joined ("मकान नंबर १२ - ३४" -> "मकान नंबर १२-३४").
#include <string>
#include <string_view>

namespace textnorm::itn::hi::address {

std::string process(std::string_view text);

}  // namespace textnorm::itn::hi::address
