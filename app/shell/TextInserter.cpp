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

constexpr std::array<std::uint16_t, 6> kWaitedModifiers = {keys::kLeftOption, keys::kRightOption,
                                                           keys::kLeftShift,  keys::kRightShift,
                                                           keys::kLeftControl, keys::kRightControl};

}  // namespace

bool isTerminal(const std::string& identifier) {
  const std::string id = text::toLower(identifier);
  static const std::array<const char*, 14> kNames = {
      "xterm", "uxterm", "urxvt", "rxvt", "kitty", "alacritty", "konsole", "wezterm", "foot",
      "tilix", "terminator", "st-256color", "org.gnome.console", "org.wezfurlong.wezterm"};
  for (const char* name : kNames) {
    if (id == name) return true;
  }
  return id.find("terminal") != std::string::npos;
}

std::optional<std::string> TextInserter::frontmostIdentifier() {
  auto app = s_.frontmost.frontmost();
  if (!app || app->identifier.empty()) return std::nullopt;
  return app->identifier;
}

void TextInserter::copy(const std::string& text) {
  s_.pasteboard.clear();
  s_.pasteboard.setString(text);
}

void TextInserter::paste(const std::string& text, const std::optional<std::string>& destination,
                         bool restoreClipboard, std::function<void(Insertion)> done) {
  std::optional<PasteboardSnapshot> snapshot;
  if (restoreClipboard) snapshot = snapshotPasteboard();
  copy(text);
  const std::int64_t changeCount = s_.pasteboard.changeCount();
  postCommandKey(keys::kV, [this, text, destination, snapshot = std::move(snapshot), changeCount,
                            done = std::move(done)]() mutable {
    if (snapshot) restoreClipboardLater(changeCount, std::move(*snapshot));
    if (done) done(Insertion{text, destination, s_.scheduler.wallNow()});
  });
}

PasteboardSnapshot TextInserter::snapshotPasteboard() { return s_.pasteboard.snapshot(); }

void TextInserter::restorePasteboard(const PasteboardSnapshot& snapshot) {
  PasteboardSnapshot items;
  for (const auto& item : snapshot) {
    if (!item.empty()) items.push_back(item);
  }
  s_.pasteboard.clear();
  if (!items.empty()) s_.pasteboard.writeItems(items);
}

void TextInserter::restoreClipboardLater(std::int64_t changeCount, PasteboardSnapshot snapshot) {
  s_.scheduler.schedule(Seconds(kRestoreDelay), [this, changeCount, snapshot = std::move(snapshot)] {
    // Anything written since (the user copied, or the text was put back) wins over the snapshot.
    if (s_.pasteboard.changeCount() == changeCount) restorePasteboard(snapshot);
  });
}

void TextInserter::waitStep(SteadyTime deadline, std::function<void()> then) {
  const bool held = std::any_of(kWaitedModifiers.begin(), kWaitedModifiers.end(),
                                [this](std::uint16_t key) { return s_.keys.isKeyDown(key); });
  if (!held || s_.scheduler.now() >= deadline) {
    then();
    return;
  }
  s_.scheduler.schedule(Seconds(kSpinStep), [this, deadline, then = std::move(then)]() mutable {
    waitStep(deadline, std::move(then));
  });
}

void TextInserter::waitForModifierRelease(std::function<void()> then) {
  const SteadyTime deadline =
      s_.scheduler.now() + std::chrono::duration_cast<SteadyTime::duration>(Seconds(kModifierWait));
  waitStep(deadline, std::move(then));
}

void TextInserter::postCommandKey(std::uint16_t keyCode, std::function<void()> then) {
  waitForModifierRelease([this, keyCode, then = std::move(then)] {
    std::int64_t modifiers = keys::Control;
    const auto front = frontmostIdentifier();
    if (keyCode == keys::kV && front && isTerminal(*front)) modifiers |= keys::Shift;
    s_.keys.postKey(keyCode, modifiers);
    if (then) then();
  });
}

void TextInserter::undoInsertion(const Insertion& insertion, std::function<void(bool)> done) {
  const double age = Seconds(s_.scheduler.wallNow() - insertion.insertedAt).count();
  if (!(age < kUndoWindowSeconds)) {
    done(false);
    return;
  }
  const auto front = frontmostIdentifier();
  if (insertion.destination) {
    if (!front || *front != *insertion.destination) {
      done(false);
      return;
    }
  }
  // In a terminal the undo key suspends the running program: there is no undo to post.
  if (front && isTerminal(*front)) {
    done(false);
    return;
  }
  postCommandKey(keys::kZ, [done = std::move(done)] { done(true); });
}

void TextInserter::replaceInsertion(const Insertion& previous, const std::string& text, bool restoreClipboard,
                                    std::function<void(std::optional<Insertion>)> done) {
  if (previous.destination) {
    const auto front = frontmostIdentifier();
    if (!front || *front != *previous.destination) {
      copy(text);
      done(std::nullopt);
      return;
    }
  }
  if (access_.replaceTail(previous.text, text)) {
    done(Insertion{text, previous.destination, s_.scheduler.wallNow()});
    return;
  }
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

}  // namespace quillory
