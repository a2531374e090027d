/*
 * Gives access to grammar bytes linked into the program. Each member is known by a start and an
 * end symbol, which become a view without copying; embedded_members lists the views by slot, and
 * embedded_grammars builds the one shared set of slots over that list.
 */
#include "textnorm/grammars/embedded/EmbeddedGrammars.h"

#include <cstdint>

// C linkage keeps the symbol names unmangled, so they must match the names under which the bytes
// are defined.
#define TEXTNORM_MEMBER(name)                            \
  extern "C" const uint8_t textnorm_member_##name[];     \
  extern "C" const uint8_t textnorm_member_##name##_end[];
TEXTNORM_MEMBER(de_classify)
TEXTNORM_MEMBER(de_verbalize)
TEXTNORM_MEMBER(en_classify)
TEXTNORM_MEMBER(en_verbalize)
TEXTNORM_MEMBER(en_postprocess)
TEXTNORM_MEMBER(es_classify)
TEXTNORM_MEMBER(es_verbalize)
TEXTNORM_MEMBER(fr_classify)
TEXTNORM_MEMBER(fr_verbalize)
TEXTNORM_MEMBER(hi_classify)
TEXTNORM_MEMBER(hi_verbalize)
TEXTNORM_MEMBER(hi_postprocess)
TEXTNORM_MEMBER(it_classify)
TEXTNORM_MEMBER(it_verbalize)
TEXTNORM_MEMBER(ja_classify)
TEXTNORM_MEMBER(ja_verbalize)
TEXTNORM_MEMBER(zh_classify)
TEXTNORM_MEMBER(zh_verbalize)
#undef TEXTNORM_MEMBER

namespace textnorm::grammars {
namespace {
// The length is the distance from the start symbol to the end symbol, which lies one past the last
// byte.
#define TEXTNORM_SPAN(name) \
  std::string_view(reinterpret_cast<const char*>(textnorm_member_##name), \
                   static_cast<std::size_t>(textnorm_member_##name##_end - textnorm_member_##name))
}  // namespace

// Position alone ties a view to its slot: swapping two entries would still compile, but each slot
// would then get the other's grammar.
const fst::GrammarMembers& embedded_members() {
  // In the order of fst::Slot.
  static const fst::GrammarMembers members{
      TEXTNORM_SPAN(de_classify),    TEXTNORM_SPAN(de_verbalize), TEXTNORM_SPAN(en_classify),
      TEXTNORM_SPAN(en_verbalize),   TEXTNORM_SPAN(en_postprocess), TEXTNORM_SPAN(es_classify),
      TEXTNORM_SPAN(es_verbalize),   TEXTNORM_SPAN(fr_classify),  TEXTNORM_SPAN(fr_verbalize),
      TEXTNORM_SPAN(hi_classify),    TEXTNORM_SPAN(hi_verbalize), TEXTNORM_SPAN(hi_postprocess),
      TEXTNORM_SPAN(it_classify),    TEXTNORM_SPAN(it_verbalize), TEXTNORM_SPAN(ja_classify),
      TEXTNORM_SPAN(ja_verbalize),   TEXTNORM_SPAN(zh_classify),  TEXTNORM_SPAN(zh_verbalize),
  };
  return members;
}

// Built on the first call, with initialisation that is thread-safe by the language. The member
// list is complete before the slots are, so it is also destroyed after them.
fst::GrammarSlots& embedded_grammars() {
  static fst::GrammarSlots grammars(embedded_members());
  return grammars;
}

}  // namespace textnorm::grammars
#undef TEXTNORM_SPAN
