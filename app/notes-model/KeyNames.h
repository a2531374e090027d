#pragma once
// The names under which keys are shown to the user, by virtual key code.
#include <cstdint>
#include <string>

namespace quillory {

// Letters, digits, arrows, punctuation and function keys are shown as they stand; the named keys
// ("Space", "Return", ...) in the interface language. A code without a name reads "Key 65".
std::string keyName(std::uint16_t keyCode);

}  // namespace quillory
