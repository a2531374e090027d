/*
 * Serves grammars through double-checked loading: get() first reads a slot's published pointer
 * without locking, and otherwise takes that slot's own mutex, decodes, and keeps either the
 * grammar or the error message in the entry.
 */
#include "textnorm/fst/GrammarSlots.h"

#include "textnorm/fst/GrammarArchive.h"

namespace textnorm::fst {

GrammarSlots::GrammarSlots(const GrammarMembers& members, Loader load)
    : load_(load ? std::move(load) : Loader(load_embedded_fst)) {
  // Only views are copied, so the member bytes must outlive this object.
  for (std::size_t i = 0; i < kSlotCount; ++i) entries_[i].member = members[i];
}

bool GrammarSlots::has(Slot slot) const { return !entries_[static_cast<std::size_t>(slot)].member.empty(); }

const Grammar& GrammarSlots::get(Slot slot) {
  auto& entry = entries_[static_cast<std::size_t>(slot)];
  if (const auto* ready = entry.ready.load(std::memory_order_acquire)) return *ready;
  // std::call_once would run the loader again after it threw; a failed slot must stay failed.
  std::lock_guard lock(entry.loading);
  if (const auto* ready = entry.ready.load(std::memory_order_relaxed)) return *ready;
  if (entry.failure) throw GrammarLoadError(*entry.failure);
  try {
    if (entry.member.empty()) throw GrammarLoadError("bundled grammar is valid gzip: the slot has no member");
    entry.grammar = load_(entry.member);
  } catch (const GrammarLoadError& error) {
    entry.failure = error.what();
    throw;
  }
  // Published last, so a reader that acquires the pointer sees a finished grammar.
  entry.ready.store(entry.grammar.get(), std::memory_order_release);
  return *entry.grammar;
}

}  // namespace textnorm::fst
