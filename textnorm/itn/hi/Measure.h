#pragma once
// The Hindi measure passes: a spoken quantity before a unit ("पाँच किलोमीटर" -> "५ km", "साढ़े तीन
// किलोमीटर" -> "३.५ km"), a range of one ("पाँच से दस किलो" -> "५-१० kg") and a dimension ("दस
// बाई बारह फुट" -> "१०x१२ ft") are written with Devanagari digits and the unit's symbol; every
// other word is copied.
#include <string>
#include <string_view>

namespace textnorm::itn::hi::measure {

// Whether a spoken unit of this pass starts with `word` ("किलो", "घन" of "घन फीट"): after it a
// number is a measure.
bool starts_unit(std::string_view word);

// Whether `word` is a spoken unit of time of this pass ("घंटा", "मिनट", "महीना"), which a share of
// one before it says in words ("आधा घंटा" half an hour).
bool is_unit_of_time(std::string_view word);

// The ranges alone. They go before the dates and clock times, which would read their "से" as a
// range of years and their first quantity ("साढ़े तीन से चार किलो", "दो दस से बीस किलो") as a time.
std::string process_ranges(std::string_view text);

// The quantities and dimensions.
std::string process(std::string_view text);

}  // namespace textnorm::itn::hi::measure
