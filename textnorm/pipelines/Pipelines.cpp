#include "textnorm/pipelines/Pipelines.h"

#include "textnorm/core/WrittenToSpoken.h"
#include "textnorm/fst/Driver.h"
#include "textnorm/tn/en/Roman.h"


namespace textnorm::fst {
namespace {

std::string run(GrammarSlots& grammars, Slot classify, Slot verbalize, std::optional<Slot> postprocess,
                std::string_view text, std::string_view separator) {
  const Grammar& classifier = grammars.get(classify);
  const Grammar& verbalizer = grammars.get(verbalize);
  const Grammar* polisher = postprocess ? &grammars.get(*postprocess) : nullptr;
  return driver::normalize(classifier, verbalizer, polisher, text, separator);
}

// Chinese and Japanese text writes its digits at full width as often as in ASCII, and often both
// in one number ("５０％", "１２：３０", "２0２4年"): the grammars read the ASCII ones, so each
// full-width digit is read as its ASCII digit, and so are the full-width point and solidus between
// two digits ("３．５", "２０２４／３／５") and the full-width hyphen before one ("－５", "３－５"). The
// full-width colon and percent sign the grammars read as they stand; every other character stays.
std::string withAsciiDigits(std::string_view text) {
  constexpr std::string_view kWide = "\xEF\xBC";
  const auto isDigitAt = [&](std::size_t at) {
    if (at < text.size() && text[at] >= '0' && text[at] <= '9') return true;
    return text.substr(at, 2) == kWide && at + 2 < text.size() && static_cast<unsigned char>(text[at + 2]) >= 0x90 &&
           static_cast<unsigned char>(text[at + 2]) <= 0x99;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.substr(at, 2) != kWide || at + 2 >= text.size()) {
      out += text[at];
      continue;
    }
    const auto last = static_cast<unsigned char>(text[at + 2]);
    const bool afterDigit = !out.empty() && out.back() >= '0' && out.back() <= '9';
    char ascii = 0;
    if (last >= 0x90 && last <= 0x99) ascii = static_cast<char>('0' + (last - 0x90));
    else if ((last == 0x8E || last == 0x8F) && afterDigit && isDigitAt(at + 3)) ascii = last == 0x8E ? '.' : '/';
    else if (last == 0x8D && isDigitAt(at + 3)) ascii = '-';
    if (ascii == 0) {
      out += text[at];
      continue;
    }
    out += ascii;
    at += 2;
  }
  return out;
}

}  // namespace

namespace en {
std::string normalize(GrammarSlots& grammars, std::string_view text) {
  const std::string cued = tn_with_cued_readings(with_plain_number_marks(text));
  return with_closing_stop(text, run(grammars, Slot::EN_CLASSIFY, Slot::EN_VERBALIZE, Slot::EN_POSTPROCESS, cued, " "));
}
}  // namespace en

namespace de {
std::string normalize(GrammarSlots& grammars, std::string_view text) {
  return run(grammars, Slot::DE_CLASSIFY, Slot::DE_VERBALIZE, std::nullopt, text, " ");
}
}  // namespace de

namespace hi {
std::string normalize(GrammarSlots& grammars, std::string_view text) {
  return run(grammars, Slot::HI_CLASSIFY, Slot::HI_VERBALIZE, Slot::HI_POSTPROCESS, text, " ");
}
}  // namespace hi

namespace it {
std::string normalize(GrammarSlots& grammars, std::string_view text) {
  return run(grammars, Slot::IT_CLASSIFY, Slot::IT_VERBALIZE, std::nullopt, text, " ");
}
}  // namespace it

std::optional<std::string> normalize_lang(GrammarSlots& grammars, std::string_view text, std::string_view code) {
  if (code == "en") return en::normalize(grammars, text);
  if (code == "zh") return run(grammars, Slot::ZH_CLASSIFY, Slot::ZH_VERBALIZE, std::nullopt, withAsciiDigits(text), "");
  if (code == "ja") return run(grammars, Slot::JA_CLASSIFY, Slot::JA_VERBALIZE, std::nullopt, withAsciiDigits(text), "");
  if (code == "fr") return run(grammars, Slot::FR_CLASSIFY, Slot::FR_VERBALIZE, std::nullopt, text, " ");
  if (code == "es") return run(grammars, Slot::ES_CLASSIFY, Slot::ES_VERBALIZE, std::nullopt, text, " ");
  if (code == "de") return de::normalize(grammars, text);
  if (code == "hi") return hi::normalize(grammars, text);
  if (code == "it") return it::normalize(grammars, text);
  return std::nullopt;
}

std::optional<std::string> normalize_lang_with_options(GrammarSlots& grammars, std::string_view text,
                                                       std::string_view code, const NormalizeOptions& options) {
  if (options.spell_enumerators && code == "en") return normalize_lang(grammars, tn::en::roman::spell_enumerators(text), code);
  return normalize_lang(grammars, text, code);
}

}  // namespace textnorm::fst
