#pragma once
// The Hindi measure pass: a spoken quantity before a unit ("पाँच किलोमीटर" -> "५ km", "साढ़े तीन
// किलोमीटर" -> "३.५ km") and a dimension ("दस बाई बारह फुट" -> "१०x१२ ft") are written with
// Devanagari digits and the unit's symbol; every other word is copied.
#include <string>
#include <string_view>

namespace textnorm::itn::hi::measure {

std::string process(std::string_view text);

}  // namespace textnorm::itn::hi::measure
