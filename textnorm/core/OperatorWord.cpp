#include "textnorm/core/OperatorWord.h"

#include "platform/text/Unicode.h"

#include <string>

namespace textnorm {

bool is_operator_word(std::string_view language, std::string_view words) {
  const std::string lower = quillory::text::toLower(words);
  if (language == "en") return lower == "plus" || lower == "equals";
  if (language == "fr") return lower == "plus" || lower == "égal";
  return false;
}

}  // namespace textnorm
