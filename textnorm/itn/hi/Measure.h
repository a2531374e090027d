#pragma once
// The Hindi measure pass: a spoken quantity before a unit ("पाँच किलोमीटर" -> "५ km", "साढ़े तीन
// किलोमीटर" -> "३.५ km") and a dimension ("दस बाई बारह फुट" -> "१०x१२ ft") are written with
// Devanagari digits and the unit's symbol; every other word is copied.
#include <string>
#include <string_view>

namespace textnorm::itn::hi::measure {

// Whether a spoken unit of this pass starts with `word` ("किलो", "घन" of "घन फीट"): after it a
// number is a measure.
bool starts_unit(std::string_view word);

std::string process(std::string_view text);

}  // namespace textnorm::itn::hi::measure
