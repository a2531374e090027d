/*
 * Turns presses of a grabbed key combination into debounced calls of a controller's action. A
 * grab's callback knows only the controller's id; routePress looks that up in a table shared by
 * the whole process, and handlePress then decides whether the press counts. Registering adds the
 * table entry, unregistering or destruction takes it out. The functions at the end translate
 * between the older name pairs and modifier bits with key codes, using two fixed tables.
 */
#include "app/shell/HotKeyController.h"

#include <array>
#include <map>
#include <string>

#include "app/shell/HotKeyLog.h"
#include "platform/input/GlobalKeys.h"

namespace quillory {
namespace {

constexpr double kDebounceSeconds = 0.15;
// Grab ids of the hot keys in GlobalKeys; other users of GlobalKeys take ids from 10 on.
constexpr int kGrabIdBase = 0;

// Maps ids to controllers it does not own. Being a function-local static, it is built on first
// use, whatever the order of static initialization.
std::map<std::uint32_t, HotKeyController*>& registry() {
  static std::map<std::uint32_t, HotKeyController*> table;
  return table;
}

struct LegacyModifier {
  const char* name;
  std::int64_t bit;
};
// The position here is the index legacyModifierIndex returns, so the order matters. The functions
// below spell out the length, 4, as their "unknown" answer; a new entry means changing those
// literals too.
constexpr std::array<LegacyModifier, 4> kModifiers = {
    LegacyModifier{"option", 2}, LegacyModifier{"command", 1}, LegacyModifier{"control", 4},
    LegacyModifier{"shift", 8}};

struct LegacyKey {
  const char* name;
  std::uint16_t keyCode;
};
// The same holds here, with 7 as the "unknown" index.
constexpr std::array<LegacyKey, 7> kKeys = {LegacyKey{"space", 49}, LegacyKey{"a", 0}, LegacyKey{"d", 2},
                                            LegacyKey{"r", 15},     LegacyKey{"s", 1}, LegacyKey{"v", 9},
                                            LegacyKey{"w", 13}};

}  // namespace

HotKeyController::HotKeyController(GlobalKeys& keys, const Clock& clock, std::uint32_t id)
    : keys_(keys), clock_(clock), id_(id) {}

// Another controller registered later under the same id would have replaced the entry; the pointer
// comparison keeps that one reachable.
HotKeyController::~HotKeyController() {
  auto it = registry().find(id_);
  if (it != registry().end() && it->second == this) registry().erase(it);
}

void HotKeyController::describe(const std::string& action) {
  keys_.describe(kGrabIdBase + static_cast<int>(id_), action);
}

bool HotKeyController::registerShortcut(std::int64_t modifiers, std::uint16_t keyCode) {
  if (registered_) return true;
  // The callback captures this copy and not the controller, so a press delivered after destruction
  // ends in a failed lookup.
  const std::uint32_t id = id_;
  const int status = keys_.grab(kGrabIdBase + static_cast<int>(id_), modifiers, keyCode,
                                [id](const KeyEvent& event) {
                                  // Only a first press counts; repeats of a held key are not presses.
                                  if (event.type == KeyEvent::Type::Press && !event.isRepeat) routePress(id);
                                });
  // Any status but 0 is a refusal. Neither the flag nor the table has been touched yet, so a later
  // attempt starts afresh.
  if (status != 0) {
    hotKeyLog().process("Brindle failed to register hot key " + std::to_string(id_) + ": " +
                        std::to_string(status));
    return false;
  }
  registered_ = true;
  registry()[id_] = this;
  return true;
}

// A second call skips the ungrab. lastFire_ is kept, so the debounce carries over to the next
// registration.
void HotKeyController::unregister() {
  if (registered_) keys_.ungrab(kGrabIdBase + static_cast<int>(id_));
  registered_ = false;
  registry().erase(id_);
}

void HotKeyController::handlePress() {
  const SteadyTime now = clock_.now();
  // A swallowed press does not move lastFire_. With presses at 0, 0.1 and 0.2 s, the first and
  // third fire; counting from the echo would leave a gap of 0.1 s and lose the third.
  if (!lastFire_ || Seconds(now - *lastFire_).count() >= kDebounceSeconds) {
    lastFire_ = now;
    if (action) action();
    return;
  }
  hotKeyLog().debug("hot key " + std::to_string(id_) + " press swallowed as a debounce echo");
}

void HotKeyController::routePress(std::uint32_t id) {
  auto it = registry().find(id);
  if (it != registry().end()) it->second->handlePress();
}

int legacyModifierIndex(const std::string& name) {
  for (std::size_t i = 0; i < kModifiers.size(); ++i) {
    if (name == kModifiers[i].name) return static_cast<int>(i);
  }
  return 4;
}

int legacyKeyIndex(const std::string& name) {
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    if (name == kKeys[i].name) return static_cast<int>(i);
  }
  return 7;
}

int legacyKeyIndexForKeyCode(std::uint16_t keyCode) {
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    if (kKeys[i].keyCode == keyCode) return static_cast<int>(i);
  }
  return 7;
}

std::optional<LegacyShortcut> shortcutFromLegacy(const std::string& modifier, const std::string& key) {
  const int m = legacyModifierIndex(modifier);
  const int k = legacyKeyIndex(key);
  // Must come before the indexing, since 4 and 7 lie just past the ends of the tables. "option"
  // and "space" give 0 and 0, hence bit 2 and key code 49.
  if (m >= 4 || k >= 7) return std::nullopt;
  return LegacyShortcut{kModifiers[m].bit, kKeys[k].keyCode};
}

std::optional<std::pair<std::string, std::string>> legacyPair(std::int64_t modifiers, std::uint16_t keyCode) {
  const char* modifier = nullptr;
  // Matches the whole mask, not single bits: 3, option with command, falls to the default, and so
  // does 0.
  switch (modifiers) {
    case 1: modifier = "command"; break;
    case 2: modifier = "option"; break;
    case 4: modifier = "control"; break;
    case 8: modifier = "shift"; break;
    default: return std::nullopt;
  }
  const int k = legacyKeyIndexForKeyCode(keyCode);
  if (k >= 7) return std::nullopt;
  return std::pair<std::string, std::string>{modifier, kKeys[k].name};
}

}  // namespace quillory
