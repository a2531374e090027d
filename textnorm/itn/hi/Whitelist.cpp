#include "textnorm/itn/hi/Whitelist.h"

#include "textnorm/itn/hi/Cardinal.h"
#include "textnorm/itn/hi/Words.h"

#include <utility>
#include <vector>

namespace textnorm::itn::hi::whitelist {
namespace {

// (spoken, written); every spoken form is one word. A title is written short only before a name, a
// word after it that is no postposition, particle or auxiliary ("डॉक्टर शर्मा" -> "डॉ. शर्मा"; "मैं
// डॉक्टर हूँ", "डॉक्टर ने कहा" keep the noun).
struct Entry {
  std::string_view spoken, written;
  bool title;
};
constexpr Entry kEntries[] = {
    {"श्रीमान", "श्री.", true}, {"श्रीमती", "स्मि.", true}, {"मास्टर", "मा.", true}, {"डॉक्टर", "डॉ.", true},
    {"कुमारी", "कु.", true},  {"पाव", "१/४", false},      {"आधा", "१/२", false},
};

}  // namespace

std::string process(std::string_view text) {
  const Words words = split_words(text);
  if (words.empty()) return std::string(text);
  Pieces pieces;
  for (std::size_t k = 0; k < words.size(); ++k) {
    std::string_view piece = words[k];
    for (const auto& entry : kEntries) {
      if (words[k] != entry.spoken) continue;
      const bool beforeName = k + 1 < words.size() && !cardinal::is_function_word(without_trailing_marks(words[k + 1]));
      if (!entry.title || beforeName) piece = entry.written;
      break;
    }
    pieces.emplace_back(piece);
  }
  return joined(pieces);
}

}  // namespace textnorm::itn::hi::whitelist
