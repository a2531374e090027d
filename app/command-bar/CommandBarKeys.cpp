/*
 * Decides what a key press does by the session's phase, in a fixed order: the held shortcut's key,
 * the block on other keys while listening, Return, the named keys, the digit shortcuts and last
 * the arrows. The order matters, because an earlier step takes the key away from the later ones.
 * True means the key is used up, even when nothing happened; false lets the focused control have
 * it. The bar itself is closed only through the context's callback.
 */
#include "app/command-bar/CommandBarKeys.h"

#include <map>

#include "app/command-bar/CommandBarSession.h"

namespace quillory {

using namespace barkeys;
using Phase = CommandBarSession::Phase;

std::optional<int> commandBarShortcutDigit(const CommandBarKey& key) {
  bool ok = false;
  const int number = key.characters.toInt(&ok);
  if (ok && number >= 1 && number <= 9) return number;
  static const std::map<std::uint16_t, int> kDigits = {{18, 1}, {19, 2}, {20, 3}, {21, 4}, {23, 5},
                                                       {22, 6}, {26, 7}, {28, 8}, {25, 9}};
  // Reached when the characters give no digit from 1 to 9, as on a layout whose digit row needs
  // Shift. The codes don't run in order: 23 is 5 and 22 is 6.
  if (const auto found = kDigits.find(key.keyCode); found != kDigits.end()) return found->second;
  return std::nullopt;
}

bool handleCommandBarKey(CommandBarSession& session, const CommandBarKey& key, const CommandBarKeyContext& context) {
  const Phase phase = session.phase();
  // A held key repeats; without this its repeats would be typed into the field.
  if (context.holdKeyCode && *context.holdKeyCode == key.keyCode && (context.holding || phase == Phase::listening)) {
    return true;
  }
  const bool isReturn = key.keyCode == kReturn || key.keyCode == kEnter;
  if (phase == Phase::listening && !isReturn && key.keyCode != kEscape) return true;

  if (isReturn) {
    switch (phase) {
      case Phase::delivered: context.close(); return true;
      case Phase::failed: session.edit(); return true;
      case Phase::composing:
        // In the editor a plain or shifted Return is a line break; Control is needed there to run.
        if (!key.control && key.inMultiLineEditor) return false;
        if (key.shift) {
          session.runInstruction();
        } else {
          session.submit();
        }
        return true;
      case Phase::listening: session.stopListening(true); return true;
      case Phase::transcribing:
      case Phase::generating: return true;
      case Phase::preview:
        session.deliver(key.control ? CommandBarSession::Placement::insertBelow : CommandBarSession::Placement::replace);
        return true;
      case Phase::unchanged:
        if (key.control) {
          session.deliver(CommandBarSession::Placement::replace);
        } else {
          session.retry();
        }
        return true;
    }
  }
  const bool hasResult = phase == Phase::preview || phase == Phase::unchanged;
  switch (key.keyCode) {
    case kEscape:
      if (phase == Phase::listening) {
        session.cancelListening();
      } else if (phase == Phase::composing && session.combining()) {
        session.setCombining(false);
      } else {
        context.close();
      }
      return true;
    case kTab:
      if (phase != Phase::failed && !hasResult) return false;
      session.edit();
      return true;
    case kC:
      if (!key.control || !hasResult) return false;
      session.copyResult();
      return true;
    case kR:
      if (!key.control) return false;
      // Ctrl+R is used up even when there is nothing to retry, so it never reaches the field.
      if (phase == Phase::failed || hasResult) session.retry();
      return true;
    case kK:
      if (!key.control || phase != Phase::composing) return false;
      session.setCombining(!session.combining());
      // The panel starts at its first row each time it is toggled.
      session.setComboRow(0);
      return true;
    default: break;
  }
  if (key.control && phase == Phase::composing) {
    if (const auto digit = commandBarShortcutDigit(key)) {
      session.runShortcut(*digit);
      return true;
    }
  }
  // Relies on the four arrow codes being consecutive, 123 to 126.
  const bool arrow = key.keyCode >= kLeft && key.keyCode <= kUp;
  if (!arrow || key.inMultiLineEditor || phase != Phase::composing) return false;
  const bool vertical = key.keyCode == kUp || key.keyCode == kDown;
  if (session.combining()) {
    if (key.keyCode == kLeft) session.cycleCombo(-1);
    if (key.keyCode == kRight) session.cycleCombo(1);
    // Adding 3 modulo 4 is one step up with wrap-around: row 0 goes to 3, row 2 to 1.
    if (key.keyCode == kUp) session.setComboRow((session.comboRow() + 3) % 4);
    if (key.keyCode == kDown) session.setComboRow((session.comboRow() + 1) % 4);
    return true;
  }
  const QString typed = QString::fromStdString(session.instruction()).trimmed();
  if (!vertical && !typed.isEmpty()) return false;  // the field moves its caret
  // With an empty field, left and right step through the menu just as up and down do.
  session.moveHighlight(key.keyCode == kUp || key.keyCode == kLeft ? -1 : 1);
  return true;
}

}  // namespace quillory
