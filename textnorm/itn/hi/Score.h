#pragma once
// The Hindi score pass, run after the cardinal pass and before the telephone pass would join the
// counts: two counts said one after the other before a game's result or after the word of a score,
// and after no other count, are its score, written with a dash between them ("भारत ने २ १ से जीता"
// -> "भारत ने २-१ से जीता", "३ २ की बढ़त", "स्कोर ३ १ रहा"), as the written side says a dashed score.
#include "textnorm/itn/hi/Words.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace textnorm::itn::hi::score {

// Whether two numbers from `first` are a game's score, no clock or count: before "से" and a verb of
// winning, beating or losing ("से जीता", "से हराया"), or "की" and a win, a loss or a lead ("की
// बढ़त"), or after the word of a score ("स्कोर पांच तीस रहा").
bool score_at(const Words& words, std::size_t first);

std::string process(std::string_view text);

}  // namespace textnorm::itn::hi::score
