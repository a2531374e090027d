#pragma once
// The logic of the button that records a global shortcut inside the settings window: one press
// starts listening, and the next key combination the window receives is checked and stored.
// Escape cancels, Backspace or Delete restores the default, a key without a modifier, a
// combination the desktop keeps for itself and one another program holds are refused with a
// message while listening goes on. While listening the window hands every key press here, so
// none reaches another control, and the program's own global shortcuts are let go, so pressing
// one records it instead of starting a dictation. Shortcuts are shown by their Linux key names ("Ctrl+Alt+Space").
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

#include "app/notes-model/ShortcutChoice.h"

namespace quillory {

class SettingsModel;
class ShortcutKeyboard;

class ShortcutCaptureButtonModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool isListening READ isListening NOTIFY changed)
  Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
  Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
  Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
  Q_PROPERTY(QString announcement READ announcement NOTIFY announced)

 public:
  using Read = std::function<ShortcutChoice()>;
  using Write = std::function<void(const ShortcutChoice&)>;

  // `label` names the shortcut in the spoken texts ("Dictation", "Palette").
  ShortcutCaptureButtonModel(Read read, Write write, ShortcutChoice defaultShortcut, QString label,
                             ShortcutKeyboard& keyboard, QObject* parent = nullptr);
  // Ends listening, so the program's shortcuts are taken again.
  ~ShortcutCaptureButtonModel() override;

  // The record shortcut ("Dictation") and the palette shortcut ("Palette") of the settings, each
  // with the settings' default; the label follows changes made elsewhere.
  static ShortcutCaptureButtonModel* forRecordShortcut(SettingsModel& settings, ShortcutKeyboard& keyboard,
                                                       QObject* parent);
  static ShortcutCaptureButtonModel* forPaletteShortcut(SettingsModel& settings, ShortcutKeyboard& keyboard,
                                                        QObject* parent);

  bool isListening() const { return isListening_; }
  QString errorMessage() const { return errorMessage_; }
  QString buttonText() const;
  QString accessibleName() const;
  // The last spoken confirmation ("Shortcut set to …", "Reset to …").
  QString announcement() const { return announcement_; }

  // The button's action: starts listening, or stops when listening.
  Q_INVOKABLE void toggleListening();
  // Also run when the button goes away while listening.
  Q_INVOKABLE void stopListening();
  // A key press the window received, as Qt reports it. Answers whether it was taken: every press
  // while listening is.
  Q_INVOKABLE bool handleKeyPress(int qtKey, int qtModifiers, quint32 scanCode);
  // One key press by its virtual key code and the modifiers held.
  void handleKeyDown(std::uint16_t keyCode, ShortcutChoice::Modifiers modifiers);

  // The bound shortcut changed elsewhere.
  void refresh() { emit changed(); }

 signals:
  void changed();
  void announced();

 private:
  void announce(const QString& text);
  void refuse(const QString& message);

  Read read_;
  Write write_;
  ShortcutChoice default_;
  QString label_;
  ShortcutKeyboard& keyboard_;
  bool isListening_ = false;
  QString errorMessage_;
  QString announcement_;
};

}  // namespace quillory
