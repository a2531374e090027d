#pragma once
// A chapter and a verse of a book of the Bible ("John 3:16", "Römer 8:28", "Matthew 5:3-12"):
// the book's name from a table per language, then the chapter, a colon and the verse or a range
// of verses. The shape is a clock's or a ratio's, so the grammars would read it as one of those.
#include <string>
#include <string_view>

namespace textnorm {

// `text` with each chapter and verse after a book's name of `language` ("en", "de", "es", "fr",
// "it"; any other has none) written as the language says it: English the chapter and the verse
// as two numbers, "to" before a last verse ("Psalm 23 4", "Matthew 5 3 to 12"), the others the
// chapter, a comma and the verse's word ("Römer 8, Vers 28", "Juan 3, versículos 16 a 18"). A time
// word after it ("John 10:30 am", "Marc 10:30 h") keeps the clock. Every other byte is kept.
std::string with_chapters_and_verses(std::string_view text, std::string_view language);

}  // namespace textnorm
