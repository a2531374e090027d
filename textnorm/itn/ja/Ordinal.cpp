#include "textnorm/itn/ja/Ordinal.h"

#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/ja/Cardinal.h"
#include "textnorm/itn/ja/Date.h"

namespace textnorm::itn::ja::ordinal {
namespace {

// Every numeral run that starts right after 第 and reads, written in digits.
std::string convertAfterPrefix(std::string_view text) {
  return cjk::rewrite_runs_after(text, U"第", cardinal::is_numeral, cardinal::kanji_to_digits);
}

}  // namespace

std::string process(std::string_view text) { return convertAfterPrefix(date::convert_before_suffix(text, U"番目")); }

}  // namespace textnorm::itn::ja::ordinal
