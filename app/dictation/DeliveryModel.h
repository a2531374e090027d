#pragma once
// Where delivered text went, as a view model: the last insertion (and whether it can still be
// undone), the read-back of the last paste, whether the text was only copied, and the application
// the user worked in last. It drives the desktop for delivery: the paste (with its clipboard
// restore and read-back, done by the shell's inserter through `DeliveryDesktop`), the copy, and
// bringing an application to the front. The status row's undo binds here. Lives on the main
// thread; every wait goes through the scheduler.
#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/dictation/DictationPorts.h"
#include "app/notes-model/DictationDestination.h"
#include "platform/clock/Clock.h"
#include "platform/concurrency/LifetimeGuard.h"

namespace quillory {

class HistoryStore;
class SettingsModel;

class DeliveryModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool canUndoLastInsertion READ canUndoLastInsertion NOTIFY deliveryChanged)
  Q_PROPERTY(bool pasteDropped READ pasteDropped NOTIFY deliveryChanged)
  Q_PROPERTY(bool paletteCopyFallback READ paletteCopyFallback NOTIFY deliveryChanged)

 public:
  // `palette` none: nothing is asked first.
  DeliveryModel(DeliveryDesktop& desktop, Scheduler& scheduler, HistoryStore& history, SettingsModel& settings,
                ActionPalette* palette, QObject* parent = nullptr);

  // --- the last insertion
  const std::optional<Insertion>& lastInsertion() const { return lastInsertion_; }
  void setLastInsertion(std::optional<Insertion> insertion);
  // Undo is offered for a while after an insertion.
  bool canUndoLastInsertion() const;
  // Takes the last insertion back; `undone` is told when it was.
  Q_INVOKABLE void undoLastInsertion();

  // --- how the last delivery went
  // The read-back of the last checked paste.
  const std::optional<FieldChange>& lastPasteCheck() const { return lastPasteCheck_; }
  // The field did not take the last paste: the text was copied instead.
  bool pasteDropped() const { return pasteDropped_; }
  // The last paste was refused where the keys were (a password field, a prompt, a window of this
  // program), and why: the text was left on the clipboard.
  const std::optional<DeliveryTarget::Refusal>& pasteRefusal() const { return pasteRefusal_; }
  // False where the clipboard takes no write on this desktop: then nothing is copied or pasted.
  bool clipboardWritable() const { return desktop_.pasteboard().canWrite(); }
  // Whether the take's text went onto the clipboard when it was last delivered (pasted or
  // copied); false when the clipboard took no write, so that only its note holds the text. True
  // until the take delivers anything.
  bool clipboardWritten() const { return clipboardWritten_; }
  // The text was left on the clipboard for the user to paste; `missed`, the application it was
  // meant for, which could not be brought back (as its note names it), when one was.
  bool paletteCopyFallback() const { return paletteCopyFallback_; }
  const std::string& missedApplication() const { return missedApplication_; }
  void setPaletteCopyFallback(bool value, std::string missed = {});
  // A new take forgets how the last paste went.
  void forgetPasteCheck();

  // --- the application the user worked in last (not this program, not a panel, not a prompt)
  const std::optional<DictationDestination>& lastExternalApp() const { return lastExternalApp_; }
  void noteFrontmostApp(const RunningApplication& app);
  // Whether text may be delivered to this application: not this program, not a system prompt
  // (`DeliveryTarget`, which every paste passes too).
  bool mayReceive(const RunningApplication& app) const;

  // --- delivery
  // The palette timing asks first, and there is a palette to ask with.
  bool asksFirst() const;
  // Puts the text on the clipboard in place of what was there.
  void copyToClipboard(const std::string& text);
  // Notes the insertion of `text` into `destination` and pastes it with the clipboard restore of
  // the settings, without reading the field back; a refused target takes the insertion back and
  // tells why (`pasteRefusal`).
  void pasteWithRestore(const std::string& text, const std::optional<std::string>& destination);
  // Notes the insertion of `text` into `destination` and pastes it; once the key is out the field
  // is read back to judge the paste, and the stored note `noteId` is told the result.
  void pasteAndCheck(const std::string& text, const std::optional<std::string>& destination,
                     const std::optional<Uuid>& noteId);
  // Runs `then` once the paste in progress has been read back, at once when none is. On X11 the
  // target fetches the pasted text from this program while it handles the paste key; a window
  // shown meanwhile that reads the target through accessibility (the palette, for the caret)
  // would wait for the target while the target waits for this program's clipboard. Work waiting
  // for a paste that a newer paste or an undo made stale is dropped.
  void afterPasteCheck(std::function<void()> then);
  // Brings the application to the front (none: whatever is there) and tells whether it came; a
  // window of this program or a system prompt in front, or named, is never reached. Where nothing
  // is known to be in front, the paste's own check refuses the text (`DeliveryTarget`).
  void activateTargetApp(const std::optional<std::string>& identifier, std::function<void(bool reached)> done);

 signals:
  void deliveryChanged();
  void undone();

 private:
  void pasteChecked(FieldChange change, const std::optional<Insertion>& noted, const std::string& text,
                    const std::optional<Uuid>& noteId, int serial);
  void pollActivation(const std::string& identifier, int sleeps, std::function<void(bool)> done);
  void after(double seconds, std::function<void()> work);

  DeliveryDesktop& desktop_;
  Scheduler& scheduler_;
  HistoryStore& history_;
  SettingsModel& settings_;
  ActionPalette* palette_;
  std::optional<Insertion> lastInsertion_;
  std::optional<FieldChange> lastPasteCheck_;
  int pasteSerial_ = 0;  // of the last paste started
  bool pasteChecking_ = false;
  std::vector<std::function<void()>> afterCheck_;
  bool pasteDropped_ = false;
  std::optional<DeliveryTarget::Refusal> pasteRefusal_;
  bool paletteCopyFallback_ = false;
  std::string missedApplication_;
  bool clipboardWritten_ = true;
  std::optional<DictationDestination> lastExternalApp_;
  LifetimeGuard guard_;
};

}  // namespace quillory
