#pragma once
// The system shortcuts on the session bus: the running program owns the name
// "com.brindle.Quillory" and answers "Start dictation", "Get latest note" and a reopen request at
// the object "/com/brindle/Quillory". Only processes of the same user are served.
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

namespace quillory {

class IntentBridge;

inline constexpr const char* kShortcutServiceName = "com.brindle.Quillory";
inline constexpr const char* kShortcutObjectPath = "/com/brindle/Quillory";
inline constexpr const char* kShortcutInterface = "com.brindle.Quillory.Shortcuts";

class SystemShortcutService final : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "com.brindle.Quillory.Shortcuts")
 public:
  SystemShortcutService(IntentBridge& bridge, std::function<void()> onReopen, QObject* parent = nullptr);
  // Registers on the session bus; false (with `problem` set) when the name is taken or there is
  // no bus.
  bool registerOnSessionBus(QString& problem);

 public slots:
  void StartDictation();
  QString GetLatestNote();
  void Reopen();

 private:
  bool callerAllowed();
  IntentBridge& bridge_;
  std::function<void()> onReopen_;
};

// The command-line side: what the running program answered.
struct ShortcutReply {
  enum class Kind {
    answered,    // `text` holds the answer (the latest note; empty for the other requests)
    notRunning,  // no program owns the service name
    noAnswer,    // a program runs but did not answer in time, or refused; `text` says why
  };
  Kind kind = Kind::notRunning;
  std::string text;
  bool answered() const { return kind == Kind::answered; }
};

// How long a verb waits for the running program.
inline constexpr int kShortcutReplyTimeoutMs = 10000;

ShortcutReply requestStartDictation();
ShortcutReply requestLatestNote();
ShortcutReply requestReopen();

}  // namespace quillory
