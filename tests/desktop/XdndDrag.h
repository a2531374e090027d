#pragma once
// Pointer work on the X server of the desktop harness, as another client does it: a drag of one
// file onto a window by the XDND protocol (version 5), a click at a point of the screen, and a
// program's top-level window found by its process and title.
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <string>

struct _XDisplay;
union _XEvent;

namespace quillory::testing {

// A drag from a window of the test's own X connection: enter, position, the target's status,
// drop, the file's address handed over through the selection, and the target's finish. The
// target may be a window of this process, whose Qt loop waits for the selection: the drag runs on
// a thread of its own (touching only its own X connection) while this thread runs the Qt loop.
class XdndDrag {
 public:
  XdndDrag();
  ~XdndDrag();
  XdndDrag(const XdndDrag&) = delete;
  XdndDrag& operator=(const XdndDrag&) = delete;

  // Drops `uriList` at (x, y) of the window `target`. Empty when the target took the drop and
  // finished; else what went wrong.
  std::string drop(unsigned long target, const QString& uriList, int x, int y);

 private:
  std::string dragTo(unsigned long target, const QByteArray& data, int x, int y);
  unsigned long atom(const char* name);
  void send(unsigned long target, const char* type, std::array<long, 5> data);
  bool waitFor(const char* type, const std::function<void(const long*)>& seen);
  void answer(const _XEvent& request, unsigned long uriType, const QByteArray& data);

  _XDisplay* display_ = nullptr;
  unsigned long source_ = 0;
};

// A press and release of the first mouse button at (x, y) of the screen, through XTest.
bool clickAt(int x, int y);
// The pointer moved to (x, y) of the screen, through XTest, and left there.
bool movePointerTo(int x, int y);
// The mapped top-level window of the process `pid` whose title is `title`.
std::optional<unsigned long> topLevelWindow(long long pid, const std::string& title);

}  // namespace quillory::testing
