#pragma once
// Gives memory back once the program's last window has closed. A window's views, engines and
// images are freed when it goes, but the heap keeps the freed pages, and Qt's pixmap cache keeps
// what it drew: some tens of megabytes after the notes and settings windows. A while after a
// window hides (its deferred deletions have run by then), when no top-level window is visible,
// the pixmap cache is emptied and the heap's free pages are handed back (`malloc_trim`). Main
// thread; installed on the application for as long as it lives.
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

namespace quillory {

class MemoryTrim final : public QObject {
 public:
  // `trim` gives memory back (the program's: `trimMemory`); `delay` is how long after the last
  // hide it runs.
  explicit MemoryTrim(std::function<void()> trim = trimMemory,
                      std::chrono::milliseconds delay = std::chrono::milliseconds(1500), QObject* parent = nullptr);
  ~MemoryTrim() override;

  // Empties Qt's pixmap cache and returns the heap's free pages to the system.
  static void trimMemory();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void settle();

  std::function<void()> trim_;
  QTimer timer_;
};

}  // namespace quillory
