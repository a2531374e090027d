/*
 * Passes requests on to the attached model. An early start is kept as a flag, not a count, so
 * several of them lead to one.
 */
#include "app/shell/IntentBridge.h"

namespace quillory {

IntentBridge& IntentBridge::shared() {
  static IntentBridge bridge;
  return bridge;
}

void IntentBridge::startDictation() {
  if (app_) {
    app_->toggleDictation();
    return;
  }
  queuedStart_ = true;
}

std::string IntentBridge::latestNote() const {
  if (!app_) return {};
  return app_->latestNoteText().value_or(std::string());
}

void IntentBridge::openCommandBar() {
  if (app_) app_->openCommandBar();
}

void IntentBridge::attach(ShellModel* model) {
  app_ = model;
  if (queuedStart_ && app_) {
    // Cleared before the call, so attaching again cannot repeat the start.
    queuedStart_ = false;
    app_->startDictationAtOnce();
  }
}

}  // namespace quillory
