#pragma once
// Delivers a text into the field the user was working in and learns whether it arrived: pasting
// it (a dictation is spaced from the words around the caret), replacing the selection through accessibility, or inserting below the selection. What
// arrived is learnt from the field read back and from the insertions the application reports,
// which also catch text that lands in another element than the one with the focus.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/shell/TextInserter.h"

namespace quillory {

// Refused: the target was refused before anything was sent (`DeliveryTarget`); the text is on the
// clipboard.
enum class FieldChange { Landed, Changed, Unchanged, Unreadable, Refused };

struct DeliveryOutcome {
  enum class Kind { Pasted, Replaced, Copied };
  Kind kind = Kind::Copied;
  bool verified = false;  // for Pasted: the read-back found the text in the field
  // For Replaced: how many presses of the application's undo key take it back. A write through
  // accessibility that replaces a selection deletes it and inserts the text: two steps.
  int undoSteps = 1;

  static DeliveryOutcome pasted(bool verified) { return {Kind::Pasted, verified}; }
  static DeliveryOutcome replaced(int undoSteps = 1) { return {Kind::Replaced, false, undoSteps}; }
  static DeliveryOutcome copied() { return {Kind::Copied, false}; }
  bool operator==(const DeliveryOutcome& other) const {
    return kind == other.kind && (kind != Kind::Pasted || verified == other.verified) &&
           (kind != Kind::Replaced || undoSteps == other.undoSteps);
  }
};

class SelectionWriter {
 public:
  SelectionWriter(AccessibilityAccess& access, TextInserter& inserter)
      : access_(access), inserter_(inserter) {}

  // Polls the field up to 8 times, 75 ms apart, against what it held `before`. A poll due while the
  // application has yet to fetch the text of a paste (`TextInserter::awaitsFetch`) waits for that.
  void readBack(const std::string& text, const std::optional<FieldSnapshot>& before,
                std::function<void(FieldChange)> done);
  // Pastes the text (spaced, see below) and tells what became of it: the insertions the
  // application reports are followed from before the paste key, then the field is read back.
  // Landed when the field reads as the text put in place of the selection `before` held (spaces
  // included), or, where the field could not be read or stayed as it was, when the insertions
  // are the text sent, spaces included; Unchanged when the field read the same throughout and
  // nothing was inserted, or the focus was on a control that takes no text, and at once when the
  // paste key could not be sent; Changed when something else changed; Unreadable when nothing
  // could be learnt (at once when the field could not be read and the application cannot be
  // followed); Refused at once when the target is refused.
  // A field that still reads as it did before the last paste into it, which the application
  // reported inserted, lags behind: it counts as a field that cannot be read.
  // A terminal is never judged Unchanged: the program in it may not echo what it reads (a
  // password prompt, `stty -echo`), so a screen that stays the same tells nothing.
  // With `unsent`, a paste key that could not be sent calls it instead of `done`.
  void pasteAndCheck(const std::string& text, const std::optional<FieldSnapshot>& before, bool restoreClipboard,
                     std::function<void(FieldChange)> done, std::function<void()> unsent = nullptr);
  // `pasteAndCheck` into the focused field, once every earlier paste made through here has been
  // judged, with the field read just before its own paste: a text that follows another is spaced
  // from what that one left, however quickly they come.
  void pasteInFocus(const std::string& text, bool restoreClipboard, std::function<void(FieldChange)> done);
  // What a read-back found, as a delivery: `landed` when the text arrived, the text left on the
  // clipboard when it never did, else a paste that could not be confirmed.
  DeliveryOutcome settle(FieldChange change, const std::string& text, DeliveryOutcome landed);
  void paste(const std::string& text, const std::optional<FieldSnapshot>& before, bool restoreClipboard,
             std::function<void(DeliveryOutcome)> done);
  // Replaces the selection by pasting over it: applications make that one step of their undo. Only
  // where the paste key cannot be sent (and the application is not `pasteOnly`) is the selection
  // written through accessibility, which takes two steps to undo; the second result then tells
  // that the field took that write without effect (the text is left on the clipboard). A refused
  // target gets the text on the clipboard, as the other writes do.
  void replaceSelection(const std::string& text, bool pasteOnly, bool restoreClipboard,
                        std::function<void(DeliveryOutcome, bool)> done);
  // Inserts the text after the selection, separated by an empty line.
  void write(const std::string& text, bool restoreClipboard, std::function<void(DeliveryOutcome)> done);

  static std::string normalizeWhitespace(const std::string& text);
  // What the read-back looks for: the first non-empty line, white space collapsed, at most 40
  // characters.
  static std::string probe(const std::string& text);
  // The text fitted to the caret (no selection): exactly one space from a letter, a digit or
  // closing punctuation before it and one to a word after it (a letter, a digit, an opening
  // bracket or quote), none at the start of the field or of a line, after white space or after an
  // opening bracket or quote, and none before white space or punctuation such as . , ) % after it
  // (a percent sign closes its number; a full-width stop or comma needs none after it either; a
  // combining mark counts as the letter it sits on, and a dash after white space as a word). The
  // text's own spaces at either end give way to that, and a text that starts or ends with a line
  // break keeps that end. A straight quote closes after a word and opens before one; two letters
  // of a script written without spaces (Chinese, Japanese, Thai, Lao, Khmer, Burmese) meet without
  // one. Unchanged when the field cannot be read. A paste into a field that cannot be read (a
  // terminal), or whose caret cannot, follows the text last delivered into the same application
  // as if it stood before the caret, with nothing known after it.
  static std::string spacedForCaret(const std::string& text, const std::optional<FieldSnapshot>& before);

  // The text last delivered into an application before this run (the newest note that went
  // there), asked at the first paste of the run into a field of it that cannot be read.
  std::function<std::optional<std::string>(const std::string& application)> deliveredBefore;

 private:
  struct Poll;
  // `atSelection`: the text goes in place of the selection `before` holds, and only a field that
  // then reads so tells that it landed.
  std::shared_ptr<Poll> startPoll(const std::string& text, const std::optional<FieldSnapshot>& before,
                                  bool atSelection, std::function<void(FieldChange)> done);
  void schedulePoll(std::shared_ptr<Poll> poll);
  void pollStep(std::shared_ptr<Poll> poll);

  void pasteNextInFocus();
  // The accessibility write of `replaceSelection`.
  void writeSelection(const std::string& text, const std::optional<FieldSnapshot>& snapshot,
                      std::function<void(DeliveryOutcome, bool)> done);

  struct QueuedPaste {
    std::string text;
    bool restoreClipboard = false;
    std::function<void(FieldChange)> done;
  };
  // `before`, or, when the field or its caret cannot be read, what the text last delivered into
  // the same application left before the caret (an empty field has it at the start).
  std::optional<FieldSnapshot> contextFor(const std::optional<FieldSnapshot>& before,
                                          const std::optional<std::string>& application);

  AccessibilityAccess& access_;
  TextInserter& inserter_;
  std::deque<QueuedPaste> queued_;
  bool pasting_ = false;
  // The text last pasted into each application this run, by its identifier.
  std::map<std::string, std::string> lastDelivered_;
  // The last paste, when the application reported it inserted while its field went on reading as
  // before: until the field reads otherwise, it counts as a field that cannot be read.
  struct UnshownPaste {
    std::string application;
    std::string fieldBefore;
  };
  std::optional<UnshownPaste> unshownPaste_;
};

}  // namespace quillory
