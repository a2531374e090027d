#pragma once
// The system shortcuts on the session bus: the running program owns the name
// "com.brindle.Quillory" and answers "Start dictation", "Get latest note", "Open the command bar"
// and a reopen request at
// the object "/com/brindle/Quillory". Only processes of the same user are served. Owning the name
// is also what makes the program run once: the first process to claim it runs, any other hands
// its request to that one and ends. The program's executable serves it itself, before it loads
// the rest of the program; the requests go on to a `ShortcutRequests` handed over once that exists.
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "app/shell/ShortcutRequests.h"

namespace quillory {

inline constexpr const char* kShortcutServiceName = "com.brindle.Quillory";
inline constexpr const char* kShortcutObjectPath = "/com/brindle/Quillory";
inline constexpr const char* kShortcutInterface = "com.brindle.Quillory.Shortcuts";

class SystemShortcutService final : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "com.brindle.Quillory.Shortcuts")
 public:
  explicit SystemShortcutService(QObject* parent = nullptr);

  enum class Claim {
    owned,          // this process owns the name and answers at the object
    heldElsewhere,  // another process owns the name: it is the running program
    unavailable,    // no session bus, or it refused: `problem` says why
  };
  // Serves the object and asks the bus for the name in one step that either owns it or fails (no
  // queueing), so of two processes that claim it at the same instant exactly one wins. Requests
  // that arrive before the program's loop runs wait in the loop's queue.
  Claim claim(QString& problem, QDBusConnection bus = QDBusConnection::sessionBus());
  // Where the requests go: handed over before the program's loop runs (requests wait in its queue
  // until then).
  void serve(ShortcutRequests& requests) { requests_ = &requests; }
  void setReopenHandler(std::function<void()> onReopen) { onReopen_ = std::move(onReopen); }
  // Told each time the command (or a key the desktop binds to it) starts or stops a dictation.
  void setStartDictationSeen(std::function<void()> seen) { startDictationSeen_ = std::move(seen); }

 public slots:
  void StartDictation();
  QString GetLatestNote();
  void OpenCommandBar();
  void Reopen();

 private:
  bool callerAllowed();
  ShortcutRequests* requests_ = nullptr;
  std::function<void()> onReopen_;
  std::function<void()> startDictationSeen_;
};

// A second program's side: what the running program answered.
struct ShortcutReply {
  enum class Kind {
    answered,    // the program took the request
    notRunning,  // no program owns the service name
    noAnswer,    // a program runs but did not answer in time, or refused; `text` says why
  };
  Kind kind = Kind::notRunning;
  std::string text;
  bool answered() const { return kind == Kind::answered; }
};

// How long a verb waits for the running program.
inline constexpr int kShortcutReplyTimeoutMs = 10000;

// From a second program that lost the claim to the running one ("quillory" asks on its own first).
ShortcutReply requestStartDictation();
ShortcutReply requestReopen();

}  // namespace quillory
