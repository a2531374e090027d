#include "platform/text/LexicalTagger.h"

#include "platform/text/Unicode.h"

namespace quillory::text {
namespace {

bool isWordScalar(char32_t c) { return isAlphanumeric(c) || c == U'\'' || c == U'\u2019'; }

}  // namespace

std::string_view wordAround(std::string_view text, std::size_t offset) {
  const auto scalars = scalarsWithOffsets(text);
  std::size_t at = scalars.size();
  for (std::size_t k = 0; k < scalars.size(); ++k) {
    if (offset >= scalars[k].offset && offset < scalars[k].offset + scalars[k].length) {
      at = k;
      break;
    }
  }
  if (at == scalars.size() || !isWordScalar(scalars[at].scalar)) return {};
  std::size_t first = at, last = at;
  while (first > 0 && isWordScalar(scalars[first - 1].scalar)) --first;
  while (last + 1 < scalars.size() && isWordScalar(scalars[last + 1].scalar)) ++last;
  const std::size_t begin = scalars[first].offset;
  return text.substr(begin, scalars[last].offset + scalars[last].length - begin);
}

}  // namespace quillory::text
