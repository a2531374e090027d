/*
 * Offers rewrites of a dictated note from a palette or a command bar, and carries out the palette
 * picks itself. A pick is queued, streams one chat request, replaces the note in the history, then
 * goes over the last insertion, into the target application or onto the clipboard. One ranking,
 * built from past use, destination and action tags, feeds both the palette and the menu's
 * suggestions. The destination is a reference to the owner's current value, so a callback that
 * needs the application of an earlier moment copies its identifier. The `delivery` part's last
 * insertion decides between rewriting in place and pasting anew.
 */
#include "app/dictation/CommandBarModel.h"

#include <algorithm>
#include <set>

#include "app/command-bar/CommandText.h"
#include "app/dictation/DeliveryModel.h"
#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"
#include "app/notes-model/DestinationCategory.h"
#include "app/notes-model/HistoryStore.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

// Larger than kSuggestions on purpose: a ranked action the menu does not list is skipped, and the
// next one takes its place.
constexpr std::size_t kRankedForMenu = 8;
constexpr std::size_t kSuggestions = 2;
constexpr std::size_t kRecentInMenu = 3;
constexpr std::size_t kRecentRequests = 5;
constexpr int kLastShortcut = 9;
// A dictation pasted this recently into the frontmost application is what the bar works on.
constexpr double kLastDictationSeconds = 120;

// The order carries weight: rankedPaletteActions gives the first id 9 points, the second 6 and the
// third 3. A list longer than three would add zero, then negative points.
std::vector<std::string> preferredIds(DestinationCategory category) {
  switch (category) {
    case DestinationCategory::general:
      return {"tidy", "shorter", "bullets"};
    case DestinationCategory::message:
      return {"message", "tidy", "shorter"};
    case DestinationCategory::email:
      return {"email", "tidy", "shorter"};
    case DestinationCategory::note:
      return {"tidy", "bullets", "summarize"};
    case DestinationCategory::code:
      return {"aiPrompt", "commit", "tidy"};
  }
  return {};
}

}  // namespace

CommandBarModel::CommandBarModel(Parts parts, QObject* parent) : QObject(parent), x_(std::move(parts)) {}

const AppSettings& CommandBarModel::settings() const { return x_.settings.values(); }

// Runs the work from the scheduler with no delay, so after the current call has returned rather
// than inside it. Wrapped by guard_ because the model may be gone by then.
void CommandBarModel::later(std::function<void()> work) {
  x_.scheduler.schedule(Seconds(0), guard_.guard(std::move(work)));
}

std::vector<TextAction> CommandBarModel::rankedPaletteActions(std::size_t limit) const {
  const auto category = destinationCategory(x_.destination.bundleIdentifier, x_.destination.appName);
  const auto preferred = preferredIds(category);
  // Usage is counted per application under "application|action"; a destination without an
  // identifier shares the "*" entry.
  const std::string app = x_.destination.bundleIdentifier.value_or("*");
  std::vector<std::pair<std::int64_t, TextAction>> scored;
  for (auto& action : x_.settings.visiblePaletteActions()) {
    // Ten points per past use, up to 9 for the place in the preferred list, 2 for the action's own
    // tag. An unused action can reach 11, so it still beats one used once with no preference (10),
    // but two uses (20) beat any unused one.
    std::int64_t score = 0;
    if (auto use = settings().actionUsage.find(app + "|" + action.id); use != settings().actionUsage.end())
      score = use->second * 10;
    if (auto at = std::find(preferred.begin(), preferred.end(), action.id); at != preferred.end()) {
      score += 3 * (3 - (at - preferred.begin()));
    }
    if (action.preferredFor.count(category)) score += 2;
    scored.emplace_back(score, std::move(action));
  }
  // Equal scores fall back to the title, so unused actions without a preference come out
  // alphabetically; the stable sort keeps the settings' order for equal titles.
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first > b.first;
    return a.second.title < b.second.title;
  });
  std::vector<TextAction> ranked;
  for (std::size_t i = 0; i < scored.size() && i < limit; ++i) ranked.push_back(std::move(scored[i].second));
  return ranked;
}

void CommandBarModel::offerPalette(const Transcript& note, const std::string& text) {
  if (settings().paletteTiming == PaletteTiming::off || x_.palette == nullptr) return;
  auto actions = rankedPaletteActions(5);
  if (actions.empty()) return;
  // When the palette does not ask first, it needs a pasted text to work on; without an insertion
  // there is nothing to replace and no palette appears.
  if (!x_.delivery.asksFirst() && !x_.delivery.lastInsertion()) return;
  PaletteSession session;
  session.text = text;
  session.actions = std::move(actions);
  session.placement = settings().palettePlacement;
  if (settings().paletteOrigin)
    session.savedOrigin = ScreenPoint{settings().paletteOrigin->first, settings().paletteOrigin->second};
  session.caretHint = x_.recordingCaret;
  if (settings().paletteShortcutEnabled) session.moreShortcut = settings().paletteShortcut.keyNames();
  const AliveToken alive = guard_.token();
  // Copied into the callbacks: the palette stays open after this call returns, and by the time of
  // a pick the shared destination may already name another application.
  const Uuid id = note.id;
  const auto bundle = x_.destination.bundleIdentifier;
  session.onPick = [this, alive, id, bundle](const TextAction& action) {
    if (alive) startPaletteAction(action, id, bundle);
  };
  session.onMore = [this, alive, id](const std::optional<std::string>& instruction) {
    if (alive) openCommandBarForNote(id, instruction);
  };
  session.onDismiss = [this, alive, id] {
    if (alive) pasteNoteIfAbandoned(id);
  };
  session.onMoved = [this, alive](ScreenPoint point) {
    if (alive) x_.settings.setPaletteOrigin(std::pair{point.x, point.y});
  };
  x_.palette->show(std::move(session));
}

void CommandBarModel::closePalette() {
  // False keeps onDismiss from running, so closing this way does not paste a waiting note.
  if (x_.palette != nullptr) x_.palette->dismiss(false);
}

// Does nothing unless the palette asks first, automatic pasting is on and permitted, and no
// insertion exists yet. The insertion check prevents a second copy of a note that is already in
// the application.
void CommandBarModel::pasteNoteIfAbandoned(const Uuid& noteId) {
  // The palette asked first and was closed without a pick: the note goes in as it stands.
  if (!x_.delivery.asksFirst() || x_.delivery.lastInsertion() || !settings().autoPaste ||
      !x_.shell.canPasteIntoOtherApps()) {
    return;
  }
  const auto note = x_.history.find(noteId);
  if (!note) return;
  const auto identifier = x_.destination.bundleIdentifier;
  const std::string text = note->text;
  x_.delivery.activateTargetApp(identifier, [this, identifier, text](bool reached) {
    // Not into whatever else has the focus: the note goes on the clipboard instead.
    if (!reached) {
      x_.delivery.copyToClipboard(text);
      x_.delivery.setPaletteCopyFallback(true);
      return;
    }
    x_.delivery.pasteWithRestore(text, identifier);
  });
}

// Builds the target from the user's own settings. Key, base address and provider must come from
// the same branch, or one provider's key would be sent to the other's address.
APITarget CommandBarModel::commandProviderTarget(const std::string& modelId) const {
  APITarget target;
  if (settings().cleanupProvider == AIProvider::openRouter) {
    target.provider = AIProvider::openRouter;
    target.apiKey = x_.settings.openRouterKey();
    target.baseURL = x_.cloud.openRouterBaseURL();
  } else {
    target.apiKey = x_.settings.apiKey();
    target.baseURL = settings().baseURL;
  }
  target.model = modelId;
  return target;
}

APITarget CommandBarModel::commandTarget() const {
  // The cloud service takes precedence when it yields a target; the user's provider is the
  // fallback. cloudTarget must be set, since calling an empty std::function throws.
  if (auto target = x_.cloudTarget("command")) return *target;
  return commandProviderTarget(settings().cleanupProvider == AIProvider::openRouter ? settings().openRouterCommandModel
                                                                                    : settings().commandModel);
}

APITarget CommandBarModel::commandRetryTarget() const {
  if (auto target = x_.cloudTarget("command-retry")) return *target;
  return commandProviderTarget(settings().cleanupProvider == AIProvider::openRouter
                                   ? settings().openRouterCommandRetryModel
                                   : settings().commandRetryModel);
}

void CommandBarModel::startPaletteAction(const TextAction& action, const Uuid& noteId,
                                         const std::optional<std::string>& bundleIdentifier) {
  // The pick owns copies of its arguments, because it may wait behind a running rewrite long after
  // the palette's callback has ended.
  palettePicks_.push_back([this, action, noteId, bundleIdentifier] {
    applyPaletteAction(action, noteId, bundleIdentifier, [this] {
      paletteBusy_ = false;
      nextPaletteAction();
    });
  });
  // While a rewrite runs, its done callback starts the next pick. Two picks made before the
  // scheduled call runs schedule it twice; the second call finds paletteBusy_ set and returns.
  if (!paletteBusy_) later([this] { nextPaletteAction(); });
}

void CommandBarModel::nextPaletteAction() {
  if (paletteBusy_ || palettePicks_.empty()) return;
  paletteBusy_ = true;
  // Taken off the queue before it runs: a pick whose note is gone calls done at once, which
  // re-enters this method, and an entry still at the front would run again.
  auto pick = std::move(palettePicks_.front());
  palettePicks_.pop_front();
  pick();
}

// Each ending has to call done, because that clears paletteBusy_; a path that forgot it would
// leave later picks waiting in the queue.
void CommandBarModel::applyPaletteAction(const TextAction& action, const Uuid& noteId,
                                         const std::optional<std::string>& bundleIdentifier,
                                         std::function<void()> done) {
  // Closed at every end of a pick. Where no rewrite was delivered its dismiss callback runs, so a
  // dictation that waited for the palette is still pasted; a delivered rewrite is not pasted over.
  auto dismiss = [this](bool delivered = false) {
    // The flag is inverted here: delivered means the palette closes without its dismiss callback.
    if (x_.palette != nullptr) x_.palette->dismiss(!delivered);
  };
  // Looked up when the pick runs, not when it was chosen, so a second pick works on the text the
  // first one stored.
  const auto note = x_.history.find(noteId);
  if (!note) {
    dismiss();
    return done();
  }
  const APITarget target = commandTarget();
  // Shared by both handlers: each snapshot overwrites it with the whole stripped reply so far, and
  // the finished handler takes what the last one left.
  auto last = std::make_shared<std::string>();
  OpenAIClient::ChatStreamHandlers handlers;
  handlers.snapshot = [last, source = note->text](const std::string& reply) {
    *last = commandtext::stripEnvelope(reply, source);
  };
  handlers.finished = [this, action, noteId, bundleIdentifier, last, dismiss, done](Outcome<Done> outcome) {
    // The operation is moved out of the member and released from a later scheduler call, so it is
    // not destroyed while its own finished callback is running. The shared pointer is needed
    // because std::function requires a copyable lambda.
    auto finished = std::shared_ptr<CloudOperation>(std::move(paletteRequest_));
    later([finished] {});
    if (!outcome) {
      dismiss();
      // A cancelled request ends quietly; other errors are shown.
      if (!outcome.error().isCancellation()) emit failed(outcome.error().description());
      return done();
    }
    // Looked up again, since the note may have been removed while the reply streamed. An empty
    // reply ends here too and leaves the stored note unchanged.
    auto stored = x_.history.find(noteId);
    if (last->empty() || !stored) {
      dismiss();
      return done();
    }
    // Stored before delivery, so the rewrite is in the history even when it gets no further than
    // the clipboard.
    x_.history.replace(stored->rewritten(*last, action.title, x_.scheduler.wallNow()));
    x_.settings.recordActionUse(action.id, bundleIdentifier);
    // Without an identifier from the pick, the application that received the last insertion is
    // brought forward.
    const auto app = bundleIdentifier
                         ? bundleIdentifier
                         : (x_.delivery.lastInsertion() ? x_.delivery.lastInsertion()->destination : std::nullopt);
    const std::string text = *last;
    x_.delivery.activateTargetApp(app, [this, text, bundleIdentifier, dismiss, done](bool reached) {
      // The palette closes before done, because done may start the next queued pick straight away.
      auto finish = [this, dismiss, done] {
        dismiss(true);
        emit rewriteDelivered();
        done();
      };
      if (!x_.delivery.lastInsertion()) {
        // Not into whatever else has the focus when the application could not be brought back.
        if (settings().autoPaste && x_.shell.canPasteIntoOtherApps() && reached) {
          x_.delivery.pasteWithRestore(text, bundleIdentifier);
        } else {
          x_.delivery.copyToClipboard(text);
          x_.delivery.setPaletteCopyFallback(true);
        }
        return finish();
      }
      // Over the text the previous delivery left, which the pick before this one may have set.
      x_.desktop.deliverRewrite(x_.shell, *x_.delivery.lastInsertion(), text,
                                [this, alive = guard_.token(), finish](DeliveryOutcome outcome) {
                                  if (!alive) return;
                                  x_.delivery.setPaletteCopyFallback(outcome.kind == DeliveryOutcome::Kind::Copied);
                                  finish();
                                });
    });
  };
  // The member holds the running operation until the finished handler moves it out. The note goes
  // inside text tags, apart from the instruction; stripEnvelope gets the same source text to clean
  // the reply.
  paletteRequest_ =
      x_.cloud.streamChat(target, action.instruction, "<text>\n" + note->text + "\n</text>", std::move(handlers));
}

CommandMenu CommandBarModel::buildCommandMenu() const {
  using Group = CommandMenu::Group;
  // Saved modes carry a "mode-" prefix in the menu but not in the ranking. Without translating the
  // ids here, a saved mode would never match a menu item and could not be suggested.
  std::set<std::string> modeIds;
  for (const auto& mode : settings().customActions) modeIds.insert(mode.id);
  std::vector<std::string> ranked;
  for (const auto& action : rankedPaletteActions(kRankedForMenu)) {
    ranked.push_back(modeIds.count(action.id) ? "mode-" + action.id : action.id);
  }
  const auto category = destinationCategory(x_.destination.bundleIdentifier, x_.destination.appName);

  CommandMenu menu;
  int shortcut = 1;
  for (const auto& [group, action] : CommandMenu::builtInActions(category == DestinationCategory::code)) {
    CommandMenu::Item item;
    item.id = action.id;
    item.group = group;
    const bool translate = action.id == "translate";
    item.title = translate ? localized("Translate") : action.localizedTitle();
    item.symbol = action.symbol;
    item.detail = translate ? localized("Translates and keeps meaning, tone and names. Pick the language on the right.")
                            : action.localizedDetail();
    item.action = action;
    // The commit action gets no number and uses none up: if the action before it has 4, the one
    // after it gets 5. Actions past the ninth number stay without a shortcut.
    if (action.id != "commit" && shortcut <= kLastShortcut) item.shortcut = shortcut++;
    menu.items.push_back(std::move(item));
  }
  CommandMenu::Item combine;
  combine.id = "combine";
  combine.group = Group::combine;
  combine.title = localized("Combine changes…");
  combine.symbol = "slider.horizontal.3";
  combine.detail = localized("Set length, tone, format and language together, and run them as one request.");
  menu.items.push_back(std::move(combine));
  for (const auto& mode : settings().customActions) {
    // A mode hidden from the palette is left out of the menu, and so cannot be suggested either.
    if (!mode.showsInPalette) continue;
    CommandMenu::Item item;
    item.id = "mode-" + mode.id;
    item.group = Group::mine;
    item.title = mode.title;
    item.symbol = "star.fill";
    item.detail = localized("One of your saved modes.");
    item.action = mode;
    menu.items.push_back(std::move(item));
  }

  // Takes the best ranked ids that the menu really lists. If the first of the ranking is not
  // listed, the second and third are suggested. Items are flagged where they stand; the menu is
  // not reordered.
  std::vector<std::string> suggested;
  for (const auto& id : ranked) {
    if (suggested.size() == kSuggestions) break;
    const bool listed =
        std::any_of(menu.items.begin(), menu.items.end(), [&](const CommandMenu::Item& item) { return item.id == id; });
    if (listed) suggested.push_back(id);
  }
  for (auto& item : menu.items) {
    item.suggested = std::find(suggested.begin(), suggested.end(), item.id) != suggested.end();
  }
  if (!suggested.empty()) menu.suggestedID = suggested.front();

  // Recent requests come after the suggestions are chosen: they are never suggested.
  const std::size_t recent = std::min(kRecentInMenu, settings().recentCommandRequests.size());
  for (std::size_t i = 0; i < recent; ++i) {
    const std::string& request = settings().recentCommandRequests[i];
    CommandMenu::Item item;
    item.id = "recent-" + request;
    item.group = Group::recent;
    item.title = request;
    item.symbol = "clock.arrow.circlepath";
    item.detail = localized("Runs this instruction again.");
    item.instruction = request;
    // Dates are keyed by the exact request text; a request without an entry is shown undated.
    if (auto date = settings().recentCommandDates.find(request); date != settings().recentCommandDates.end()) {
      item.date = date->second;
    }
    menu.items.push_back(std::move(item));
  }
  return menu;
}

void CommandBarModel::recordCommandRequest(const std::string& request) {
  const std::string trimmed = text::trimmed(request);
  if (trimmed.empty()) return;
  const std::string folded = text::caseFolded(trimmed);
  // The new request goes first and older ones fill up to five. With five stored, a new one pushes
  // out the last; repeating the third in other capitals moves it to the top in its new spelling
  // and drops none of the others.
  std::vector<std::string> requests{trimmed};
  for (const auto& older : settings().recentCommandRequests) {
    if (requests.size() == kRecentRequests) break;
    // An older form that differs only in capitals gives way to the new one.
    if (text::caseFolded(older) != folded) requests.push_back(older);
  }
  auto dates = settings().recentCommandDates;
  // Drops the dates of requests that fell off the list or changed spelling, so the map cannot
  // outgrow it. Must run before requests is moved into the settings below.
  std::erase_if(dates, [&](const auto& entry) {
    return std::find(requests.begin(), requests.end(), entry.first) == requests.end();
  });
  dates[trimmed] = x_.scheduler.wallNow();
  x_.settings.setRecentCommandRequests(std::move(requests));
  x_.settings.setRecentCommandDates(std::move(dates));
}

std::optional<Insertion> CommandBarModel::insertionForApp(const Insertion& insertion,
                                                          const std::optional<std::string>& bundleIdentifier) {
  if (insertion.destination != bundleIdentifier) return std::nullopt;
  return insertion;
}

void CommandBarModel::openCommandBar() {
  // Without a command-bar window (the program has none yet) the shortcut opens nothing.
  if (x_.commandBar == nullptr) return;
  if (x_.commandBar->isShown()) {
    x_.commandBar->toggleFromShortcut();
    return;
  }
  // Checked after the shown case, so a bar that is already open still receives the shortcut during
  // a recording.
  if (x_.busy()) return;
  const std::string selection = x_.desktop.currentSelection().value_or(std::string());
  // Has to come before the application name and the menu are read below: both depend on the
  // destination this call updates.
  x_.captureTarget();
  // Stays empty when this program itself is in front; the bar then shows the generic application
  // name.
  std::optional<std::string> bundleIdentifier;
  if (const auto front = x_.desktop.frontmost();
      front && !front->identifier.empty() && !DeliveryTarget::isOwnApplication(*front)) {
    bundleIdentifier = front->identifier;
  }

  // A selection wins over a recent dictation. The dictation counts while it is less than 120
  // seconds old, so at exactly 120 it no longer does, and its application must be the one in
  // front. With neither, the target keeps its default and the text stays empty.
  CommandBarOpening opening;
  if (!selection.empty()) {
    opening.target = CommandBarTarget::selection();
    opening.text = selection;
  } else if (x_.delivery.lastInsertion() &&
             secondsBetween(x_.delivery.lastInsertion()->insertedAt, x_.scheduler.wallNow()) < kLastDictationSeconds &&
             x_.delivery.lastInsertion()->destination == bundleIdentifier) {
    opening.target = CommandBarTarget::lastDictation(*x_.delivery.lastInsertion());
    opening.text = x_.delivery.lastInsertion()->text;
  }
  opening.bundleIdentifier = bundleIdentifier;
  opening.appName = bundleIdentifier ? x_.destination.appName : localized("Another app");
  opening.menu = buildCommandMenu();
  // The caret was noted for the recording, so it places the bar just for a dictation, not for a
  // selection that may be elsewhere.
  std::optional<Rect> anchor;
  if (opening.target.kind == CommandBarTarget::Kind::lastDictation) anchor = x_.recordingCaret;
  x_.commandBar->show(std::move(opening), settings().paletteShortcut.keyCode, anchor);
}

void CommandBarModel::openCommandBarForNote(const Uuid& noteId, const std::optional<std::string>& instruction) {
  if (x_.commandBar == nullptr) return;
  const auto note = x_.history.find(noteId);
  if (!note) return;
  // Only a paste that went to the dictation's own application is worked on in place.
  const auto insertion = x_.delivery.lastInsertion()
                             ? insertionForApp(*x_.delivery.lastInsertion(), x_.destination.bundleIdentifier)
                             : std::nullopt;
  CommandBarOpening opening;
  // With a matching insertion the bar works on the text as it was inserted; otherwise it takes the
  // note's text from the history.
  opening.target = insertion ? CommandBarTarget::lastDictation(*insertion) : CommandBarTarget::typed();
  opening.text = insertion ? insertion->text : note->text;
  opening.bundleIdentifier = x_.destination.bundleIdentifier;
  opening.appName = x_.destination.bundleIdentifier ? x_.destination.appName : localized("Another app");
  opening.menu = buildCommandMenu();
  if (!insertion && x_.delivery.asksFirst()) {
    // Asked first and nothing pasted yet: a bar closed without a result still delivers the note.
    opening.onAbandon = [this, alive = guard_.token(), noteId] {
      if (alive) pasteNoteIfAbandoned(noteId);
    };
  }
  // No shortcut key is passed, unlike in openCommandBar, because this opening comes from a note
  // and not from a key press.
  x_.commandBar->show(std::move(opening), std::nullopt, x_.recordingCaret);
  // Runs after show, since the instruction needs the session that show has just opened.
  if (instruction) x_.commandBar->runInstruction(*instruction);
}

}  // namespace quillory
