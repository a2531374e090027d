/*
 * Rewrites the numerals before 時, then those before 分 in that result, passing over numerals that
 * are part of a word.
 */
#include "textnorm/itn/ja/Time.h"

#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/ja/Cardinal.h"

namespace textnorm::itn::ja::time {

std::string process(std::string_view text) {
  const std::string hours = cjk::rewrite_runs_before(text, U"時", cardinal::is_numeral, cardinal::kanji_to_digits, {},
                                                        cardinal::in_word);
  // Only this pass gives の as an exception, so "三分の一" keeps its 三.
  return cjk::rewrite_runs_before(hours, U"分", cardinal::is_numeral, cardinal::kanji_to_digits, U"の",
                                  cardinal::in_word);
}

}  // namespace textnorm::itn::ja::time
