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
  if (code == "zh") return run(grammars, Slot::ZH_CLASSIFY, Slot::ZH_VERBALIZE, std::nullopt, text, "");
  if (code == "ja") return run(grammars, Slot::JA_CLASSIFY, Slot::JA_VERBALIZE, std::nullopt, text, "");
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
