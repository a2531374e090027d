#pragma once
// Keyboard input of the whole desktop: shortcuts grabbed from every application, keys observed
// without taking them, the state of the keys, and synthesized key presses.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quillory {

struct KeyEvent {
  enum class Type { Press, Release };
  Type type = Type::Press;
  // A press the keyboard repeats while the key is held (the key has not been released yet).
  bool isRepeat = false;
};

class GlobalKeys {
 public:
  using Handler = std::function<void(const KeyEvent&)>;
  // A modifiers value that matches the key with any modifiers held.
  static constexpr std::int64_t kAnyModifiers = -1;

  virtual ~GlobalKeys() = default;

  // Takes the key with exactly these modifiers (Caps Lock and Num Lock do not matter) from every
  // application: its presses and releases go to `handler` and to no window. Answers 0 on success,
  // else the error status of the window system (the combination belongs to another program).
  // A second grab under the same id replaces the first.
  virtual int grab(int id, std::int64_t modifiers, std::uint16_t keyCode, Handler handler) = 0;
  // Whether the desktop lets the program have shortcuts at all: where it does not, every grab
  // fails, whichever keys it asks for and whatever other programs hold.
  virtual bool offersShortcuts() const { return true; }
  virtual void ungrab(int id) = 0;
  // Whether the grab under this id is still in force (a lost connection to the display ends it).
  virtual bool isGrabbed(int id) = 0;
  // What the grab or observer under this id does ("Start or stop dictation"), for desktops that
  // list a program's shortcuts for the user to rebind; said before the grab.
  virtual void describe(int /*id*/, const std::string& /*action*/) {}

  // Reports presses of the key, whatever the modifiers and the focus, without taking them from
  // the application that receives them. Answers false when the desktop cannot report them.
  virtual bool observe(int id, std::uint16_t keyCode, Handler handler) = 0;
  virtual void unobserve(int id) = 0;
  // Whether the desktop confirmed the keys of the grab or observer under this id: one that takes
  // them asynchronously may accept a binding and still leave a key out. True where a grab or an
  // observation that succeeded is in force at once.
  virtual bool isConfirmed(int /*id*/) const { return true; }
  // Told when what `isConfirmed` answers may have changed.
  std::function<void()> onConfirmedChanged;

  // Whether the key is held down right now.
  virtual bool isKeyDown(std::uint16_t keyCode) = 0;

  // Presses and releases the key with these modifiers held, as if typed (modifier keys pressed
  // first and released last). Answers false when the key could not be synthesized.
  virtual bool postKey(std::uint16_t keyCode, std::int64_t modifiers) = 0;

  // The virtual key code of a key that a window of the program received, by the key's hardware
  // code (the window system's own key number), read without modifiers so that Shift+3 is still
  // the key 3. None for a key without a virtual key code.
  virtual std::optional<std::uint16_t> keyCodeForScanCode(std::uint32_t scanCode) = 0;
};

}  // namespace quillory
