#pragma once
// The program's one update controller: when to look for a new release, what the user is offered
// and what becomes of an offer. It holds the update settings ("updates.*"), checks the feed
// 5 s after start and then every hour when the last successful check is a day old, offers a
// newer build (or downloads it at once when automatic installs are on), stages it, installs it
// on restart or when the program quits, and shows what is new once after an update.
//
// A copy that cannot update itself (run from a build tree, no update server configured, no valid
// public key in the build) has no engine: a check the user asks for fails with the reason, and
// nothing runs in the background. The Software Update window is reached through `Window`.
// Main thread.
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/updater/Release.h"
#include "app/updater/UpdateEngine.h"
#include "platform/clock/Clock.h"
#include "platform/concurrency/LifetimeGuard.h"
#include "platform/defaults/SettingsStore.h"

namespace quillory {

namespace updatekeys {
inline constexpr const char* kCheck = "updates.check";
inline constexpr const char* kAutoInstall = "updates.autoInstall";
inline constexpr const char* kLastCheck = "updates.lastCheck";
inline constexpr const char* kRemindAfter = "updates.remindAfter";
inline constexpr const char* kSkippedBuild = "updates.skippedBuild";
inline constexpr const char* kWhatsNew = "updates.whatsNew";
// The feed folder's address, when QUILLORY_UPDATE_FEED does not name one.
inline constexpr const char* kFeed = "updates.feed";
}  // namespace updatekeys

class UpdateController final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool checksAutomatically READ checksAutomatically WRITE setChecksAutomatically NOTIFY
                 checksAutomaticallyChanged)
  Q_PROPERTY(bool installsAutomatically READ installsAutomatically WRITE setInstallsAutomatically NOTIFY
                 installsAutomaticallyChanged)
  Q_PROPERTY(QString currentVersion READ currentVersion CONSTANT)
  Q_PROPERTY(bool canUpdate READ canUpdate CONSTANT)
  Q_PROPERTY(QString unavailableReason READ unavailableReason CONSTANT)
  Q_PROPERTY(QString feedHost READ feedHost CONSTANT)

 public:
  static constexpr double kDaySeconds = 86400;
  static constexpr double kTimerSeconds = 3600;
  static constexpr double kLaunchDelaySeconds = 5;

  struct Phase {
    enum class Kind { idle, checking, upToDate, available, downloading, ready, failed };
    Kind kind = Kind::idle;
    std::optional<Release> release;  // available, downloading, ready
    qint64 received = 0;             // downloading
    qint64 total = 0;
    QString message;  // failed
    bool operator==(const Phase&) const = default;

    static Phase idle() { return {}; }
    static Phase checking() { return of(Kind::checking, std::nullopt); }
    static Phase upToDate() { return of(Kind::upToDate, std::nullopt); }
    static Phase available(Release r) { return of(Kind::available, std::move(r)); }
    static Phase downloading(Release r, qint64 received, qint64 total) {
      Phase phase = of(Kind::downloading, std::move(r));
      phase.received = received;
      phase.total = total;
      return phase;
    }
    static Phase ready(Release r) { return of(Kind::ready, std::move(r)); }
    static Phase failed(QString message) {
      Phase phase = of(Kind::failed, std::nullopt);
      phase.message = std::move(message);
      return phase;
    }

   private:
    static Phase of(Kind kind, std::optional<Release> release) {
      Phase phase;
      phase.kind = kind;
      phase.release = std::move(release);
      return phase;
    }
  };

  struct Screen {
    enum class Kind { update, whatsNew };
    Kind kind = Kind::update;
    QString version;                 // whatsNew
    std::vector<ReleaseNote> notes;  // whatsNew
    bool operator==(const Screen&) const = default;
  };

  // What is kept across the relaunch to show what is new: the build being installed, its version
  // and the notes newer than the build that ran before it.
  struct Pending {
    std::int64_t build = 0;
    std::string version;
    std::vector<ReleaseNote> notes;
    bool operator==(const Pending&) const = default;
    json::Json toJson() const;
    static Pending fromJson(const json::Json& object);  // throws json::DecodeError
  };

  // The Software Update window. `close` ends in the controller's `windowClosed`, as the window's
  // own close button does.
  class Window {
   public:
    virtual ~Window() = default;
    virtual void show() = 0;
    virtual void close() = 0;
    virtual bool isVisible() const = 0;
  };

  struct Services {
    SettingsStore& defaults;
    Scheduler& scheduler;
    // None when this copy cannot update itself; `unavailableReason` then says why.
    std::unique_ptr<UpdateEngine> engine;
    QString unavailableReason;
    std::int64_t currentBuild = 0;
    QString currentVersion;
    // The host of the feed, named by the settings ("Once a day, from ...").
    QString feedHost;
    // Asks the program to end, after a restart's install hand-off.
    std::function<void()> terminate;
  };

  explicit UpdateController(Services services);
  ~UpdateController() override;

  // The window the controller shows and closes; set once the window exists.
  void setWindow(Window* window) { window_ = window; }

  const Phase& phase() const { return phase_; }
  const std::optional<Screen>& screen() const { return screen_; }
  std::optional<Date> lastCheck() const { return lastCheck_; }
  const Release* offeredRelease() const;
  std::int64_t currentBuild() const { return currentBuild_; }
  QString currentVersion() const { return currentVersion_; }
  bool canUpdate() const { return engine_ != nullptr; }
  QString unavailableReason() const { return unavailableReason_; }
  QString feedHost() const { return feedHost_; }

  bool checksAutomatically() const { return checksAutomatically_; }
  void setChecksAutomatically(bool on);
  bool installsAutomatically() const { return installsAutomatically_; }
  void setInstallsAutomatically(bool on);

  // A check of the feed; one the user asks for also shows the window.
  Q_INVOKABLE void check(bool userInitiated);
  void checkIfDue();
  Q_INVOKABLE void download();
  Q_INVOKABLE void cancel();
  Q_INVOKABLE void skipThisVersion();
  Q_INVOKABLE void remindLater();
  // Hands the staged copy to the swap script; true once a hand-off has been made.
  bool install(bool relaunch);
  // "Restart Quillory": installs with relaunch and, when handed off, ends the program.
  Q_INVOKABLE void restartNow();
  // The program is quitting: a staged update is installed, without relaunch.
  void programWillQuit() { install(false); }
  void showWindow(Screen screen);
  // The window is closing, whoever closes it.
  void windowClosed();
  Q_INVOKABLE void closeWindow();

 signals:
  void phaseChanged();
  void screenChanged();
  void lastCheckChanged();
  void checksAutomaticallyChanged();
  void installsAutomaticallyChanged();

 private:
  void scheduleTick();
  void setPhase(Phase phase);
  void setScreen(std::optional<Screen> screen);
  void offer(const Release& release, bool userInitiated);
  void savePending(const Release& release);
  bool showWhatsNewIfPending();
  WallTime now() const { return scheduler_.wallNow(); }

  SettingsStore& defaults_;
  Scheduler& scheduler_;
  std::unique_ptr<UpdateEngine> engine_;
  QString unavailableReason_;
  std::int64_t currentBuild_;
  QString currentVersion_;
  QString feedHost_;
  std::function<void()> terminate_;
  Window* window_ = nullptr;

  Phase phase_;
  std::optional<Screen> screen_;
  std::optional<Date> lastCheck_;
  bool checksAutomatically_ = true;
  bool installsAutomatically_ = false;
  std::optional<InstalledCopy> staged_;
  bool installing_ = false;
  bool notesShown_ = false;
  ScheduledTask launch_;
  ScheduledTask timer_;
  LifetimeGuard guard_;
};

}  // namespace quillory
