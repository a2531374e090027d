#pragma once
// Chinese sayings whose numerals count nothing and that no dictionary lists, told by their shape: a
// saying pairs its numerals in parallel clauses or phrases, or counts in the literary way that modern
// speech does not ("一是一二是二", "一山不容二虎", "九层之台", "三百六十行行行出状元").
#include "textnorm/itn/cjk/ScalarText.h"

#include <cstddef>

namespace textnorm::itn::zh::saying {

// Whether the numeral run [from, to) of the text is part of such a saying.
bool in_saying(const cjk::ScalarText& chars, std::size_t from, std::size_t to);

}  // namespace textnorm::itn::zh::saying
