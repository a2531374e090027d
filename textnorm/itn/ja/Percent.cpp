/*
 * Copies the text through, turning each パーセント right after an ASCII digit into "%".
 */
#include "textnorm/itn/ja/Percent.h"

namespace textnorm::itn::ja::percent {

std::string process(std::string_view text) {
  static constexpr std::string_view kWord = "パーセント";
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = text.find(kWord); at != std::string_view::npos; at = text.find(kWord, at + kWord.size())) {
    // Skipping leaves `copied` where it was, so the word goes out with the next append.
    if (at == 0 || text[at - 1] < '0' || text[at - 1] > '9') continue;
    out.append(text, copied, at - copied);
    out += '%';
    copied = at + kWord.size();
  }
  out.append(text, copied, std::string_view::npos);
  return out;
}

}  // namespace textnorm::itn::ja::percent
