/*
 * Turns key presses into a stored shortcut through a small state machine with one state flag,
 * isListening_. handleKeyPress translates what Qt reports into a key code and modifiers, and
 * handleKeyDown decides whether to store, reset, cancel or refuse. The model keeps no copy of the
 * current shortcut: it reads and writes through the two callbacks, so one class serves both the
 * record and the palette shortcut. Suspending the program's shortcuts is paired with isListening_,
 * and stopListening is the one place that lifts it.
 */
#include "app/settings/ShortcutCaptureButtonModel.h"

#include <Qt>

#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"
#include "app/shell/ShortcutKeyboard.h"

namespace quillory {
namespace {

// Compared with the key code found from the scan code, so these keys are recognised whatever Qt
// key or modifiers come with them.
constexpr std::uint16_t kBackspace = 51, kForwardDelete = 117, kEscape = 53;
// The modifier keys themselves, by position (Super, Shift, Caps Lock, Alt, Ctrl, Fn).
constexpr std::uint16_t kFirstModifierKey = 54, kLastModifierKey = 63;

// Judges by Qt's key value, so a key the layout turns into a modifier counts wherever it sits. The
// position range above catches the modifier keys that arrive with some other Qt value.
bool isModifierKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Meta: case Qt::Key_Alt: case Qt::Key_AltGr:
    case Qt::Key_CapsLock: case Qt::Key_NumLock: case Qt::Key_ScrollLock: case Qt::Key_Super_L:
    case Qt::Key_Super_R: case Qt::Key_Hyper_L: case Qt::Key_Hyper_R: case Qt::Key_Mode_switch:
      return true;
    default:
      return false;
  }
}

QString names(const ShortcutChoice& shortcut) { return QString::fromStdString(shortcut.keyNames()); }

}  // namespace

ShortcutCaptureButtonModel::ShortcutCaptureButtonModel(Read read, Write write, ShortcutChoice defaultShortcut,
                                                       QString label, ShortcutKeyboard& keyboard, QObject* parent)
    : QObject(parent),
      read_(std::move(read)),
      write_(std::move(write)),
      default_(defaultShortcut),
      label_(std::move(label)),
      keyboard_(keyboard) {}

// Uses keyboard_, so the keyboard must outlive this model.
ShortcutCaptureButtonModel::~ShortcutCaptureButtonModel() { stopListening(); }

ShortcutCaptureButtonModel* ShortcutCaptureButtonModel::forRecordShortcut(SettingsModel& settings,
                                                                          ShortcutKeyboard& keyboard, QObject* parent) {
  // The callbacks hold settings by reference, so it must outlive the model. Reading on each call
  // keeps the button text current.
  auto* model = new ShortcutCaptureButtonModel(
      [&settings] { return settings.values().shortcut; },
      [&settings](const ShortcutChoice& value) { settings.setShortcut(value); },
      AppSettings().shortcut, localizedQ("Dictation"), keyboard, parent);
  connect(&settings, &SettingsModel::shortcutChanged, model, &ShortcutCaptureButtonModel::refresh);
  return model;
}

ShortcutCaptureButtonModel* ShortcutCaptureButtonModel::forPaletteShortcut(SettingsModel& settings,
                                                                           ShortcutKeyboard& keyboard, QObject* parent) {
  auto* model = new ShortcutCaptureButtonModel(
      [&settings] { return settings.values().paletteShortcut; },
      [&settings](const ShortcutChoice& value) { settings.setPaletteShortcut(value); },
      AppSettings().paletteShortcut, localizedQ("Palette"), keyboard, parent);
  connect(&settings, &SettingsModel::paletteShortcutChanged, model, &ShortcutCaptureButtonModel::refresh);
  return model;
}

QString ShortcutCaptureButtonModel::buttonText() const {
  return isListening_ ? localizedQ("Press keys… (Esc cancels)") : names(read_());
}

QString ShortcutCaptureButtonModel::accessibleName() const {
  if (isListening_) {
    return localizedQ("%1 shortcut. Listening for a key combination. Press Escape to cancel, or Delete to reset to "
                      "the default.")
        .arg(label_);
  }
  return localizedQ("%1 shortcut, %2. Activate to record a new one.").arg(label_, names(read_()));
}

// A refusal message survives cancelling and is cleared only by a new start or a recorded
// combination.
void ShortcutCaptureButtonModel::toggleListening() {
  if (isListening_) {
    stopListening();
    return;
  }
  errorMessage_.clear();
  isListening_ = true;
  keyboard_.setShortcutsSuspended(true);
  emit changed();
}

void ShortcutCaptureButtonModel::stopListening() {
  // Makes repeated calls harmless: after a recording, the destructor finds nothing to end and does
  // not lift a suspension twice.
  if (!isListening_) return;
  isListening_ = false;
  keyboard_.setShortcutsSuspended(false);
  emit changed();
}

bool ShortcutCaptureButtonModel::handleKeyPress(int qtKey, int qtModifiers, quint32 scanCode) {
  if (!isListening_) return false;
  // Pressing Ctrl on the way to Ctrl+Alt+R arrives as a press of its own. It is swallowed before
  // the checks below, which would otherwise show an error.
  if (isModifierKey(qtKey)) return true;
  // The scan code names the physical key, while Qt's key depends on the modifiers: Shift+3 arrives
  // as "#" but must be stored as the key 3.
  const auto keyCode = keyboard_.keyCodeForScanCode(scanCode);
  if (!keyCode) {
    refuse(localizedQ("Quillory can't use that key in a shortcut."));
    return true;
  }
  if (*keyCode >= kFirstModifierKey && *keyCode <= kLastModifierKey) return true;
  // Super becomes command and Alt becomes option. Ctrl+Alt+R thus gives control and option with
  // key code 15.
  ShortcutChoice::Modifiers modifiers;
  // Other flags (the keypad, a layout switch) are no modifiers of a shortcut.
  if (qtModifiers & Qt::MetaModifier) modifiers |= ShortcutChoice::Modifiers::command;
  if (qtModifiers & Qt::AltModifier) modifiers |= ShortcutChoice::Modifiers::option;
  if (qtModifiers & Qt::ControlModifier) modifiers |= ShortcutChoice::Modifiers::control;
  if (qtModifiers & Qt::ShiftModifier) modifiers |= ShortcutChoice::Modifiers::shift;
  handleKeyDown(*keyCode, modifiers);
  return true;
}

void ShortcutCaptureButtonModel::handleKeyDown(std::uint16_t keyCode, ShortcutChoice::Modifiers modifiers) {
  // Tested before the modifiers are looked at, so Ctrl+Backspace resets as well, and neither these
  // keys nor Escape can be recorded.
  if (keyCode == kBackspace || keyCode == kForwardDelete) {
    if (!keyboard_.canTakeShortcut(default_)) {
      refuse(localizedQ("Another program already uses %1.").arg(names(default_)));
      return;
    }
    // Stored before stopListening lifts the suspension, so the shortcuts come back with the new
    // choice already in the settings.
    write_(default_);
    announce(localizedQ("Reset to %1").arg(names(default_)));
    stopListening();
    return;
  }
  if (keyCode == kEscape) {
    stopListening();
    return;
  }
  const ShortcutChoice shortcut{modifiers, keyCode};
  // The checks run from local to external, and the first that fails gives the message. Reserved
  // combinations match exactly: Super+Space is refused, Alt+Super+Space is not.
  if (modifiers.isEmpty()) {
    refuse(localizedQ("Add a modifier key, like Alt or Ctrl."));
  } else if (ShortcutChoice::systemReserved().count(shortcut) > 0) {
    refuse(localizedQ("The desktop already uses that combination."));
  } else if (!keyboard_.canTakeShortcut(shortcut)) {
    // The shortcut in force stays: nothing is stored.
    refuse(localizedQ("Another program already uses %1.").arg(names(shortcut)));
  } else {
    // Needs no signal of its own, since stopListening emits changed once the flag is down.
    errorMessage_.clear();
    write_(shortcut);
    announce(localizedQ("Shortcut set to %1").arg(names(shortcut)));
    stopListening();
  }
}

// Leaves isListening_ alone, so the user can try another combination straight away.
void ShortcutCaptureButtonModel::refuse(const QString& message) {
  errorMessage_ = message;
  emit changed();
}

// Emits even when the text equals the last one, so recording the same shortcut twice is announced
// twice.
void ShortcutCaptureButtonModel::announce(const QString& text) {
  announcement_ = text;
  emit announced();
}

}  // namespace quillory
