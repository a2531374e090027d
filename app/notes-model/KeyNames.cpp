/*
 * Turns a key code into display text by a linear search of one constant table. Entries marked as
 * translated pass through the interface-language lookup, the others are returned as stored, and a
 * code without an entry gets a numbered fallback.
 */
#include "app/notes-model/KeyNames.h"

#include <QString>
#include <algorithm>
#include <array>

#include "app/i18n/Localized.h"

namespace quillory {
namespace {

struct KeyName {
  std::uint16_t code;
  const char* name;
  bool translated;  // only the named keys go through the interface-language lookup
};

// The codes follow no alphabetical order (11 is "B", 8 is "C"), so the table is grouped by kind
// for reading and the search does not depend on its order. The size must equal the number of
// entries: a larger one would leave entries with code 0 and a null name, a smaller one does not
// compile.
constexpr std::array<KeyName, 74> kKeyNames{{
    // letters
    {0, "A", false}, {11, "B", false}, {8, "C", false}, {2, "D", false}, {14, "E", false}, {3, "F", false},
    {5, "G", false}, {4, "H", false}, {34, "I", false}, {38, "J", false}, {40, "K", false}, {37, "L", false},
    {46, "M", false}, {45, "N", false}, {31, "O", false}, {35, "P", false}, {12, "Q", false}, {15, "R", false},
    {1, "S", false}, {17, "T", false}, {32, "U", false}, {9, "V", false}, {13, "W", false}, {7, "X", false},
    {16, "Y", false}, {6, "Z", false},
    // digits
    {29, "0", false}, {18, "1", false}, {19, "2", false}, {20, "3", false}, {21, "4", false}, {23, "5", false},
    {22, "6", false}, {26, "7", false}, {28, "8", false}, {25, "9", false},
    // named keys
    {49, "Space", true}, {36, "Return", true}, {48, "Tab", true}, {51, "Delete", true},
    {117, "Forward Delete", true}, {53, "Escape", true}, {115, "Home", true}, {119, "End", true},
    {116, "Page Up", true}, {121, "Page Down", true}, {114, "Insert", true},
    // arrows
    {123, "\u2190", false}, {124, "\u2192", false}, {125, "\u2193", false}, {126, "\u2191", false},
    // punctuation
    {27, "-", false}, {24, "=", false}, {33, "[", false}, {30, "]", false}, {42, "\\", false}, {41, ";", false},
    {39, "'", false}, {43, ",", false}, {47, ".", false}, {44, "/", false}, {50, "`", false},
    // function keys
    {122, "F1", false}, {120, "F2", false}, {99, "F3", false}, {118, "F4", false}, {96, "F5", false},
    {97, "F6", false}, {98, "F7", false}, {100, "F8", false}, {101, "F9", false}, {109, "F10", false},
    {103, "F11", false}, {111, "F12", false},
}};

}  // namespace

std::string keyName(std::uint16_t keyCode) {
  auto found = std::find_if(kKeyNames.begin(), kKeyNames.end(), [&](const KeyName& key) { return key.code == keyCode; });
  // The number is put in after the lookup, so one translated pattern serves every unnamed code: 10
  // gives "Key 10" in English.
  if (found == kKeyNames.end()) return localizedQ("Key %1").arg(keyCode).toStdString();
  // For a translated entry the name in the table is also the lookup key, so rewording it there
  // changes what is looked up.
  return found->translated ? localized(found->name) : std::string(found->name);
}

}  // namespace quillory
