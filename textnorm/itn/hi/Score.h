#pragma once
// The Hindi score pass, run after the cardinal pass and before the telephone pass would join the
// counts: two counts said one after the other before a game's result, and after no other count,
// are its score, written with a dash between them ("भारत ने २ १ से जीता" -> "भारत ने २-१ से जीता",
// "३ २ की बढ़त"), as the written side says a dashed score.
#include "textnorm/itn/hi/Words.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace textnorm::itn::hi::score {

// Whether the words from `at` say a game's result after its score: "से" and a verb of winning,
// beating or losing ("से जीता", "से हराया"), or "की" and a win, a loss or a lead ("की बढ़त"). Two
// numbers before them are a score, no clock ("पांच तीस से हराया").
bool result_at(const Words& words, std::size_t at);

std::string process(std::string_view text);

}  // namespace textnorm::itn::hi::score
