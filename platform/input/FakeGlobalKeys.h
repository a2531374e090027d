#pragma once
// Test double of GlobalKeys: grabs and observers are kept in tables, key presses are played by
// the test, and synthesized keys are recorded.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/input/GlobalKeys.h"

namespace quillory {

class FakeGlobalKeys final : public GlobalKeys {
 public:
  struct GrabEntry {
    std::int64_t modifiers = 0;
    std::uint16_t keyCode = 0;
    Handler handler;
  };
  struct Posted {
    std::uint16_t keyCode = 0;
    std::int64_t modifiers = 0;
    bool operator==(const Posted&) const = default;
  };

  int grab(int id, std::int64_t modifiers, std::uint16_t keyCode, Handler handler) override;
  void ungrab(int id) override { grabs.erase(id); }
  bool offersShortcuts() const override { return offers; }
  bool isConfirmed(int id) const override { return unconfirmed.count(id) == 0; }
  bool isGrabbed(int id) override { return grabs.count(id) > 0; }
  bool observe(int id, std::uint16_t keyCode, Handler handler) override;
  void unobserve(int id) override { observers.erase(id); }
  bool isKeyDown(std::uint16_t keyCode) override { return held.count(keyCode) > 0; }
  bool postKey(std::uint16_t keyCode, std::int64_t modifiers) override;
  // The fake numbers hardware keys as an X server with an evdev keyboard does: key code + 8.
  std::optional<std::uint16_t> keyCodeForScanCode(std::uint32_t scanCode) override;
  static constexpr std::uint32_t scanCodeOf(std::uint16_t keyCode) { return keyCode + 8u; }

  // Delivers a key event to the grab of that key and modifiers; answers whether one took it.
  bool press(std::uint16_t keyCode, std::int64_t modifiers, bool isRepeat = false);
  bool release(std::uint16_t keyCode);

  std::map<int, GrabEntry> grabs;
  std::map<int, std::pair<std::uint16_t, Handler>> observers;
  std::set<std::uint16_t> held;        // keys reported as down by isKeyDown
  std::vector<Posted> posted;          // synthesized keys, in order
  std::map<std::uint16_t, int> refuse;  // key codes whose grab fails, with the status to answer
  std::map<int, int> refuseId;          // grab ids that fail, with the status to answer
  std::map<int, int> grabAttempts;      // grab calls per id
  bool canObserve = true;
  bool offers = true;  // false: the desktop gives no shortcuts, and every grab fails
  std::set<int> unconfirmed;  // ids whose keys the desktop has not confirmed
  bool canPost = true;  // false: postKey records the key and answers that it was not sent
  std::function<void(const Posted&)> onPost;  // runs after each synthesized key

 private:
  std::map<std::uint16_t, int> engaged_;  // key -> id of the grab that took its press
};

}  // namespace quillory
