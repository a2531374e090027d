/*
 * Supplies the shared run rewriter with its Chinese parts: 第 as the prefix, the numeral test, the
 * ordinal formatter and the in_ordinal_word check.
 */
#include "textnorm/itn/zh/Ordinal.h"

#include "textnorm/itn/cjk/ScalarText.h"
#include "textnorm/itn/zh/Cardinal.h"

namespace textnorm::itn::zh::ordinal {

std::string process(std::string_view text) {
  return cjk::rewrite_runs_after(text, U"第", cardinal::is_numeral,
                                 [](std::u32string_view run) { return cardinal::format_zh_ordinal(run); }, cardinal::in_ordinal_word);
}

}  // namespace textnorm::itn::zh::ordinal
