#pragma once
// Puts text into the focused application by placing it on the clipboard (and on the primary
// selection for applications that paste that) and synthesizing the application's paste key
// (ApplicationKeys), optionally giving the user's clipboard (and primary selection, when it was
// written too) back 0.6 s later when nothing else wrote to it meanwhile; takes the last insertion
// back (the application's undo key within 30 s) or replaces it.
//
// Every operation runs on the main thread and reports through its callback: a synthesized key
// first waits up to 0.4 s for Option, Shift and Control to be released.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/shell/AccessibilityAccess.h"
#include "app/shell/ApplicationKeys.h"
#include "app/shell/DeliveryTarget.h"
#include "platform/clock/Clock.h"
#include "platform/pasteboard/Pasteboard.h"

namespace quillory {

// How long after an insertion it can still be taken back.
inline constexpr double kUndoWindowSeconds = 30;

struct Insertion {
  std::string text;
  std::optional<std::string> destination;  // identifier of the application that received it
  WallTime insertedAt;
  // False when the paste key could not be sent (the desktop offers no way to type, or refused
  // it): the text is on the clipboard and nowhere else; or when the clipboard takes no write, so
  // that the key was not sent (it would paste what the clipboard held before).
  bool keySent = true;
  // Set when the target was refused (see DeliveryTarget): no key was sent, the text is on the
  // clipboard.
  std::optional<DeliveryTarget::Refusal> refused = std::nullopt;
  // How many presses of the undo key take it back: a paste is one step of the application's undo;
  // a selection replaced through accessibility is two (the deletion, then the insertion).
  int undoSteps = 1;
  bool operator==(const Insertion&) const = default;
};

class TextInserter {
 public:
  explicit TextInserter(AccessibilityAccess& access);

  // Where text may go: every delivery asks it before it sends a key or writes a field.
  DeliveryTarget& target() { return target_; }

  void paste(const std::string& text, const std::optional<std::string>& destination, bool restoreClipboard,
             std::function<void(Insertion)> done);
  // What a paste gives back afterwards: the user's clipboard, and the primary selection when the
  // paste wrote that too, each with its change count right after the paste's own write.
  struct SavedSelections {
    PasteboardSnapshot clipboard;
    std::int64_t clipboardCount = 0;
    bool primaryWritten = false;
    std::optional<std::string> primary;
    std::int64_t primaryCount = 0;
  };

  PasteboardSnapshot snapshotPasteboard();
  void restorePasteboard(const PasteboardSnapshot& snapshot);
  // Each selection comes back unless something else was written to it since.
  void restoreSelectionsLater(SavedSelections saved);
  void waitForModifierRelease(std::function<void()> then);
  // Posts this key once the modifiers are released.
  // `then` learns whether the key was sent.
  void postEditKey(EditKey key, std::function<void(bool)> then);
  // The keys of the frontmost application.
  ApplicationKeys frontmostKeys();
  // The frontmost application's identifier; none when nothing names one.
  std::optional<std::string> frontmostIdentifier();
  void undoInsertion(const Insertion& insertion, std::function<void(bool)> done);
  // Puts `text` in place of `previous`. While it still stands right before the caret (or before the
  // spaces the paste put after it), the inserted text is selected and pasted over, one step of the
  // application's undo; where the paste key cannot be
  // sent, the selection is written through accessibility instead (two steps). Otherwise the
  // insertion is undone and the text pasted. None when nothing was replaced: the text is left on
  // the clipboard.
  void replaceInsertion(const Insertion& previous, const std::string& text, bool restoreClipboard,
                        std::function<void(std::optional<Insertion>)> done);
  // Leaves the text on the clipboard for the user to paste by hand.
  void copy(const std::string& text);
  // Whether the application has yet to fetch the text of the last paste key, sent less than 1 s
  // ago. An application that reads the clipboard while it handles the key (Qt's do) answers no
  // accessibility call until it has the text, and the text is served only while this program is
  // not waiting on such a call: the field is not read meanwhile.
  bool awaitsFetch();

 private:
  void postKeys(EditKey key, int times, std::function<void(bool)> then);
  void pasteOverTail(const Insertion& previous, const std::string& text, bool restoreClipboard,
                     std::function<void(std::optional<Insertion>)> done);
  void waitStep(SteadyTime deadline, std::function<void()> then);

  AccessibilityAccess& access_;
  DeliveryServices& s_;
  DeliveryTarget target_;
  // Of the last paste key, until the application fetched its text: the pasteboard's fetch count
  // when it went out, and when the fetch is given up on.
  struct PendingFetch {
    std::int64_t fetchesBefore = 0;
    SteadyTime deadline;
  };
  std::optional<PendingFetch> pendingFetch_;
};

}  // namespace quillory
