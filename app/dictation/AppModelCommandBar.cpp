// The command bar as the controller drives it: the menu it opens with, the recent typed requests,
// spoken instructions, and opening the bar from the palette shortcut or on a dictated note.
#include <algorithm>
#include <set>

#include "app/dictation/AppModel.h"
#include "app/dictation/ProcessingRun.h"
#include "app/i18n/Localized.h"
#include "app/notes-model/DestinationCategory.h"
#include "app/notes-model/HistoryStore.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

// Prepares what the command bar shows and which text it works on, and turns a spoken instruction
// into text. Both ways of opening the bar fill a CommandBarOpening from the destination and the
// last insertion, add the menu from buildCommandMenu and pass it to show; without a bar they do
// nothing. The typed requests stored by recordCommandRequest come back as the recent rows of the
// next menu built.
constexpr std::size_t kRankedForMenu = 8;
constexpr std::size_t kSuggestions = 2;
constexpr std::size_t kRecentInMenu = 3;
// Five requests are stored but a menu lists at most three, so the older two can move up only
// through a change to the stored list.
constexpr std::size_t kRecentRequests = 5;
constexpr int kLastShortcut = 9;
// A dictation pasted this recently into the frontmost application is what the bar works on.
constexpr double kLastDictationSeconds = 120;

}  // namespace

CommandMenu AppModel::buildCommandMenu() const {
  using Group = CommandMenu::Group;
  // Rows for saved modes have ids that start with "mode-", while the ranking returns bare ids.
  // This set tells which ranked ids need the prefix, so that they can be matched with menu rows
  // below.
  std::set<std::string> modeIds;
  for (const auto& mode : s_.customActions) modeIds.insert(mode.id);
  std::vector<std::string> ranked;
  // More are requested than the two suggestions needed, because a ranked id with no row in the
  // menu is passed over.
  for (const auto& action : rankedPaletteActions(kRankedForMenu)) {
    ranked.push_back(modeIds.count(action.id) ? "mode-" + action.id : action.id);
  }
  const auto category = destinationCategory(destination_.bundleIdentifier, destination_.appName);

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
    // The commit row gets no number and uses none up: if it stood third, the rows around it would
    // have 2 and 3. Once 9 is given out the counter stays at 10 and later rows go without.
    if (action.id != "commit" && shortcut <= kLastShortcut) item.shortcut = shortcut++;
    menu.items.push_back(std::move(item));
  }
  // Unlike the rows for actions, modes and recent requests, this one carries neither an action nor
  // an instruction; its id and group identify it.
  CommandMenu::Item combine;
  combine.id = "combine";
  combine.group = Group::combine;
  combine.title = localized("Combine changes…");
  combine.symbol = "slider.horizontal.3";
  combine.detail = localized("Set length, tone, format and language together, and run them as one request.");
  menu.items.push_back(std::move(combine));
  for (const auto& mode : s_.customActions) {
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

  std::vector<std::string> suggested;
  for (const auto& id : ranked) {
    // The ranking order is kept, so the best ranked id that has a row becomes suggestedID. If none
    // has a row, suggestedID is left as it was.
    if (suggested.size() == kSuggestions) break;
    const bool listed = std::any_of(menu.items.begin(), menu.items.end(),
                                    [&](const CommandMenu::Item& item) { return item.id == id; });
    if (listed) suggested.push_back(id);
  }
  for (auto& item : menu.items) {
    item.suggested = std::find(suggested.begin(), suggested.end(), item.id) != suggested.end();
  }
  if (!suggested.empty()) menu.suggestedID = suggested.front();

  // Recent requests come after the suggestions are chosen: they are never suggested.
  const std::size_t recent = std::min(kRecentInMenu, s_.recentCommandRequests.size());
  for (std::size_t i = 0; i < recent; ++i) {
    const std::string& request = s_.recentCommandRequests[i];
    CommandMenu::Item item;
    // The id is made from the request text. recordCommandRequest drops repeats, so the rows it
    // leads to have distinct ids.
    item.id = "recent-" + request;
    item.group = Group::recent;
    item.title = request;
    item.symbol = "clock.arrow.circlepath";
    item.detail = localized("Runs this instruction again.");
    item.instruction = request;
    // Dates are looked up by the exact text; a request without one still gets its row, with the
    // date left unset.
    if (auto date = s_.recentCommandDates.find(request); date != s_.recentCommandDates.end()) {
      item.date = date->second;
    }
    menu.items.push_back(std::move(item));
  }
  return menu;
}

// Puts the newest request first and limits the list to five. With A, B, C, D, E stored, a new F
// gives F, A, B, C, D, while "b" gives b, A, C, D, E. Blank input changes nothing.
void AppModel::recordCommandRequest(const std::string& request) {
  const std::string trimmed = text::trimmed(request);
  if (trimmed.empty()) return;
  const std::string folded = text::caseFolded(trimmed);
  std::vector<std::string> requests{trimmed};
  for (const auto& older : s_.recentCommandRequests) {
    if (requests.size() == kRecentRequests) break;
    // An older form that differs only in capitals gives way to the new one.
    if (text::caseFolded(older) != folded) requests.push_back(older);
  }
  auto dates = s_.recentCommandDates;
  // Dates are kept just for requests still in the list, so the map cannot outgrow it. This also
  // removes the date of an older spelling that was replaced.
  std::erase_if(dates, [&](const auto& entry) {
    return std::find(requests.begin(), requests.end(), entry.first) == requests.end();
  });
  dates[trimmed] = x_.scheduler.wallNow();
  // The list is moved away here, after the date clean-up has finished reading it.
  setRecentCommandRequests(std::move(requests));
  setRecentCommandDates(std::move(dates));
}

// Delivers the text or the error through done. The cloud route uploads at once; the other routes
// start on the device, and hybrid alone goes on to upload when that fails.
void AppModel::transcribeInstruction(const std::filesystem::path& file, double duration,
                                     std::function<void(Result<std::string>)> done) {
  auto run = std::make_shared<Run>(x_.scheduler);
  // The continuations hold the run: it lives until the answer arrives.
  auto finish = [run, done](Result<std::string> result) { done(std::move(result)); };
  auto cloud = [this, run, file, duration, finish] {
    // The target is worked out when the upload starts, which for hybrid is after the device has
    // failed, not when the call was made.
    APITarget target = transcriptionTarget();
    target.audioDuration = duration;
    plainUpload(run, file, target, std::nullopt, finish);
  };
  if (s_.transcriptionRoute == TranscriptionRoute::cloud) return cloud();
  const bool hybrid = s_.transcriptionRoute == TranscriptionRoute::hybrid;
  transcribeOnDevice(run, file, std::nullopt, duration, [hybrid, cloud, finish](Result<std::string> result) {
    // Hybrid drops the device's error and asks the cloud.
    if (std::holds_alternative<std::string>(result) || !hybrid) return finish(std::move(result));
    cloud();
  });
}

std::optional<Insertion> AppModel::insertionForApp(const Insertion& insertion,
                                                   const std::optional<std::string>& bundleIdentifier) {
  // An identifier missing on one side only counts as a mismatch.
  if (insertion.destination != bundleIdentifier) return std::nullopt;
  return insertion;
}

void AppModel::openCommandBar() {
  // Without a command-bar window (the program has none yet) the shortcut opens nothing.
  if (x_.commandBar == nullptr) return;
  // A visible bar handles the shortcut itself, and the destination captured for it is left alone.
  if (x_.commandBar->isShown()) {
    x_.commandBar->toggleFromShortcut();
    return;
  }
  if (phase_.is(Phase::Kind::transcribing) || x_.recorder.isRecording()) return;
  const std::string selection = x_.desktop.selectedText().value_or(std::string());
  // Refreshes destination_, which the application name and buildCommandMenu read further down, so
  // it has to come before both.
  captureTarget();
  std::optional<std::string> bundleIdentifier;
  // An empty identifier or this program's own counts as no application, and the bar then shows
  // "Another app".
  if (const auto front = x_.desktop.frontmost();
      front && !front->identifier.empty() && front->identifier != x_.desktop.ownIdentifier()) {
    bundleIdentifier = front->identifier;
  }

  CommandBarOpening opening;
  // A selection wins over the last dictation. Without one, a dictation pasted 119 seconds ago into
  // the same application is used, but one from 120 seconds ago is not; the text then stays unset.
  if (!selection.empty()) {
    opening.target = CommandBarTarget::selection();
    opening.text = selection;
  } else if (lastInsertion_ &&
             secondsBetween(lastInsertion_->insertedAt, x_.scheduler.wallNow()) < kLastDictationSeconds &&
             lastInsertion_->destination == bundleIdentifier) {
    opening.target = CommandBarTarget::lastDictation(*lastInsertion_);
    opening.text = lastInsertion_->text;
  }
  opening.bundleIdentifier = bundleIdentifier;
  opening.appName = bundleIdentifier ? destination_.appName : localized("Another app");
  opening.menu = buildCommandMenu();
  std::optional<Rect> anchor;
  // The caret position noted for the recording is passed on only when the bar works on that
  // dictation; a selection may be somewhere else.
  if (opening.target.kind == CommandBarTarget::Kind::lastDictation) anchor = recordingCaret_;
  x_.commandBar->show(std::move(opening), s_.paletteShortcut.keyCode, anchor);
}

void AppModel::openCommandBarForNote(const Uuid& noteId, const std::optional<std::string>& instruction) {
  if (x_.commandBar == nullptr) return;
  const auto note = x_.history.find(noteId);
  // A note that is no longer in the history opens nothing.
  if (!note) return;
  // Only a paste that went to the dictation's own application is worked on in place.
  const auto insertion = lastInsertion_ ? insertionForApp(*lastInsertion_, destination_.bundleIdentifier)
                                        : std::nullopt;
  CommandBarOpening opening;
  // Without a matching paste the bar works on the note's stored text as if it had been typed.
  opening.target = insertion ? CommandBarTarget::lastDictation(*insertion) : CommandBarTarget::typed();
  opening.text = insertion ? insertion->text : note->text;
  opening.bundleIdentifier = destination_.bundleIdentifier;
  opening.appName = destination_.bundleIdentifier ? destination_.appName : localized("Another app");
  opening.menu = buildCommandMenu();
  if (!insertion && asksFirst()) {
    // Asked first and nothing pasted yet: a bar closed without a result still delivers the note.
    opening.onAbandon = [this, alive = guard_.token(), noteId] {
      // The token is checked before the controller is used, since the bar may be closed after the
      // controller is gone.
      if (alive) pasteNoteIfAbandoned(noteId);
    };
  }
  x_.commandBar->show(std::move(opening), std::nullopt, recordingCaret_);
  // Comes after show, so the bar already has its text and menu when the instruction starts.
  if (instruction) x_.commandBar->runInstruction(*instruction);
}

}  // namespace quillory
