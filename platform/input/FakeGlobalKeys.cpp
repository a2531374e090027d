/*
 * Plays the desktop's part in memory: grabs and observers fill public maps that a test can also
 * edit, and played presses and releases call the handlers stored there. A press remembers which
 * grab took the key, so its release reaches that grab without asking for modifiers.
 */
#include "platform/input/FakeGlobalKeys.h"

namespace quillory {

int FakeGlobalKeys::grab(int id, std::int64_t modifiers, std::uint16_t keyCode, Handler handler) {
  // Erased before the refusals, so a failed grab also ends the earlier one under this id.
  grabs.erase(id);
  ++grabAttempts[id];
  if (!offers) return 1;
  if (auto it = refuse.find(keyCode); it != refuse.end()) return it->second;
  if (auto it = refuseId.find(id); it != refuseId.end()) return it->second;
  grabs[id] = GrabEntry{modifiers, keyCode, std::move(handler)};
  return 0;
}

bool FakeGlobalKeys::observe(int id, std::uint16_t keyCode, Handler handler) {
  if (!canObserve) return false;
  observers[id] = {keyCode, std::move(handler)};
  return true;
}

bool FakeGlobalKeys::postKey(std::uint16_t keyCode, std::int64_t modifiers) {
  posted.push_back(Posted{keyCode, modifiers});
  if (onPost) onPost(posted.back());
  return canPost;
}

std::optional<std::uint16_t> FakeGlobalKeys::keyCodeForScanCode(std::uint32_t scanCode) {
  // Accepts 8 to 65543, which become 0 to 65535; scan code 44 gives key code 36.
  if (scanCode < 8 || scanCode > 0xffff + 8u) return std::nullopt;
  return static_cast<std::uint16_t>(scanCode - 8);
}

bool FakeGlobalKeys::press(std::uint16_t keyCode, std::int64_t modifiers, bool isRepeat) {
  // Handlers are copied out first, so one that adds or removes observers cannot disturb the loop
  // over the map.
  std::vector<Handler> watchers;
  for (auto& [id, entry] : observers) {
    if (entry.first == keyCode) watchers.push_back(entry.second);
  }
  for (auto& w : watchers) w(KeyEvent{KeyEvent::Type::Press, isRepeat});
  // The map runs in id order, so the lowest matching id takes the press.
  for (auto& [id, g] : grabs) {
    if (g.keyCode != keyCode) continue;
    if (g.modifiers != kAnyModifiers && g.modifiers != modifiers) continue;
    engaged_[keyCode] = id;
    // The copy keeps the function alive if the handler ungrabs its own id.
    Handler h = g.handler;
    h(KeyEvent{KeyEvent::Type::Press, isRepeat});
    return true;
  }
  return false;
}

bool FakeGlobalKeys::release(std::uint16_t keyCode) {
  auto it = engaged_.find(keyCode);
  if (it == engaged_.end()) return false;
  const int id = it->second;
  engaged_.erase(it);
  auto g = grabs.find(id);
  // The grab may have been removed between press and release; the release then reaches nobody.
  if (g == grabs.end()) return false;
  Handler h = g->second.handler;
  h(KeyEvent{KeyEvent::Type::Release, false});
  return true;
}

}  // namespace quillory
