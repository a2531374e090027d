#pragma once
// The eighteen grammar slots of the finite-state normaliser, over a table of gzip members. A slot
// decodes its member on first use, once, while concurrent first callers wait; a slot whose
// decoding failed stays poisoned, and every later use fails again at once with the same message.
// The program's table is the embedded one (textnorm/grammars); tests give their own.
#include "textnorm/fst/Grammar.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <string>

namespace textnorm::fst {

enum class Slot {
  DE_CLASSIFY,
  DE_VERBALIZE,
  EN_CLASSIFY,
  EN_VERBALIZE,
  EN_POSTPROCESS,
  ES_CLASSIFY,
  ES_VERBALIZE,
  FR_CLASSIFY,
  FR_VERBALIZE,
  HI_CLASSIFY,
  HI_VERBALIZE,
  HI_POSTPROCESS,
  IT_CLASSIFY,
  IT_VERBALIZE,
  JA_CLASSIFY,
  JA_VERBALIZE,
  ZH_CLASSIFY,
  ZH_VERBALIZE,
};
inline constexpr std::size_t kSlotCount = static_cast<std::size_t>(Slot::ZH_VERBALIZE) + 1;

// One gzip member per slot; an empty member means the slot has no grammar (a language without
// a post-process stage).
using GrammarMembers = std::array<std::string_view, kSlotCount>;

class GrammarSlots {
 public:
  using Loader = std::function<std::unique_ptr<const Grammar>(std::string_view)>;

  // `load` decodes one member; load_embedded_fst unless a test counts or breaks it.
  explicit GrammarSlots(const GrammarMembers& members, Loader load = {});
  GrammarSlots(const GrammarSlots&) = delete;
  GrammarSlots& operator=(const GrammarSlots&) = delete;

  bool has(Slot slot) const;
  // The slot's grammar, decoded first when this is its first use. Throws GrammarLoadError when
  // the member does not decode, now and on every later call.
  const Grammar& get(Slot slot);

 private:
  struct Entry {
    std::string_view member;
    std::atomic<const Grammar*> ready{nullptr};
    std::mutex loading;
    std::unique_ptr<const Grammar> grammar;
    std::optional<std::string> failure;
  };

  Loader load_;
  std::array<Entry, kSlotCount> entries_;
};

}  // namespace textnorm::fst
