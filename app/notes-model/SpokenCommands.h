#pragma once
// Spoken editing commands: fixed English and German phrases that edit a finished transcript
// instead of being written ("new paragraph", "scratch that", a closing "make this a list", an
// opening "rewrite selection").
#include <optional>
#include <string>
#include <string_view>

namespace quillory {

struct SpokenCommandResult {
  std::string text;  // the transcript after the commands; empty when a selection command was found
  std::optional<std::string> actionID;  // "bullets" or "email" after a closing conversion phrase
  std::optional<std::string> selectionInstruction;  // what was said after a selection-rewrite phrase

  friend bool operator==(const SpokenCommandResult&, const SpokenCommandResult&) = default;
};

// Applies the commands to one finished transcript; `hasSelection` tells whether the destination
// has selected text, which an opening selection phrase would rewrite. Never fails.
SpokenCommandResult applySpokenCommands(std::string_view transcript, bool hasSelection);

// Replaces "new paragraph" by an empty line and "new line" by a line break where the phrase stands
// between white space (with an optional comma before and one mark of , . ; : after it).
std::string applyLineBreakCommands(std::string_view text);

}  // namespace quillory
