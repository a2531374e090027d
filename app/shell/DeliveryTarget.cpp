/*
 * Judges from several sources whether text may be delivered: the front application, the keyboard
 * focus, the windows shown and the accessibility focus. The first source that objects decides, and
 * `refusal` keeps the outcome for `lastRefusal`.
 */
#include "app/shell/DeliveryTarget.h"

#include <unistd.h>

#include "platform/text/Unicode.h"

namespace quillory {

bool DeliveryTarget::isSystemPrompt(const std::string& identifierOrName) {
  const std::string id = text::toLower(identifierOrName);
  // Matched as a part of the name, so "pinentry-gtk-2" is caught by "pinentry".
  for (const char* part : {"gcr-prompter", "polkit", "policykit", "pinentry", "askpass", "kwalletd", "ksecretd"}) {
    if (id.find(part) != std::string::npos) return true;
  }
  return false;
}

bool DeliveryTarget::isOwnApplication(const RunningApplication& app) {
  // A process id of 0 is not compared, which leaves the identifier to decide.
  return (app.pid != 0 && app.pid == static_cast<int>(::getpid())) || app.identifier == kOwnIdentifier;
}

std::optional<DeliveryTarget::Refusal> DeliveryTarget::refusal() {
  last_ = judge();
  return last_;
}

std::optional<DeliveryTarget::Refusal> DeliveryTarget::judge() {
  auto& s = access_.services();
  bool known = false;
  for (const auto& app : {s.frontmost.frontmost(), s.frontmost.keyboardFocus()}) {
    if (!app) continue;
    known = true;
    if (isOwnApplication(*app)) return Refusal::OwnWindow;
    if (isSystemPrompt(app->identifier) || isSystemPrompt(app->name)) return Refusal::SystemPrompt;
  }
  for (const auto& shown : s.frontmost.shownWindows()) {
    if (isSystemPrompt(shown.identifier) || isSystemPrompt(shown.name)) return Refusal::SystemPrompt;
  }
  if (const auto focus = s.accessibility.desktopFocus()) {
    if (isSystemPrompt(focus->application)) return Refusal::SystemPrompt;
    if (focus->passwordField) return Refusal::PasswordField;
  }
  if (auto element = access_.focusedElement(AccessibilityAccess::kReadTimeout); element && element->isPasswordField()) {
    return Refusal::PasswordField;
  }
  // Comes last so that a definite reason wins. Only the front application or the keyboard focus
  // sets `known`; a window that is merely shown does not.
  if (!known) return Refusal::NothingInFront;
  return std::nullopt;
}

}  // namespace quillory
