/*
 * Delivers text through the clipboard and one synthesized key, then puts the clipboard back. Every
 * key takes the same path: postEditKey waits through waitForModifierRelease and waitStep, posts
 * the key and hands the result to a continuation, so paste, undo and replace are chains of
 * callbacks on the scheduler rather than blocking calls. The pasteboard's change counts tie a
 * paste to its later restore, and its fetch count tells awaitsFetch whether the text was
 * collected. Scheduled steps capture `this`, so the inserter has to outlive them.
 */
#include "app/shell/TextInserter.h"

#include <array>

#include "platform/desktop/Frontmost.h"
#include "platform/input/GlobalKeys.h"
#include "platform/input/KeyCodes.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

constexpr double kRestoreDelay = 0.6;
constexpr double kModifierWait = 0.4;
constexpr double kSpinStep = 0.01;
constexpr double kFetchWait = 1.0;

// Either side of a modifier counts as held. Command is not listed, so holding it delays nothing.
constexpr std::array<std::uint16_t, 6> kWaitedModifiers = {keys::kLeftOption, keys::kRightOption,
                                                           keys::kLeftShift,  keys::kRightShift,
                                                           keys::kLeftControl, keys::kRightControl};

}  // namespace

TextInserter::TextInserter(AccessibilityAccess& access)
    : access_(access), s_(access.services()), target_(access) {}

std::optional<std::string> TextInserter::frontmostIdentifier() {
  auto app = s_.frontmost.frontmost();
  // An empty identifier counts as none, so it can never match an insertion's destination.
  if (!app || app->identifier.empty()) return std::nullopt;
  return app->identifier;
}

ApplicationKeys TextInserter::frontmostKeys() { return ApplicationKeys::of(frontmostIdentifier()); }

void TextInserter::copy(const std::string& text) {
  s_.pasteboard.clear();
  s_.pasteboard.setString(text);
}

void TextInserter::paste(const std::string& text, const std::optional<std::string>& destination,
                         bool restoreClipboard, std::function<void(Insertion)> done) {
  // The paste key would paste whatever the clipboard held before: nothing is sent.
  if (!s_.pasteboard.canWrite()) {
    if (done) done(Insertion{text, destination, s_.scheduler.wallNow(), false});
    return;
  }
  // A refused target leaves the text on the clipboard for good: no snapshot is taken and no
  // restore is scheduled.
  if (const auto refused = target_.refusal()) {
    copy(text);
    if (done) done(Insertion{text, destination, s_.scheduler.wallNow(), false, refused});
    return;
  }
  std::optional<SavedSelections> saved;
  // The snapshot has to come before copy(), which clears the clipboard; the change count has to be
  // read after it, or the paste's own write would look like someone else's and block the restore.
  if (restoreClipboard) saved = SavedSelections{.clipboard = snapshotPasteboard()};
  copy(text);
  if (saved) saved->clipboardCount = s_.pasteboard.changeCount();
  const ApplicationKeys appKeys = frontmostKeys();
  if (appKeys.pastesPrimary) {
    if (saved) {
      // primaryWritten keeps two cases apart that an empty `primary` alone could not: the
      // selection was never touched, or it was overwritten and held nothing before.
      saved->primaryWritten = true;
      saved->primary = s_.pasteboard.primarySelection();
    }
    s_.pasteboard.setPrimarySelection(text);
    if (saved) saved->primaryCount = s_.pasteboard.primaryChangeCount();
  }
  postEditKey(appKeys.paste,
              [this, text, destination, saved = std::move(saved), done = std::move(done)](bool sent) mutable {
                if (sent) {
                  pendingFetch_ = PendingFetch{s_.pasteboard.fetchCount(),
                                               s_.scheduler.now() + std::chrono::duration_cast<SteadyTime::duration>(
                                                                        Seconds(kFetchWait))};
                }
                // The 0.6 s start here, after the modifier wait, and run whether or not the key
                // was sent. Scheduling comes before `done`, so anything the callback writes to the
                // clipboard counts as newer and stays.
                if (saved) restoreSelectionsLater(std::move(*saved));
                if (done) done(Insertion{text, destination, s_.scheduler.wallNow(), sent});
              });
}

bool TextInserter::awaitsFetch() {
  if (!pendingFetch_) return false;
  // With a count of 7 at the key and a deadline at t=11, this holds until the count differs from 7
  // or t reaches 11. Either one drops the record, and later calls answer false at once.
  if (s_.pasteboard.fetchCount() == pendingFetch_->fetchesBefore && s_.scheduler.now() < pendingFetch_->deadline) {
    return true;
  }
  pendingFetch_.reset();
  return false;
}

PasteboardSnapshot TextInserter::snapshotPasteboard() { return s_.pasteboard.snapshot(); }

void TextInserter::restorePasteboard(const PasteboardSnapshot& snapshot) {
  PasteboardSnapshot items;
  for (const auto& item : snapshot) {
    if (!item.empty()) items.push_back(item);
  }
  // The clear happens even when no item is left, so restoring an empty snapshot empties the
  // clipboard.
  s_.pasteboard.clear();
  if (!items.empty()) s_.pasteboard.writeItems(items);
}

void TextInserter::restoreSelectionsLater(SavedSelections saved) {
  s_.scheduler.schedule(Seconds(kRestoreDelay), [this, saved = std::move(saved)] {
    // Anything written since (the user copied or selected, or the text was put back) wins over
    // what was saved.
    if (s_.pasteboard.changeCount() == saved.clipboardCount) restorePasteboard(saved.clipboard);
    // The primary selection is judged by its own count: a clipboard that changed meanwhile does
    // not stop it from coming back.
    if (!saved.primaryWritten || s_.pasteboard.primaryChangeCount() != saved.primaryCount) return;
    if (saved.primary) {
      s_.pasteboard.setPrimarySelection(*saved.primary);
    } else {
      s_.pasteboard.clearPrimarySelection();
    }
  });
}

void TextInserter::waitStep(SteadyTime deadline, std::function<void()> then) {
  const bool held = std::any_of(kWaitedModifiers.begin(), kWaitedModifiers.end(),
                                [this](std::uint16_t key) { return s_.keys.isKeyDown(key); });
  // `then` runs directly, inside the caller, when nothing is held. At the deadline it runs even
  // with a modifier still down, so a stuck key delays the paste but does not cancel it.
  if (!held || s_.scheduler.now() >= deadline) {
    then();
    return;
  }
  // The deadline is passed on unchanged, which bounds the whole wait: 0.4 s in 0.01 s steps is
  // about 40 checks.
  s_.scheduler.schedule(Seconds(kSpinStep), [this, deadline, then = std::move(then)]() mutable {
    waitStep(deadline, std::move(then));
  });
}

void TextInserter::waitForModifierRelease(std::function<void()> then) {
  const SteadyTime deadline =
      s_.scheduler.now() + std::chrono::duration_cast<SteadyTime::duration>(Seconds(kModifierWait));
  waitStep(deadline, std::move(then));
}

void TextInserter::postEditKey(EditKey key, std::function<void(bool)> then) {
  waitForModifierRelease([this, key, then = std::move(then)] {
    const bool sent = s_.keys.postKey(key.keyCode, key.modifiers);
    if (then) then(sent);
  });
}

void TextInserter::undoInsertion(const Insertion& insertion, std::function<void(bool)> done) {
  const double age = Seconds(s_.scheduler.wallNow() - insertion.insertedAt).count();
  // An insertion exactly 30 s old is already too old.
  if (!(age < kUndoWindowSeconds)) {
    done(false);
    return;
  }
  const auto front = frontmostIdentifier();
  // Without a recorded destination, the undo key goes to whichever application is in front.
  if (insertion.destination) {
    if (!front || *front != *insertion.destination) {
      done(false);
      return;
    }
  }
  // A terminal has no undo key (Control+Z suspends the running program).
  const auto undo = ApplicationKeys::of(front).undo;
  if (!undo) {
    done(false);
    return;
  }
  postKeys(*undo, insertion.undoSteps, std::move(done));
}

void TextInserter::postKeys(EditKey key, int times, std::function<void(bool)> then) {
  postEditKey(key, [this, key, times, then = std::move(then)](bool sent) mutable {
    // The presses go one after another, each with its own modifier wait, and the first failure
    // ends the chain. For times = 2, a sent first press leads to postKeys(key, 1), whose result is
    // reported; false can therefore follow a press that did go out.
    if (!sent || times <= 1) return then(sent);
    postKeys(key, times - 1, std::move(then));
  });
}

void TextInserter::replaceInsertion(const Insertion& previous, const std::string& text, bool restoreClipboard,
                                    std::function<void(std::optional<Insertion>)> done) {
  if (target_.refusal()) {
    copy(text);
    done(std::nullopt);
    return;
  }
  if (previous.destination) {
    const auto front = frontmostIdentifier();
    if (!front || *front != *previous.destination) {
      copy(text);
      done(std::nullopt);
      return;
    }
  }
  // This route has no age limit; the 30 s window applies only to the undo below.
  if (access_.selectTail(previous.text)) return pasteOverTail(previous, text, restoreClipboard, std::move(done));
  // `previous` and `text` are captured by value because the references may be gone when the undo
  // reports back.
  undoInsertion(previous, [this, previous, text, restoreClipboard, done = std::move(done)](bool undone) mutable {
    if (!undone) {
      copy(text);
      done(std::nullopt);
      return;
    }
    paste(text, previous.destination, restoreClipboard,
          [done = std::move(done)](Insertion insertion) { done(std::move(insertion)); });
  });
}

void TextInserter::pasteOverTail(const Insertion& previous, const std::string& text, bool restoreClipboard,
                                 std::function<void(std::optional<Insertion>)> done) {
  paste(text, previous.destination, restoreClipboard,
        [this, text, destination = previous.destination, done = std::move(done)](Insertion insertion) mutable {
          if (insertion.keySent) return done(std::move(insertion));
          // No key reaches the application: the selected insertion is written over instead.
          auto element = access_.focusedElement(std::nullopt);
          if (element && element->setSelectedText(text)) {
            // Two steps make a later undoInsertion press the undo key twice. The clipboard is not
            // written here, so the restore scheduled by paste() can still give the user's content
            // back.
            return done(Insertion{.text = text, .destination = destination, .insertedAt = s_.scheduler.wallNow(),
                                  .undoSteps = 2});
          }
          // Writing the text again moves the change count past the saved one, so the pending
          // restore leaves it on the clipboard.
          copy(text);
          done(std::nullopt);
        });
}

}  // namespace quillory
