/*
 * Drives an update from the check to the hand-off as one phase, moved along by the engine's
 * answers and the user's choices. A successful check with a higher build goes to `offer`, which
 * shows the window, starts the download or stays quiet. `download` keeps the staged copy that
 * `install` needs, and `install` saves notes the user has not seen for the next start. Checks
 * started by the user and by the timer share this path but differ in what they show. Switches,
 * dates and the skipped build live in the settings and so outlast the process.
 */
#include "app/updater/UpdateController.h"

#include <filesystem>
#include <system_error>

#include "app/i18n/Localized.h"
#include "app/updater/UpdateError.h"

namespace quillory {

using Kind = UpdateController::Phase::Kind;

json::Json UpdateController::Pending::toJson() const {
  json::Json list = json::Json::array();
  for (const ReleaseNote& note : notes) list.push_back(note.toJson());
  return json::Json{{"build", build}, {"version", version}, {"notes", std::move(list)}};
}

// Strict like the release's own decoding: one bad note makes the whole record unreadable, and
// `showWhatsNewIfPending` then shows nothing.
UpdateController::Pending UpdateController::Pending::fromJson(const json::Json& object) {
  if (!object.is_object()) throw json::DecodeError("the record is not an object");
  const auto build = object.find("build");
  if (build == object.end() || !build->is_number_integer()) throw json::DecodeError("build is not a whole number");
  const auto notes = object.find("notes");
  if (notes == object.end() || !notes->is_array()) throw json::DecodeError("notes is not a list");
  Pending pending{.build = build->get<std::int64_t>(), .version = json::requireString(object, "version"), .notes = {}};
  for (const json::Json& note : *notes) pending.notes.push_back(ReleaseNote::fromJson(note));
  return pending;
}

UpdateController::UpdateController(Services services)
    : defaults_(services.defaults),
      scheduler_(services.scheduler),
      engine_(std::move(services.engine)),
      unavailableReason_(std::move(services.unavailableReason)),
      currentBuild_(services.currentBuild),
      currentVersion_(services.currentVersion.isEmpty() ? QStringLiteral("?") : services.currentVersion),
      feedHost_(std::move(services.feedHost)),
      terminate_(std::move(services.terminate)) {
  lastCheck_ = defaults_.dateValue(updatekeys::kLastCheck);
  checksAutomatically_ = defaults_.boolValue(updatekeys::kCheck).value_or(true);
  installsAutomatically_ = defaults_.boolValue(updatekeys::kAutoInstall).value_or(false);
  // Without an engine neither the launch task nor the timer is set up. The settings are still
  // read, and a check by the user shows the reason.
  if (!engine_) return;
  // After the start has settled: what is new after an update, else a check when one is due.
  launch_ = ScheduledTask(scheduler_, Seconds(kLaunchDelaySeconds), guard_.guard([this] {
                            if (!showWhatsNewIfPending()) checkIfDue();
                          }));
  scheduleTick();
}

UpdateController::~UpdateController() = default;

void UpdateController::scheduleTick() {
  timer_ = ScheduledTask(scheduler_, Seconds(kTimerSeconds), guard_.guard([this] {
                           // The task fires once, so each tick books the next one before it
                           // checks.
                           scheduleTick();
                           checkIfDue();
                         }));
}

const Release* UpdateController::offeredRelease() const { return phase_.release ? &*phase_.release : nullptr; }

void UpdateController::setPhase(Phase phase) {
  // An equal phase is dropped, so a progress report with unchanged numbers sends no signal.
  if (phase == phase_) return;
  phase_ = std::move(phase);
  emit phaseChanged();
}

void UpdateController::setScreen(std::optional<Screen> screen) {
  if (screen == screen_) return;
  screen_ = std::move(screen);
  emit screenChanged();
}

void UpdateController::setChecksAutomatically(bool on) {
  // Stored even when the value is unchanged, so a default the user confirms becomes an explicit
  // setting.
  defaults_.set(updatekeys::kCheck, on);
  if (on != checksAutomatically_) {
    checksAutomatically_ = on;
    emit checksAutomaticallyChanged();
  }
  if (on) checkIfDue();
}

void UpdateController::setInstallsAutomatically(bool on) {
  defaults_.set(updatekeys::kAutoInstall, on);
  if (on == installsAutomatically_) return;
  installsAutomatically_ = on;
  emit installsAutomaticallyChanged();
}

void UpdateController::checkIfDue() {
  if (!checksAutomatically_) return;
  // A last check in the future holds checks back until a day after it.
  if (!lastCheck_ || secondsBetween(*lastCheck_, now()) >= kDaySeconds) check(false);
}

void UpdateController::check(bool userInitiated) {
  if (!engine_) {
    if (!userInitiated) return;
    setPhase(Phase::failed(unavailableReason_));
    showWindow(Screen{});
    return;
  }
  switch (phase_.kind) {
    case Kind::checking:
    case Kind::downloading:
    case Kind::ready:
      if (userInitiated) showWindow(Screen{});
      return;
    case Kind::available:
      // The user just sees the release already on offer. A background check goes on, since a newer
      // build may have replaced it.
      if (userInitiated) {
        showWindow(Screen{});
        return;
      }
      break;
    case Kind::failed:
    case Kind::idle:
    case Kind::upToDate:
      if (userInitiated) showWindow(Screen{});
      break;
  }
  // Kept by value for the callback, because `phase_` is overwritten on the next line and a failed
  // background check has to put the old phase back.
  const Phase previous = phase_;
  setPhase(Phase::checking());
  engine_->check(guard_.guard([this, userInitiated, previous](const UpdateEngine::CheckResult& result) {
    if (const auto* failure = std::get_if<UpdateEngine::Failure>(&result)) {
      // A background check that fails shows nothing, and is tried again at the next tick.
      if (failure->cancelled || !userInitiated) {
        setPhase(previous);
      } else {
        setPhase(Phase::failed(failure->message));
      }
      return;
    }
    const Release& release = std::get<Release>(result);
    // Recorded for answers alone, not for failures, so a failed check stays due. A release that is
    // then skipped still counts as a check.
    lastCheck_ = now();
    defaults_.set(updatekeys::kLastCheck, *lastCheck_);
    emit lastCheckChanged();
    if (release.build > currentBuild_) {
      offer(release, userInitiated);
    } else {
      setPhase(userInitiated ? Phase::upToDate() : Phase::idle());
    }
  }));
}

void UpdateController::offer(const Release& release, bool userInitiated) {
  // The skip covers exactly one build: with 121 skipped, 122 is offered. A check by the user
  // ignores it.
  if (!userInitiated && defaults_.integerValue(updatekeys::kSkippedBuild) == release.build) {
    setPhase(Phase::idle());
    return;
  }
  notesShown_ = false;
  setPhase(Phase::available(release));
  // In a check by the user the window opened before there was a release, so `showWindow` could not
  // count the notes as seen. That is made up for here.
  if (screen_ && screen_->kind == Screen::Kind::update) notesShown_ = true;
  if (userInitiated) return;
  if (installsAutomatically_) {
    download();
    return;
  }
  const auto remindAfter = defaults_.dateValue(updatekeys::kRemindAfter);
  // The reminder date holds back the window, not the offer: the phase is already available.
  if (remindAfter && *remindAfter >= now()) return;
  showWindow(Screen{});
}

void UpdateController::download() {
  if (!engine_ || phase_.kind != Kind::available) return;
  // A copy, since `setPhase` replaces `phase_` and a reference into it would not survive.
  const Release release = *phase_.release;
  setPhase(Phase::downloading(release, 0, release.size));
  engine_->prepare(
      release,
      guard_.guard([this, release](qint64 received, qint64 total) {
        // A report that arrives after the download ended, or for another release, is dropped.
        if (phase_.kind == Kind::downloading && phase_.release == release) {
          setPhase(Phase::downloading(release, received, total));
        }
      }),
      guard_.guard([this, release](const UpdateEngine::PrepareResult& result) {
        if (const auto* failure = std::get_if<UpdateEngine::Failure>(&result)) {
          // A cancelled download returns to the offer, so it can be started again.
          if (failure->cancelled) {
            setPhase(Phase::available(release));
          } else {
            // A failure is shown when a screen is open; a download running unseen falls back to
            // idle.
            setPhase(screen_ ? Phase::failed(failure->message) : Phase::idle());
          }
          return;
        }
        staged_ = std::get<InstalledCopy>(result);
        setPhase(Phase::ready(release));
      }));
}

void UpdateController::cancel() {
  if (engine_) engine_->cancel();
  // A cancelled download is left alone here: its phase changes when the engine reports the
  // cancellation to `download`.
  if (phase_.kind == Kind::checking) {
    setPhase(Phase::idle());
    closeWindow();
  }
}

void UpdateController::skipThisVersion() {
  if (phase_.release) defaults_.set(updatekeys::kSkippedBuild, phase_.release->build);
  // Idle comes before closing, so `windowClosed` does not find an open offer and set a reminder
  // for it.
  setPhase(Phase::idle());
  closeWindow();
}

void UpdateController::remindLater() {
  defaults_.set(updatekeys::kRemindAfter, addSeconds(now(), kDaySeconds));
  closeWindow();
}

bool UpdateController::install(bool relaunch) {
  // The staged copy is handed over once; a later call reports success without reaching the engine
  // again.
  if (installing_) return true;
  std::error_code missing;
  // The folder is looked up again because it may have gone since the download. With an error code
  // `exists` does not throw, and an error counts as a missing folder.
  if (phase_.kind != Kind::ready || !staged_ || !engine_ || !std::filesystem::exists(staged_->folder, missing)) {
    return false;
  }
  const Release release = *phase_.release;
  try {
    engine_->install(*staged_, relaunch);
  } catch (const std::exception& error) {
    // At quit the program ends anyway; the next start offers the release again.
    if (relaunch) {
      setPhase(Phase::failed(QString::fromLocal8Bit(error.what())));
      showWindow(Screen{});
    }
    return false;
  }
  installing_ = true;
  // Comes after the hand-off has succeeded, so a failed install leaves no record behind.
  if (!notesShown_) savePending(release);
  return true;
}

void UpdateController::restartNow() {
  if (install(true) && terminate_) terminate_();
}

void UpdateController::savePending(const Release& release) {
  // Starts from the running build, so a user who moves from 110 to 130 also gets the notes of the
  // builds between.
  const std::vector<ReleaseNote> notes = release.notesSince(currentBuild_);
  if (notes.empty()) return;
  const Pending pending{.build = release.build, .version = release.version, .notes = notes};
  defaults_.set(updatekeys::kWhatsNew, SettingsData{pending.toJson().dump(2)});
}

bool UpdateController::showWhatsNewIfPending() {
  const auto data = defaults_.dataValue(updatekeys::kWhatsNew);
  if (!data) return false;
  // Used at most once, whatever it holds.
  defaults_.remove(updatekeys::kWhatsNew);
  const auto parsed = json::parse(*data);
  if (!parsed) return false;
  Pending pending;
  try {
    pending = Pending::fromJson(*parsed);
  } catch (const json::DecodeError&) {
    return false;
  }
  // The record counts if the announced build is the one now running. If 121 was handed over but
  // 120 starts, nothing is shown and the caller goes on to its check.
  if (pending.build != currentBuild_) return false;
  showWindow(Screen{.kind = Screen::Kind::whatsNew,
                    .version = QString::fromStdString(pending.version),
                    .notes = std::move(pending.notes)});
  return true;
}

void UpdateController::showWindow(Screen screen) {
  const bool update = screen.kind == Screen::Kind::update;
  setScreen(std::move(screen));
  // Needs the release in the phase: a window that opens during a check shows no notes yet.
  if (update && phase_.release) notesShown_ = true;
  if (window_) window_->show();
}

void UpdateController::closeWindow() {
  if (window_ && window_->isVisible()) window_->close();
}

void UpdateController::windowClosed() {
  if (screen_ && screen_->kind == Screen::Kind::update) {
    switch (phase_.kind) {
      case Kind::available:
        // Closing the window on an open offer has the effect of `remindLater`: no window from
        // background checks for a day.
        defaults_.set(updatekeys::kRemindAfter, addSeconds(now(), kDaySeconds));
        break;
      case Kind::failed:
      case Kind::upToDate:
        setPhase(Phase::idle());
        break;
      case Kind::checking:
        // Sets the phase to idle and asks for the window to close, which does nothing once it is
        // hidden.
        cancel();
        break;
      case Kind::downloading:
      case Kind::ready:
      case Kind::idle:
        // A download or a staged copy outlives the window, so `install` can still use it.
        break;
    }
  }
  // Cleared last, because the branch above needs to know which screen was open.
  setScreen(std::nullopt);
}

}  // namespace quillory
