#pragma once
// What the exported functions share: argument checks, the copy handed to the caller, and the
// containment of internal failures. Only exhausted memory gets through (and ends the process,
// since the entries are noexcept).
#include "textnorm/fst/GrammarSlots.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textnorm::api {

// The arguments as views; nothing when one is NULL or not UTF-8 (checked in order).
std::optional<std::vector<std::string_view>> checked_arguments(std::initializer_list<const char*> arguments);

// NULL when an argument is NULL or not UTF-8 (checked in order), when the operation gives
// nothing or throws, or when its result holds a NUL byte; otherwise a new malloc'd copy.
char* string_entry(std::initializer_list<const char*> arguments,
                   const std::function<std::optional<std::string>(const std::vector<std::string_view>&)>& operation);

// nemo_tn_fst over a given set of grammar slots.
char* tn_fst(fst::GrammarSlots& grammars, const char* text, const char* language);

}  // namespace textnorm::api
