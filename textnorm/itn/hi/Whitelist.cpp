#include "textnorm/itn/hi/Whitelist.h"

#include "textnorm/itn/hi/Cardinal.h"
#include "textnorm/itn/hi/Fraction.h"
#include "textnorm/itn/hi/Words.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace textnorm::itn::hi::whitelist {
namespace {

// (spoken, written); every spoken form is one word. A title is written short only before a name, a
// word after it that is no postposition, particle, auxiliary, honorific or verb ("डॉक्टर शर्मा" ->
// "डॉ. शर्मा"; "मैं डॉक्टर हूँ", "डॉक्टर ने कहा", "डॉक्टर साहब आए", "वह डॉक्टर बनेगा" keep the noun).
struct Entry {
  std::string_view spoken, written;
  bool title;
};
constexpr Entry kEntries[] = {
    {"श्रीमान", "श्री.", true}, {"श्रीमती", "स्मि.", true}, {"मास्टर", "मा.", true}, {"डॉक्टर", "डॉ.", true},
    {"कुमारी", "कु.", true},  {"पाव", "१/४", false},      {"आधा", "१/२", false},
};

// The honorifics said after a title noun, which name no one ("डॉक्टर साहब").
constexpr std::string_view kHonorifics[] = {"साहब", "साहिबा", "साब"};
// The forms of the verbs a profession is said with (become, be, come, go, say, stay), and the endings
// of every verb's future ("बनेगा", "जाएँगे"), which no name ends in.
constexpr std::string_view kVerbForms[] = {
    "बन", "बना", "बनी", "बने", "बनता", "बनती", "बनते", "बनकर", "बनना", "बनने", "हुआ", "हुई", "हुए", "आया", "आए",
    "आई", "आये", "आयी", "आता", "आती", "आते", "गया", "गए", "गई", "गये", "गयी", "कहा", "कहते", "कहती", "बोला",
    "बोले", "बोली", "रहा", "रहे", "रही"};
constexpr std::string_view kFutureEndings[] = {"ेगा", "ेगी", "ेंगे", "ेंगी", "ोगे", "ोगी", "ूँगा", "ूँगी", "ूंगा", "ूंगी", "एगा", "एगी", "एँगे", "एंगे"};

bool namesNoOne(std::string_view word) {
  const auto listed = [&](const auto& words) { return std::find(std::begin(words), std::end(words), word) != std::end(words); };
  const bool future = std::any_of(std::begin(kFutureEndings), std::end(kFutureEndings), [&](std::string_view ending) {
    return word.size() > ending.size() && word.substr(word.size() - ending.size()) == ending;
  });
  return cardinal::is_function_word(word) || listed(kHonorifics) || listed(kVerbForms) || future;
}

}  // namespace

std::string process(std::string_view text) {
  const Words words = split_words(text);
  if (words.empty()) return std::string(text);
  Pieces pieces;
  for (std::size_t k = 0; k < words.size(); ++k) {
    std::string_view piece = words[k];
    for (const auto& entry : kEntries) {
      if (words[k] != entry.spoken) continue;
      const bool beforeName = k + 1 < words.size() && !namesNoOne(without_trailing_marks(words[k + 1]));
      // The entries that are no titles are shares, written where they say one.
      if (entry.title ? beforeName : fraction::says_share(words, k)) piece = entry.written;
      break;
    }
    pieces.emplace_back(piece);
  }
  return joined(pieces);
}

}  // namespace textnorm::itn::hi::whitelist
