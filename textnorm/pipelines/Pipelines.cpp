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
// full-width digit is read as its ASCII digit, and so are the marks a number holds at full width:
// the point and solidus between two digits ("３．５", "２０２４／３／５"), the comma before a group of
// three digits ("１，０００元"), the hyphen before a digit ("－５", "３－５") and the letters of a unit
// sign right after one ("３ｋｇ"). The full-width colon and percent sign the grammars read as they
// stand; every other character stays as written ("５，６", "ＡＢＣ").
std::string withAsciiDigits(std::string_view text) {
  // The ASCII character a full-width one at `at` stands for, or 0 (U+FF01 to U+FF5E are the ASCII
  // characters from "!" to "~"), and the length of any character there.
  const auto asciiOf = [&](std::size_t at) -> char {
    if (at + 2 >= text.size() || text[at] != '\xEF') return 0;
    const auto middle = static_cast<unsigned char>(text[at + 1]), last = static_cast<unsigned char>(text[at + 2]);
    if (middle == 0xBC && last >= 0x81) return static_cast<char>(last - 0x81 + '!');
    if (middle == 0xBD && last >= 0x80 && last <= 0x9E) return static_cast<char>(last - 0x80 + '`');
    return 0;
  };
  const auto length = [&](std::size_t at) -> std::size_t { return asciiOf(at) != 0 ? 3 : 1; };
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto digitAt = [&](std::size_t at) { return at < text.size() && (isDigit(text[at]) || isDigit(asciiOf(at))); };
  const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  std::string out;
  out.reserve(text.size());
  bool unitLetters = false;  // the last character written is a letter folded after a digit
  for (std::size_t at = 0; at < text.size(); at += length(at)) {
    const char ascii = asciiOf(at);
    const bool afterDigit = !out.empty() && isDigit(out.back());
    bool folds = isDigit(ascii);
    if ((ascii == '.' || ascii == '/') && afterDigit) folds = digitAt(at + 3);
    if (ascii == '-') folds = digitAt(at + 3);
    if (ascii == ',' && afterDigit) {
      std::size_t next = at + 3;
      int digits = 0;
      for (; digits < 4 && digitAt(next); ++digits) next += length(next);
      folds = digits == 3;
    }
    if (isLetter(ascii)) folds = afterDigit || unitLetters;
    unitLetters = folds && isLetter(ascii);
    if (folds) out += ascii;
    else out.append(text.substr(at, length(at)));
  }
  return out;
}

}  // namespace

namespace en {
std::string normalize(GrammarSlots& grammars, std::string_view text) {
  const std::string cued = tn_with_cued_readings(with_plain_number_marks(text));
  return with_glued_dashes(with_closing_stop(text, run(grammars, Slot::EN_CLASSIFY, Slot::EN_VERBALIZE, Slot::EN_POSTPROCESS, cued, " ")));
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
