#include "textnorm/itn/en/AddressSayings.h"

#include "platform/text/Unicode.h"

#include <algorithm>

namespace textnorm::itn::en {
namespace {

struct Saying {
  std::vector<std::string_view> said;
  std::vector<std::string_view> plain;
};

const std::vector<std::string_view> kWww = {"w", "w", "w"};
// The name of one's own machine, said in two words in every language.
const std::vector<std::string_view> kLocalHost = {"local", "host"};

// A language's sayings, and the words of its dot, which must follow a "www" said another way: a
// name said after it with no dot between is no label of the host ("dub dub dub music dot com").
struct Sayings {
  std::vector<std::string_view> dots;
  std::vector<Saying> sayings;
};

const Sayings& sayingsOf(std::string_view language) {
  static const Sayings kEnglish{{"dot", "period"}, {
      {{"double", "u", "double", "u", "double", "u"}, kWww},
      {{"double", "you", "double", "you", "double", "you"}, kWww},
      {{"double-u", "double-u", "double-u"}, kWww},
      {{"w.", "w.", "w."}, kWww},
      {{"dub", "dub", "dub"}, kWww},
      {{"triple", "w"}, kWww},
      {{"three", "w"}, kWww},
      {{"at", "sign"}, {"at"}},
      {{"at", "symbol"}, {"at"}},
      {{"period"}, {"dot"}},
      {{"point"}, {"dot"}},
      {{"forward", "slash"}, {"slash"}},
      {kLocalHost, {"localhost"}},
  }};
  // German, Spanish and French speakers say an address's "dot" and "at" in English as often as in
  // their own words ("max at gmail dot com").
  static const Sayings kGerman{{"punkt", "dot"}, {
      {{"weh", "weh", "weh"}, kWww},
      {{"dot"}, {"punkt"}},
      {kLocalHost, {"localhost"}},
      {{"ät"}, {"at"}},
      {{"klammeraffe"}, {"at"}},
  }};
  static const Sayings kSpanish{{"punto", "dot"}, {
      {{"dot"}, {"punto"}},
      {{"at"}, {"arroba"}},
      {kLocalHost, {"localhost"}},
      {{"uve", "doble", "uve", "doble", "uve", "doble"}, kWww},
      {{"doble", "uve", "doble", "uve", "doble", "uve"}, kWww},
      {{"triple", "w"}, kWww},
      {{"tres", "w"}, kWww},
      {{"tres", "uve", "doble"}, kWww},
      {{"tres", "doble", "ve"}, kWww},
      {{"slash"}, {"barra"}},
      {{"barra", "inclinada"}, {"barra"}},
  }};
  static const Sayings kFrench{{"point", "dot"}, {
      {{"dot"}, {"point"}},
      {kLocalHost, {"localhost"}},
      {{"double", "v", "double", "v", "double", "v"}, kWww},
      {{"double", "vé", "double", "vé", "double", "vé"}, kWww},
      {{"trois", "w"}, kWww},
      {{"trois", "double", "v"}, kWww},
      {{"trois", "double", "vé"}, kWww},
      {{"triple", "w"}, kWww},
      {{"arrobase"}, {"arobase"}},
      {{"arobas"}, {"arobase"}},
      {{"barre", "oblique"}, {"slash"}},
  }};
  static const Sayings kNone;
  if (language == "en") return kEnglish;
  if (language == "de") return kGerman;
  if (language == "es") return kSpanish;
  if (language == "fr") return kFrench;
  return kNone;
}

}  // namespace

std::vector<std::string> with_address_sayings_plain(const std::vector<std::string_view>& words, std::string_view language) {
  // Named references, not a structured binding: a lambda below takes `dots`, which C++17 does not
  // allow of a binding.
  const Sayings& table = sayingsOf(language);
  const auto& dots = table.dots;
  const auto& sayings = table.sayings;
  std::vector<std::string> lower;
  lower.reserve(words.size());
  for (const auto word : words) lower.push_back(quillory::text::toLower(word));
  std::vector<std::string> out;
  out.reserve(words.size());
  for (std::size_t i = 0; i < words.size();) {
    const Saying* found = nullptr;
    for (const auto& saying : sayings) {
      if (i + saying.said.size() > words.size()) continue;
      std::size_t k = 0;
      for (const auto word : saying.said) {
        if (lower[i + k] != word) break;
        ++k;
      }
      const std::size_t next = i + k;
      const bool dotAfter = next < words.size() && std::find(dots.begin(), dots.end(), lower[next]) != dots.end();
      if (k == saying.said.size() && (saying.plain != kWww || dotAfter)) {
        found = &saying;
        break;
      }
    }
    if (found == nullptr) {
      // The letters "w w w", or "www" said as one word, with no dot after them start a host said
      // with a dot as "w w w dot" does ("w w w bbc dot com", "www bbc dot com").
      const auto isDot = [&](const std::string& word) { return std::find(dots.begin(), dots.end(), word) != dots.end(); };
      const std::size_t width = lower[i] == "www" ? 1 : i + 2 < words.size() && lower[i] == "w" && lower[i + 1] == "w" && lower[i + 2] == "w" ? 3 : 0;
      const std::size_t name = i + width;
      const bool www = width > 0 && name < words.size() && !isDot(lower[name]) && quillory::text::hasLetterOrNumber(lower[name]) &&
                       std::any_of(lower.begin() + static_cast<std::ptrdiff_t>(name) + 1, lower.end(), isDot);
      if (www && !dots.empty()) {
        out.insert(out.end(), {"w", "w", "w", std::string(dots.front())});
        i += width;
        continue;
      }
      // "www" said as one word before its dot is the letters.
      if (lower[i] == "www") {
        out.insert(out.end(), {"w", "w", "w"});
        ++i;
        continue;
      }
      out.emplace_back(words[i++]);
      continue;
    }
    for (const auto word : found->plain) out.emplace_back(word);
    i += found->said.size();
  }
  return out;
}

}  // namespace textnorm::itn::en
