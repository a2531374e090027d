#pragma once
// One system-wide shortcut: taken from every application while registered, it runs its action on
// each press wherever the focus is, ignoring echoes within 0.15 s of the last press that fired.
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/clock/Clock.h"

namespace quillory {

class GlobalKeys;

class HotKeyController {
 public:
  // The record shortcut's controller has id 1, the palette shortcut's id 2.
  HotKeyController(GlobalKeys& keys, const Clock& clock, std::uint32_t id);
  ~HotKeyController();
  HotKeyController(const HotKeyController&) = delete;
  HotKeyController& operator=(const HotKeyController&) = delete;

  std::function<void()> action;

  // Does nothing while registered: to change the shortcut, unregister first. Failures are logged
  // and answered false (another program holds the combination).
  bool registerShortcut(std::int64_t modifiers, std::uint16_t keyCode);
  // What the shortcut does, for desktops that list it to the user.
  void describe(const std::string& action);
  void unregister();
  bool isRegistered() const { return registered_; }
  std::uint32_t id() const { return id_; }

  // The debounce step of a press that reached this controller.
  void handlePress();
  // Hands a press to the controller registered under `id`; unknown ids are ignored.
  static void routePress(std::uint32_t id);

 private:
  GlobalKeys& keys_;
  const Clock& clock_;
  std::uint32_t id_;
  bool registered_ = false;
  std::optional<SteadyTime> lastFire_;
};

// The older form of the shortcut settings: one modifier name and one key name.
// Index of a modifier name ("option", "command", "control", "shift"), 4 when unknown.
int legacyModifierIndex(const std::string& name);
// Index of a key name ("space", "a", "d", "r", "s", "v", "w"), 7 when unknown.
int legacyKeyIndex(const std::string& name);
// Index of the older key with this key code, 7 when none.
int legacyKeyIndexForKeyCode(std::uint16_t keyCode);
// The shortcut of an older pair, or none when either name is unknown.
struct LegacyShortcut {
  std::int64_t modifiers;
  std::uint16_t keyCode;
};
std::optional<LegacyShortcut> shortcutFromLegacy(const std::string& modifier, const std::string& key);
// The older pair (modifier name, key name) of a shortcut: exactly one modifier and one of the
// older keys; none otherwise.
std::optional<std::pair<std::string, std::string>> legacyPair(std::int64_t modifiers, std::uint16_t keyCode);

}  // namespace quillory
