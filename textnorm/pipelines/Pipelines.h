#pragma once
// The per-language pipelines of the finite-state normaliser and their dispatch by language code.
// Each pipeline loads its grammars (classify, verbalize, then post-process where the language
// has one) and runs the driver with its token separator: one space, or none for "zh" and "ja".
// English first says each number a cue word reads otherwise than its shape as the hand-written
// road does ("the ratio was 1:10", "call 555-1234"); Chinese and Japanese read full-width digits
// as the ASCII ones ("５０％"). A grammar that cannot be loaded throws
// GrammarLoadError out of the call.
#include "textnorm/core/NormalizeOptions.h"
#include "textnorm/fst/GrammarSlots.h"

#include <optional>
#include <string>
#include <string_view>

namespace textnorm::fst {

// The spoken form of the text for a code of exactly two lower-case bytes among "en", "zh", "ja",
// "fr", "es", "de", "hi" and "it"; nothing for any other code, without touching a grammar.
std::optional<std::string> normalize_lang(GrammarSlots& grammars, std::string_view text, std::string_view code);

// normalize_lang, after the roman-enumerator pre-pass ("i." -> "one.") for "en" when the options
// ask for it; no other option is read.
std::optional<std::string> normalize_lang_with_options(GrammarSlots& grammars, std::string_view text,
                                                       std::string_view code, const NormalizeOptions& options);

namespace en {
std::string normalize(GrammarSlots& grammars, std::string_view text);
}
namespace de {
std::string normalize(GrammarSlots& grammars, std::string_view text);
}
namespace hi {
std::string normalize(GrammarSlots& grammars, std::string_view text);
}
namespace it {
std::string normalize(GrammarSlots& grammars, std::string_view text);
}

}  // namespace textnorm::fst
