#pragma once
// The system shortcuts, "Start dictation", "Get latest note" and "Open the command bar", as the
// desktop reaches them
// (the D-Bus service and the command-line verbs). They may arrive before the dictation controller
// exists: a start is then remembered and run once, at once, when the controller is handed over.
#include <QPointer>
#include <string>

#include "app/shell/ShellModel.h"
#include "app/shell/ShortcutRequests.h"

namespace quillory {

class IntentBridge final : public ShortcutRequests {
 public:
  static IntentBridge& shared();

  // "Start dictation": toggles the dictation, or remembers the start until the model exists.
  void startDictation() override;
  // "Get latest note": the newest note's text; empty without notes or before the model exists.
  std::string latestNote() const override;
  // "Open the command bar": nothing before the model exists.
  void openCommandBar() override;
  // Hands the model over and runs a start that arrived earlier, once.
  void attach(ShellModel* model);

  ShellModel* app() const { return app_.data(); }
  bool queuedStart() const { return queuedStart_; }

 private:
  QPointer<ShellModel> app_;
  bool queuedStart_ = false;
};

}  // namespace quillory
