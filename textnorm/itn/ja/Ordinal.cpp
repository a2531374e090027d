#include "textnorm/itn/ja/Ordinal.h"

#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/ja/Cardinal.h"

namespace textnorm::itn::ja::ordinal {
namespace {

// Every numeral run that starts right after 第, reads and is no part of a word ("第三者"), written in
// digits.
std::string convertAfterPrefix(std::string_view text) {
  return cjk::rewrite_runs_after(text, U"第", cardinal::is_numeral, cardinal::kanji_to_digits, cardinal::in_word);
}

// Every numeral run before 番目 that reads, written in digits, in a word too: "一番目" is the first,
// where "一番" alone is a word.
std::string convertBeforeSuffix(std::string_view text) {
  return cjk::rewrite_runs_before(text, U"番目", cardinal::is_numeral, cardinal::kanji_to_digits);
}

}  // namespace

std::string process(std::string_view text) { return convertAfterPrefix(convertBeforeSuffix(text)); }

}  // namespace textnorm::itn::ja::ordinal
