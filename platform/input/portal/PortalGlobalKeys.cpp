/*
 * Turns grabs and observers into one set of portal shortcuts and routes the portal's presses and
 * releases back to their handlers. A change to either map hands the whole set over again, and an
 * incoming trigger is matched to its bindings by the trigger string, so that string ties the two
 * directions together. Synthesized keys take a separate path: the portal's keyboard while its
 * session is ready, else the fallback sender.
 */
#include "platform/input/portal/PortalGlobalKeys.h"

#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <set>
#include <vector>

#include "platform/input/KeyCodes.h"

namespace quillory {

using portal::PortalKeyboard;
using portal::PortalShortcuts;

PortalGlobalKeys::PortalGlobalKeys(const QDBusConnection& bus, const std::filesystem::path& restoreTokenFile,
                                   KeySender fallbackKeys, bool withClipboard)
    : shortcuts_(std::make_unique<PortalShortcuts>(bus)),
      keyboard_(std::make_unique<PortalKeyboard>(bus, restoreTokenFile, withClipboard)),
      fallback_(std::move(fallbackKeys)) {
  shortcuts_->onKey = [this](const QString& trigger, bool pressed) { dispatch(trigger, pressed); };
  // The callback is looked up at each answer, so an owner may set onConfirmedChanged after
  // construction.
  shortcuts_->onBound = [this] {
    if (onConfirmedChanged) onConfirmedChanged();
  };
  xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  // If either step fails, keymap_ stays null and keyCodeForScanCode answers nullopt; nothing else
  // here depends on the keymap.
  if (xkb_ != nullptr) keymap_ = xkb_keymap_new_from_names(xkb_, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
}

PortalGlobalKeys::~PortalGlobalKeys() {
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  if (xkb_ != nullptr) xkb_context_unref(xkb_);
}

// Mirrors the choice in sendKeysym: a fallback counts at once, even while the portal's session is
// still starting.
bool PortalGlobalKeys::canPostKeys() const {
  return keyboard_->state() == PortalKeyboard::State::Ready || static_cast<bool>(fallback_);
}

void PortalGlobalKeys::rebind() {
  // One shortcut per trigger: a grab and an observer of the same keys share it.
  std::vector<PortalShortcuts::Shortcut> wanted;
  std::set<QString> seen;
  // Grabs come first, so where a grab and an observer share a trigger, the grab's description is
  // the one shown. Grab 1 and observer 3, both on Escape, give one shortcut with the text of id 1.
  for (const auto* bindings : {&grabs_, &observers_}) {
    for (const auto& [id, binding] : *bindings) {
      if (!seen.insert(binding.trigger).second) continue;
      const auto described = descriptions_.find(id);
      wanted.push_back({binding.trigger,
                        described != descriptions_.end() ? described->second : QStringLiteral("Quillory"),
                        binding.trigger});
    }
  }
  shortcuts_->setShortcuts(std::move(wanted));
}

bool PortalGlobalKeys::offersShortcuts() const {
  const auto state = shortcuts_->state();
  return state != PortalShortcuts::State::Unavailable && state != PortalShortcuts::State::Refused;
}

int PortalGlobalKeys::grab(int id, std::int64_t modifiers, std::uint16_t keyCode, Handler handler) {
  // Refused before anything is stored, so a failed grab leaves an earlier binding of the id as it
  // was.
  if (!offersShortcuts()) return kShortcutsUnavailable;
  const QString trigger = portal::triggerFor(modifiers, keyCode);
  if (trigger.isEmpty()) return kNoKeyName;
  // A second grab under the same id replaces the first. The 0 returned below means accepted, not
  // yet bound: isConfirmed tells when the portal has answered.
  grabs_[id] = Binding{trigger, keyCode, false, std::move(handler)};
  rebind();
  return 0;
}

void PortalGlobalKeys::describe(int id, const std::string& action) {
  // Stored without binding again, so the text must be set before the grab or observe that is to
  // carry it.
  descriptions_[id] = QString::fromStdString(action);
}

void PortalGlobalKeys::ungrab(int id) {
  if (grabs_.erase(id) > 0) rebind();
}

// After a refusal the binding is still in the map, hence the second condition.
bool PortalGlobalKeys::isGrabbed(int id) { return grabs_.count(id) > 0 && offersShortcuts(); }

bool PortalGlobalKeys::observe(int id, std::uint16_t keyCode, Handler handler) {
  if (!offersShortcuts()) return false;
  const QString trigger = portal::triggerFor(0, keyCode);
  if (trigger.isEmpty()) return false;
  observers_[id] = Binding{trigger, keyCode, true, std::move(handler)};
  rebind();
  return true;
}

bool PortalGlobalKeys::isConfirmed(int id) const {
  for (const auto* bindings : {&grabs_, &observers_}) {
    // Where a grab and an observer share an id, the grab's trigger answers for both.
    if (auto found = bindings->find(id); found != bindings->end()) return shortcuts_->isInForce(found->second.trigger);
  }
  return false;
}

void PortalGlobalKeys::unobserve(int id) {
  if (observers_.erase(id) > 0) rebind();
}

void PortalGlobalKeys::dispatch(const QString& trigger, bool pressed) {
  KeyEvent event;
  event.type = pressed ? KeyEvent::Type::Press : KeyEvent::Type::Release;
  if (pressed) {
    // A trigger not in the map reads as false, so press, press, release gives isRepeat false,
    // true, false. The release erases the entry, and the next press counts as a first one again.
    event.isRepeat = repeat_[trigger];
    repeat_[trigger] = true;
  } else {
    repeat_.erase(trigger);
  }
  // Handlers may change the bindings: call copies.
  std::vector<Handler> handlers;
  for (const auto& [id, binding] : grabs_) {
    if (binding.trigger == trigger) handlers.push_back(binding.handler);
  }
  for (const auto& [id, binding] : observers_) {
    if (binding.trigger == trigger && pressed) handlers.push_back(binding.handler);
  }
  for (auto& handler : handlers) {
    if (handler) handler(event);
  }
}

bool PortalGlobalKeys::isKeyDown(std::uint16_t keyCode) {
  for (const auto* bindings : {&grabs_, &observers_}) {
    for (const auto& [id, binding] : *bindings) {
      // Compares the key alone, whatever modifiers its trigger has; a key without a binding reads
      // as up.
      if (binding.keyCode == keyCode && shortcuts_->isHeld(binding.trigger)) return true;
    }
  }
  return false;
}

bool PortalGlobalKeys::sendKeysym(unsigned long keysym, bool pressed) {
  if (keyboard_->state() == PortalKeyboard::State::Ready) return keyboard_->sendKeysym(keysym, pressed);
  return fallback_ && fallback_(keysym, pressed);
}

bool PortalGlobalKeys::postKey(std::uint16_t keyCode, std::int64_t modifiers) {
  const auto keysym = keys::keysymForKeyCode(keyCode);
  if (!keysym) return false;
  std::vector<unsigned long> held;
  const std::array<std::pair<std::int64_t, unsigned long>, 4> order = {
      std::pair{keys::Control, XK_Control_L}, std::pair{keys::Shift, XK_Shift_L},
      std::pair{keys::Option, XK_Alt_L}, std::pair{keys::Command, XK_Super_L}};
  for (const auto& [bit, sym] : order) {
    if ((modifiers & bit) != 0) held.push_back(sym);
  }
  bool sent = true;
  // The call stands before `&& sent`, so the remaining modifiers are still pressed after one has
  // failed. The key itself is then left out, since without its modifier it would type something
  // else.
  for (unsigned long sym : held) sent = sendKeysym(sym, true) && sent;
  sent = sent && sendKeysym(*keysym, true);
  // Every key pressed is released, whatever failed, so that no modifier stays down.
  sendKeysym(*keysym, false);
  // Released in reverse: Control and Shift with V go out as Control, Shift, V down, then V, Shift,
  // Control up. Failures here do not change the result.
  for (auto it = held.rbegin(); it != held.rend(); ++it) sendKeysym(*it, false);
  return sent;
}

std::optional<std::uint16_t> PortalGlobalKeys::keyCodeForScanCode(std::uint32_t scanCode) {
  if (keymap_ == nullptr) return std::nullopt;
  const xkb_keysym_t* syms = nullptr;
  // Layout 0, level 0: the key's own symbol, whatever modifiers were held.
  if (xkb_keymap_key_get_syms_by_level(keymap_, scanCode, 0, 0, &syms) < 1) return std::nullopt;
  return keys::keyCodeForKeysym(syms[0]);
}

}  // namespace quillory
