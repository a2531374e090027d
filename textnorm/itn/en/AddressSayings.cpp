#include "textnorm/itn/en/AddressSayings.h"

#include "platform/text/Unicode.h"


namespace textnorm::itn::en {
namespace {

struct Saying {
  std::vector<std::string_view> said;
  std::vector<std::string_view> plain;
};

const std::vector<std::string_view> kWww = {"w", "w", "w"};

const std::vector<Saying>& sayingsOf(std::string_view language) {
  static const std::vector<Saying> kEnglish{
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
      {{"forward", "slash"}, {"slash"}},
  };
  static const std::vector<Saying> kGerman{
      {{"weh", "weh", "weh"}, kWww},
      {{"ät"}, {"at"}},
      {{"klammeraffe"}, {"at"}},
  };
  static const std::vector<Saying> kSpanish{
      {{"uve", "doble", "uve", "doble", "uve", "doble"}, kWww},
      {{"doble", "uve", "doble", "uve", "doble", "uve"}, kWww},
      {{"triple", "w"}, kWww},
      {{"tres", "w"}, kWww},
      {{"tres", "uve", "doble"}, kWww},
      {{"tres", "doble", "ve"}, kWww},
      {{"slash"}, {"barra"}},
      {{"barra", "inclinada"}, {"barra"}},
  };
  static const std::vector<Saying> kFrench{
      {{"double", "v", "double", "v", "double", "v"}, kWww},
      {{"double", "vé", "double", "vé", "double", "vé"}, kWww},
      {{"trois", "w"}, kWww},
      {{"trois", "double", "v"}, kWww},
      {{"trois", "double", "vé"}, kWww},
      {{"triple", "w"}, kWww},
      {{"arrobase"}, {"arobase"}},
      {{"arobas"}, {"arobase"}},
      {{"barre", "oblique"}, {"slash"}},
  };
  static const std::vector<Saying> kNone;
  if (language == "en") return kEnglish;
  if (language == "de") return kGerman;
  if (language == "es") return kSpanish;
  if (language == "fr") return kFrench;
  return kNone;
}

}  // namespace

std::vector<std::string> with_address_sayings_plain(const std::vector<std::string_view>& words, std::string_view language) {
  const auto& sayings = sayingsOf(language);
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
      if (k == saying.said.size()) {
        found = &saying;
        break;
      }
    }
    if (found == nullptr) {
      out.emplace_back(words[i++]);
      continue;
    }
    for (const auto word : found->plain) out.emplace_back(word);
    i += found->said.size();
  }
  return out;
}

}  // namespace textnorm::itn::en
