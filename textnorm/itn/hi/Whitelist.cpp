#include "textnorm/itn/hi/Whitelist.h"

#include "textnorm/itn/hi/Words.h"

#include <utility>
#include <vector>

namespace textnorm::itn::hi::whitelist {
namespace {

// (spoken, written); every spoken form is one word.
constexpr std::pair<std::string_view, std::string_view> kEntries[] = {
    {"श्रीमान", "श्री."}, {"श्रीमती", "स्मि."}, {"मास्टर", "मा."}, {"डॉक्टर", "डॉ."},
    {"कुमारी", "कु."},  {"पाव", "१/४"},      {"आधा", "१/२"},
};

}  // namespace

std::string process(std::string_view text) {
  const Words words = split_words(text);
  if (words.empty()) return std::string(text);
  Pieces pieces;
  for (const auto word : words) {
    std::string_view piece = word;
    for (const auto& [spoken, written] : kEntries) {
      if (word == spoken) {
        piece = written;
        break;
      }
    }
    pieces.emplace_back(piece);
  }
  return joined(pieces);
}

}  // namespace textnorm::itn::hi::whitelist
