#pragma once
// The Hindi sayings that hold number words ("चार चाँद लगाना", "सात समुंदर पार", "छत्तीस का
// आंकड़ा"): their number words say no count, so a writer keeps them as words, and the pipeline
// hands no pass the words of a saying. So it does with "एक" before a word no count counts ("एक
// साथ", "एक दूसरे"), a phrase of words as well.
#include "textnorm/itn/hi/Words.h"

#include <cstddef>

namespace textnorm::itn::hi::idiom {

// How many words from `at` on make the longest saying there (0 for none). Its words may end in
// marks ("।", ",", "." ...), and words of marks alone ("—", "-") may stand between them: a pause
// said inside a saying leaves it a saying. Words are compared with nukta letters decomposed, as
// the pipeline hands them.
// Such a phrase of "एक" takes no marks inside it.
std::size_t length_at(const Words& words, std::size_t at);

}  // namespace textnorm::itn::hi::idiom
