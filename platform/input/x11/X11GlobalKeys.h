#pragma once
// GlobalKeys on an X11 display: XGrabKey on the root window (with the Caps Lock and Num Lock
// variants), XInput2 raw key events for observing, XQueryKeymap for key state and XTest for
// synthesized keys. Autorepeat is told apart with Xkb's detectable autorepeat. Events are read on
// the Qt event loop of the thread that creates the object.
#include <QObject>
#include <map>
#include <memory>
#include <set>

#include "platform/input/GlobalKeys.h"

struct _XDisplay;
class QSocketNotifier;

namespace quillory {

class X11GlobalKeys final : public QObject, public GlobalKeys {
  Q_OBJECT
 public:
  // Opens its own connection to the display named by DISPLAY; see isOpen().
  explicit X11GlobalKeys(QObject* parent = nullptr);
  ~X11GlobalKeys() override;
  bool isOpen() const { return display_ != nullptr; }

  int grab(int id, std::int64_t modifiers, std::uint16_t keyCode, Handler handler) override;
  void ungrab(int id) override;
  bool isGrabbed(int id) override;
  bool observe(int id, std::uint16_t keyCode, Handler handler) override;
  void unobserve(int id) override;
  bool isKeyDown(std::uint16_t keyCode) override;
  bool postKey(std::uint16_t keyCode, std::int64_t modifiers) override;
  std::optional<std::uint16_t> keyCodeForScanCode(std::uint32_t scanCode) override;

  // Reads and dispatches the events that are waiting (also run by the socket notifier).
  void processEvents();

 private:
  struct Grab {
    unsigned int x11Code = 0;
    unsigned int mask = 0;
    bool any = false;
    Handler handler;
  };
  struct Observer {
    unsigned int x11Code = 0;
    Handler handler;
  };
  unsigned int x11KeyCode(std::uint16_t keyCode) const;
  void release(const Grab& grab);
  void selectRawEvents();
  void dispatchQueuedLater();

  _XDisplay* display_ = nullptr;
  std::unique_ptr<QSocketNotifier> notifier_;
  unsigned int numLockMask_ = 0;
  int xiOpcode_ = -1;
  std::map<int, Grab> grabs_;
  std::map<int, Observer> observers_;
  std::set<unsigned int> down_;  // keys whose press went to a grab and whose release is pending
};

}  // namespace quillory
