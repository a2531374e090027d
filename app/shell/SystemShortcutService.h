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

// The command-line side: reaches the running program. Each answers none when no program answers.
std::optional<bool> requestStartDictation();
std::optional<std::string> requestLatestNote();
std::optional<bool> requestReopen();

}  // namespace quillory
