#pragma once
// GlobalKeys in a Wayland session, where no program may grab or observe keys itself: shortcuts
// (the grabs and the observed keys alike) are shortcuts of the portal's GlobalShortcuts session,
// named by their keys so that the desktop keeps the user's choice between runs; synthesized keys
// go through the portal's RemoteDesktop keyboard, else through `fallbackKeys` (the compositor's
// virtual keyboard, where it offers one). A key is down while its shortcut is active: the
// desktop tells nothing of other keys.
//
// Lives on the Qt thread of its bus connection.
#include <QObject>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "platform/input/GlobalKeys.h"
#include "platform/input/portal/PortalKeyboard.h"
#include "platform/input/portal/PortalShortcuts.h"

struct xkb_context;
struct xkb_keymap;

namespace quillory {

class PortalGlobalKeys final : public GlobalKeys {
 public:
  // Sends one key press (true) or release (false) by keysym; false when it could not.
  using KeySender = std::function<bool(unsigned long keysym, bool pressed)>;
  // The grab status of a shortcut the desktop cannot take (no GlobalShortcuts interface, or the
  // user refused it).
  static constexpr int kShortcutsUnavailable = 1;
  static constexpr int kNoKeyName = 2;

  // `withClipboard`: the portal's keyboard session asks for the desktop's clipboard too.
  PortalGlobalKeys(const QDBusConnection& bus, const std::filesystem::path& restoreTokenFile,
                   KeySender fallbackKeys = nullptr, bool withClipboard = false);
  ~PortalGlobalKeys() override;

  portal::PortalShortcuts& shortcuts() { return *shortcuts_; }
  portal::PortalKeyboard& keyboard() { return *keyboard_; }
  // Whether a key can be synthesized now.
  bool canPostKeys() const;

  int grab(int id, std::int64_t modifiers, std::uint16_t keyCode, Handler handler) override;
  // False once the portal turned out to have no GlobalShortcuts, or the user refused them.
  bool offersShortcuts() const override;
  void ungrab(int id) override;
  bool isGrabbed(int id) override;
  // The desktop's shortcut settings show the action, not the keys, so that it still reads right
  // once the user has given it other keys there.
  void describe(int id, const std::string& action) override;
  bool observe(int id, std::uint16_t keyCode, Handler handler) override;
  void unobserve(int id) override;
  // Once the portal's answer to the binding lists the shortcut of the id's keys.
  bool isConfirmed(int id) const override;
  bool isKeyDown(std::uint16_t keyCode) override;
  bool postKey(std::uint16_t keyCode, std::int64_t modifiers) override;
  // By the XKB key code of the default keymap (the evdev code plus 8, which the Wayland and X11
  // platforms of Qt both report).
  std::optional<std::uint16_t> keyCodeForScanCode(std::uint32_t scanCode) override;

 private:
  struct Binding {
    QString trigger;
    std::uint16_t keyCode = 0;
    bool observer = false;  // presses only
    Handler handler;
  };
  void rebind();
  void dispatch(const QString& trigger, bool pressed);
  bool sendKeysym(unsigned long keysym, bool pressed);

  std::unique_ptr<portal::PortalShortcuts> shortcuts_;
  std::unique_ptr<portal::PortalKeyboard> keyboard_;
  KeySender fallback_;
  // Grabs and observers by id, apart so that an observer and a grab may share an id.
  std::map<int, Binding> grabs_;
  std::map<int, Binding> observers_;
  std::map<int, QString> descriptions_;
  std::map<QString, bool> repeat_;  // a press seen and its release not yet
  xkb_context* xkb_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
};

}  // namespace quillory
