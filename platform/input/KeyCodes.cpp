/*
 * Translates between virtual key codes and X11 keysyms through one table, searched by either
 * column, and turns a shortcut's modifier bits into an X11 mask. A key missing from the table has
 * no translation in either direction.
 */
#include "platform/input/KeyCodes.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include <array>
#include <utility>

namespace quillory::keys {
namespace {

struct Entry {
  std::uint16_t keyCode;
  unsigned long keysym;
};

// Codes follow no alphabetic or numeric order: 22 is the 6 key and 23 the 5 key. Each code and
// each keysym stands here once, so the first match is the only one and the two lookups undo each
// other; a new entry must keep that. Letters are listed in lower case, which the search by keysym
// relies on.
constexpr std::array kTable = {
    Entry{0, XK_a},         Entry{1, XK_s},           Entry{2, XK_d},
    Entry{3, XK_f},         Entry{4, XK_h},           Entry{5, XK_g},
    Entry{6, XK_z},         Entry{7, XK_x},           Entry{8, XK_c},
    Entry{9, XK_v},         Entry{11, XK_b},          Entry{12, XK_q},
    Entry{13, XK_w},        Entry{14, XK_e},          Entry{15, XK_r},
    Entry{16, XK_y},        Entry{17, XK_t},          Entry{18, XK_1},
    Entry{19, XK_2},        Entry{20, XK_3},          Entry{21, XK_4},
    Entry{22, XK_6},        Entry{23, XK_5},          Entry{24, XK_equal},
    Entry{25, XK_9},        Entry{26, XK_7},          Entry{27, XK_minus},
    Entry{28, XK_8},        Entry{29, XK_0},          Entry{30, XK_bracketright},
    Entry{31, XK_o},        Entry{32, XK_u},          Entry{33, XK_bracketleft},
    Entry{34, XK_i},        Entry{35, XK_p},          Entry{36, XK_Return},
    Entry{37, XK_l},        Entry{38, XK_j},          Entry{39, XK_apostrophe},
    Entry{40, XK_k},        Entry{41, XK_semicolon},  Entry{42, XK_backslash},
    Entry{43, XK_comma},    Entry{44, XK_slash},      Entry{45, XK_n},
    Entry{46, XK_m},        Entry{47, XK_period},     Entry{48, XK_Tab},
    Entry{49, XK_space},    Entry{50, XK_grave},      Entry{51, XK_BackSpace},
    Entry{53, XK_Escape},   Entry{54, XK_Super_R},    Entry{55, XK_Super_L},
    Entry{56, XK_Shift_L},  Entry{57, XK_Caps_Lock},  Entry{58, XK_Alt_L},
    Entry{59, XK_Control_L}, Entry{60, XK_Shift_R},   Entry{61, XK_Alt_R},
    Entry{62, XK_Control_R}, Entry{64, XK_F17},       Entry{65, XK_KP_Decimal},
    Entry{67, XK_KP_Multiply}, Entry{69, XK_KP_Add},  Entry{71, XK_Num_Lock},
    Entry{75, XK_KP_Divide}, Entry{76, XK_KP_Enter},  Entry{78, XK_KP_Subtract},
    Entry{79, XK_F18},      Entry{80, XK_F19},        Entry{81, XK_KP_Equal},
    Entry{82, XK_KP_0},     Entry{83, XK_KP_1},       Entry{84, XK_KP_2},
    Entry{85, XK_KP_3},     Entry{86, XK_KP_4},       Entry{87, XK_KP_5},
    Entry{88, XK_KP_6},     Entry{89, XK_KP_7},       Entry{90, XK_F20},
    Entry{91, XK_KP_8},     Entry{92, XK_KP_9},       Entry{96, XK_F5},
    Entry{97, XK_F6},       Entry{98, XK_F7},         Entry{99, XK_F3},
    Entry{100, XK_F8},      Entry{101, XK_F9},        Entry{103, XK_F11},
    Entry{105, XK_F13},     Entry{106, XK_F16},       Entry{107, XK_F14},
    Entry{109, XK_F10},     Entry{111, XK_F12},       Entry{113, XK_F15},
    Entry{114, XK_Insert},  Entry{115, XK_Home},      Entry{116, XK_Page_Up},
    Entry{117, XK_Delete},  Entry{118, XK_F4},        Entry{119, XK_End},
    Entry{120, XK_F2},      Entry{121, XK_Page_Down}, Entry{122, XK_F1},
    Entry{123, XK_Left},    Entry{124, XK_Right},     Entry{125, XK_Down},
    Entry{126, XK_Up},
};

}  // namespace

// Code 0 is a real key, the letter A, so a missing code has to be told by an empty optional and
// not by zero. Code 36 gives XK_Return, while 10 has no entry and gives none.
std::optional<unsigned long> keysymForKeyCode(std::uint16_t keyCode) {
  for (const Entry& e : kTable) {
    if (e.keyCode == keyCode) return e.keysym;
  }
  return std::nullopt;
}

std::optional<std::uint16_t> keyCodeForKeysym(unsigned long keysym) {
  // Both alphabets are unbroken runs in the same order, so one offset turns upper case into lower:
  // XK_C, 0x43, becomes 0x63, which is XK_c and is found as code 8. Only letters are folded this
  // way; a shifted symbol such as XK_exclam finds nothing.
  if (keysym >= XK_A && keysym <= XK_Z) keysym += XK_a - XK_A;
  for (const Entry& e : kTable) {
    if (e.keysym == keysym) return e.keyCode;
  }
  return std::nullopt;
}

// Tests each bit by itself, so combinations add up: 9, Command with Shift, gives Mod4Mask |
// ShiftMask. Other bits are ignored. The value -1, which GlobalKeys uses for any modifiers, has
// every bit set and would come out as all four masks together, so a caller has to handle it before
// coming here.
unsigned int x11ModifierMask(std::int64_t modifiers) {
  unsigned int mask = 0;
  if (modifiers & Command) mask |= Mod4Mask;
  if (modifiers & Option) mask |= Mod1Mask;
  if (modifiers & Control) mask |= ControlMask;
  if (modifiers & Shift) mask |= ShiftMask;
  return mask;
}

}  // namespace quillory::keys
