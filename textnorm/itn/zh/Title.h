#pragma once
// Chinese titles of books, films and tales, whose numerals are part of the name and stay as it is written
// ("《三只小猪》", "讲三只小猪的故事").
#include "textnorm/itn/cjk/ScalarText.h"

#include <cstddef>

namespace textnorm::itn::zh::title {

// Whether the numeral run [from, to) of the text stands in a title: between the marks of a title, 《 and 》
// or 〈 and 〉, or right after a verb of telling or reading and before what the tale is (的故事, 的童话...).
bool in_title(const cjk::ScalarText& chars, std::size_t from, std::size_t to);

}  // namespace textnorm::itn::zh::title
