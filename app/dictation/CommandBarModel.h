#pragma once
// The command bar and the action palette as the controller drives them, as a view model: the
// palette offered after a dictation with the actions ranked for its destination, the rewrites
// picked there (one after another, each delivered over the insertion the one before left), the
// menu the command bar opens with, the recent typed requests, and opening the bar from its
// shortcut or on a dictated note. A note the palette or the bar was asked first about and left
// without a result is still pasted. The palette and command-bar windows bind here. Lives on the
// main thread.
#include <QObject>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dictation/DictationPorts.h"
#include "app/notes-model/DictationDestination.h"
#include "app/notes-model/Transcript.h"
#include "platform/clock/Clock.h"
#include "platform/concurrency/LifetimeGuard.h"

namespace quillory {

struct AppSettings;
class DeliveryModel;
class HistoryStore;
class SettingsModel;

class CommandBarModel final : public QObject {
  Q_OBJECT
 public:
  // What it works with, filled by name. The destination and the caret are the controller's
  // current ones; `shell` receives the insertion a rewrite leaves.
  struct Parts {
    SettingsModel& settings;
    DeliveryModel& delivery;
    ShellModel& shell;
    HistoryStore& history;
    CloudService& cloud;
    DeliveryDesktop& desktop;
    Scheduler& scheduler;
    const DictationDestination& destination;
    const std::optional<Rect>& recordingCaret;
    ActionPalette* palette = nullptr;
    CommandBar* commandBar = nullptr;  // none: the palette shortcut and the palette's "More" open nothing
    // The own cloud service's target for a model id, when that service is in use.
    std::function<std::optional<APITarget>(const std::string& modelId)> cloudTarget;
    // A take is recorded or transcribed: the shortcut opens nothing.
    std::function<bool()> busy;
    // Takes the frontmost application as the destination.
    std::function<void()> captureTarget;
  };

  explicit CommandBarModel(Parts parts, QObject* parent = nullptr);

  // --- the action palette
  // The visible palette actions, best first for the destination, at most `limit`.
  std::vector<TextAction> rankedPaletteActions(std::size_t limit) const;
  // Offers the palette on a delivered dictation, when the settings ask for it.
  void offerPalette(const Transcript& note, const std::string& text);
  // Closes the palette without running its dismiss callback.
  void closePalette();
  // A pick of the palette: rewrites the note with the action and delivers the rewrite. Picks run
  // one after another, each on the note and the insertion the one before left.
  void startPaletteAction(const TextAction& action, const Uuid& noteId,
                          const std::optional<std::string>& bundleIdentifier);
  // Where palette and command-bar rewrites go.
  APITarget commandTarget() const;
  APITarget commandRetryTarget() const;

  // --- the command bar
  // The menu a new command-bar session opens with, for the current destination.
  CommandMenu buildCommandMenu() const;
  // Keeps a typed request at the top of the recent requests (five at most, newest first).
  void recordCommandRequest(const std::string& request);
  // The palette shortcut: opens the bar on the selection or a recent dictation in the frontmost
  // application, or passes the press to a bar that is shown.
  void openCommandBar();
  // Opens the command bar on a dictated note, running the instruction at once when there is one.
  void openCommandBarForNote(const Uuid& noteId, const std::optional<std::string>& instruction);
  // The insertion when it went to this application (two absent identifiers are the same).
  static std::optional<Insertion> insertionForApp(const Insertion& insertion,
                                                  const std::optional<std::string>& bundleIdentifier);

 signals:
  // A rewrite was delivered.
  void rewriteDelivered();
  // A rewrite failed: the message to show.
  void failed(const std::string& message);

 private:
  const AppSettings& settings() const;
  APITarget commandProviderTarget(const std::string& modelId) const;
  void applyPaletteAction(const TextAction& action, const Uuid& noteId,
                          const std::optional<std::string>& bundleIdentifier, std::function<void()> done);
  void nextPaletteAction();
  void pasteNoteIfAbandoned(const Uuid& noteId);
  void later(std::function<void()> work);

  Parts x_;
  std::deque<std::function<void()>> palettePicks_;
  bool paletteBusy_ = false;
  std::unique_ptr<CloudOperation> paletteRequest_;
  LifetimeGuard guard_;
};

}  // namespace quillory
