/*
 * Wires the services of a dictation program into one object graph and runs its start and its end.
 * Parts builds the stores, audio, recognisers, network clients and delivery code; the constructor
 * recovers interrupted takes and then builds the AppModel on references and pointers into Parts.
 * After construction, ready() releases the held keychain reads and warms up the audio library, and
 * reportStorageTo() connects storage trouble to user notices. reportUnsavedAtQuit() has something
 * to tell only between reportStorageTo() and destruction. The destructor takes the model down
 * first, because it works on the parts.
 */
#include "app/main/DictationProgram.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QThreadPool>
#include <unistd.h>

#include <cstdlib>

#include "app/audio/AudioRecorder.h"
#include "app/audio/CueSounds.h"
#include "app/audio/LocalModelStore.h"
#include "app/audio/LocalTranscriber.h"
#include "app/audio/MainThread.h"
#include "app/audio/SpeechPackages.h"
#include "app/cloud/CloudAccount.h"
#include "app/cloud/KeychainSecretStore.h"
#include "app/main/KeyringChanges.h"
#include "app/main/StorageNotices.h"
#include "app/cloud/NetworkSession.h"
#include "app/cloud/OpenRouterCatalog.h"
#include "app/main/ProgramServices.h"
#include "app/notes-model/CloudSync.h"
#include "app/notes-model/HistoryStore.h"
#include "app/notes-model/RequestLog.h"
#include "app/notes-model/UsageStatistics.h"
#include "app/i18n/Localized.h"
#include "app/settings/DesktopSettings.h"
#include "app/shell/AccessibilityAccess.h"
#include "app/shell/ProgramNotices.h"
#include "app/shell/SelectionWriter.h"
#include "app/shell/TextInserter.h"
#include "app/window-kit/LazyWindows.h"
#include "app/windows/ProgramCommandBarHost.h"
#include "platform/audio/CompressedRecorder.h"
#include "platform/audio/pulse/PulseAudioInput.h"
#include "platform/audio/pulse/PulseAudioOutput.h"
#include "platform/audio/pulse/PulseLibrary.h"
#include "platform/concurrency/SerialQueue.h"
#include "platform/defaults/FileSettingsStore.h"
#include "platform/defaults/qt/SettingsFileNotifier.h"
#include "platform/desktop/Autostart.h"
#include "platform/desktop/DesktopSession.h"
#include "platform/files/Paths.h"
#include "platform/notifications/DesktopNotification.h"
#include "platform/keychain/secret-service/SecretServiceKeychain.h"
#include "platform/recognizer/pocketsphinx/PocketSphinxRecognizer.h"
#include "platform/sync/FolderSyncStore.h"
#include "platform/sync/qt/FolderSyncNotifier.h"

namespace quillory {
namespace {

// Maps the controller's start and stop feedback to sounds on the output it is given. Parts passes
// its own output, which therefore has to be declared before the Cues member.
class Cues final : public DictationFeedback {
 public:
  explicit Cues(audio::AudioOutput& output) : sounds_(output) {}
  void started() override { sounds_.playStart(); }
  void stopped() override { sounds_.playStop(); }

 private:
  CueSounds sounds_;
};

}  // namespace

// C++ initialises these members in declaration order, whatever the order of the initialiser list,
// and destroys them in reverse. Many initialisers use earlier members, so moving a declaration can
// hand a constructor an object that does not exist yet. The worker comes last and is thus the
// first to be destroyed.
struct DictationProgram::Parts {
  Parts(Scheduler& scheduler, Accessibility& accessibility, GlobalKeys& keys, Frontmost& frontmost,
        Pasteboard& pasteboard, WindowModule& windows, WaylandConnection* wayland)
      : defaults(paths::appConfigDir() / "settings.json"),
        defaultsNotifier(defaults),
        // The keychain is first asked once the program is ready.
        secrets(keychain, qtMainThread(), KeychainSecretStore::Start::held),
        session(network, scheduler),
        hosts(ServiceHosts::fromSettings([this](std::string_view key) { return defaults.stringValue(key); })),
        client(session, hosts),
        catalog(session, hosts),
        // Edits of the hosts in the settings file reach the clients without a restart.
        hostsWatch(ServiceHosts::follow(defaults,
                                        [this](const ServiceHosts& changed) {
                                          client.setHosts(changed);
                                          catalog.setHosts(changed);
                                        })),
        account(CloudClient::create(session, hosts.cloudBaseURL), secrets),
        usage(defaults, scheduler),
        requestLog(defaults),
        // Takes are recorded where the next start finds what a killed program left.
        recorder(input, scheduler, qtMainThread(), audio.pendingFolder()),
        recorderService(recorder),
        system(recognizer, qtMainThread()),
        models(scheduler, qtMainThread(), murmelWhisperPackage(), sonwickParakeetPackage()),
        recognizers(system, &models),
        cloud(client),
        live(client, scheduler),
        pasteboard(pasteboard),
        access(DeliveryServices{accessibility, pasteboard, keys, frontmost, scheduler, {}}),
        inserter(access),
        writer(access, inserter),
        desktop(access, inserter, writer),
        cues(output),
        syncStore(defaults),
        syncNotifier(syncStore),
        cloudSync(syncStore, defaults, scheduler),
        // The "quillory" command beside this program, as users start it.
        autostart("quillory", "Quillory", (QCoreApplication::applicationDirPath() + "/quillory").toStdString()),
        loginItem(autostart),
        commandBarHost(scheduler, cloud, desktop, access, writer, history),
        commandBar(windows, CommandBarWindowParts{
            .host = commandBarHost,
            .keys = &keys,
            .caretRect = [this] { return access.caretRect(); },
            .makeRecorder =
                [this](const std::filesystem::path& file, audio::TakeRecorder::FinishHandler onFinished) {
                  // A spoken instruction: AAC, 24 kHz, one channel, 48 kbit/s.
                  return std::make_unique<audio::CompressedRecorder>(
                      input, file, audio::EncoderSettings{audio::AudioCodec::Aac, 24000, 1, 48000},
                      std::move(onFinished));
                },
            .post = qtMainThread()}),
        palette(windows, ActionPaletteWindowParts{.scheduler = scheduler,
                                                    .keys = &keys,
                                                    .caretRect = [this] { return access.caretRect(); },
                                                    .clipboardText = [this] { return this->pasteboard.string(); },
                                                    .unmanaged = DesktopSession::fromEnvironment().type ==
                                                                 DesktopSession::Type::Wayland,
                                                    .wayland = wayland}) {}

  // Comes first because the initialiser of hosts already reads values from it, and the usage,
  // request log and sync members are built on it too.
  FileSettingsStore defaults;
  SettingsFileNotifier defaultsNotifier;
  SecretServiceKeychain keychain;
  KeychainSecretStore secrets;
  QNetworkAccessManager network;
  NetworkSession session;
  // Holds the hosts as read at start: the follow callback passes later edits to client and catalog
  // and leaves this member alone. The cloud account's base URL is taken from here at construction.
  ServiceHosts hosts;
  OpenAIClient client;
  OpenRouterCatalog catalog;
  // Declared after client and catalog because its callback calls both. In the reverse order of
  // destruction the subscription goes before them, so it does not outlast what it updates.
  Subscription hostsWatch;
  CloudAccount account;
  UsageStatistics usage;
  RequestLog requestLog;
  HistoryStore history;
  // Has to precede the recorder, whose initialiser asks it for the pending folder. The constructor
  // body recovers interrupted takes through this same store.
  AudioStore audio;
  // One input serves both the dictation recorder and the compressed recorders that the command bar
  // creates for spoken instructions, so it is declared before either.
  audio::PulseAudioInput input;
  audio::PulseAudioOutput output;
  AudioRecorder recorder;
  RecorderService recorderService;
  recognizer::PocketSphinxRecognizer recognizer;
  LocalTranscriber system;
  LocalModelStore models;
  DeviceRecognizers recognizers;
  OpenAIClientService cloud;
  RealtimeSessions live;
  // The constructor's parameter has the same name and hides this member there. The palette's
  // clipboard lambda captures only this, which is why it has to write this->pasteboard.
  Pasteboard& pasteboard;
  // The base of the delivery chain: inserter is built on access, writer on access and inserter,
  // and desktop on all three. The command bar and the palette also ask it for the caret's
  // rectangle, at the time they need it.
  AccessibilityAccess access;
  TextInserter inserter;
  SelectionWriter writer;
  ShellDesktop desktop;
  Cues cues;
  FolderSyncStore syncStore;
  FolderSyncNotifier syncNotifier;
  CloudSync cloudSync;
  Autostart autostart;
  AutostartLoginItem loginItem;
  // Built before the AppModel exists, so it is complete only after the constructor's attach()
  // call.
  ProgramCommandBarHost commandBarHost;
  LazyCommandBar commandBar;
  LazyActionPalette palette;
  // Levelling a long recording takes a moment: one worker, in order.
  SerialQueue worker{"controller-worker"};
};

DictationProgram::DictationProgram(Scheduler& scheduler, Accessibility& accessibility, GlobalKeys& keys,
                                   Frontmost& frontmost, Pasteboard& pasteboard, WindowModule& windows,
                                   OnboardingWindow* onboarding, WaylandConnection* wayland)
    : scheduler_(scheduler),
      parts_(std::make_unique<Parts>(scheduler, accessibility, keys, frontmost, pasteboard, windows, wayland)) {
  Parts& p = *parts_;
  // Runs before the model is built, when nothing has started a take in this run, so what the
  // pending folder holds comes from earlier runs.
  p.audio.recoverInterruptedTakes();
  // A take the disk refuses goes on in memory: the shared-memory file system, else the session's
  // runtime folder (both tmpfs).
  std::error_code ignored;
  // The error_code overload keeps a failed lookup from throwing. A directory that exists but is
  // not writable falls through to the runtime folder.
  if (std::filesystem::is_directory("/dev/shm", ignored) && ::access("/dev/shm", W_OK) == 0) {
    p.recorder.keepRefusedTakesIn("/dev/shm");
  } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
    // Only an absolute path is accepted: unset, empty or relative values leave the recorder
    // without a folder for refused takes.
    p.recorder.keepRefusedTakesIn(runtime);
  }
  // A terminal shows no text before the caret: the first take of a run into one is spaced from the
  // newest note that went there before this run. The take's own note is stored, naming its
  // target, before it is pasted: it is no text before the caret.
  p.writer.deliveredBefore = [&history = p.history, started = scheduler.wallNow()](
                                 const std::string& application) -> std::optional<std::string> {
    using Result = Transcript::Delivery::Result;
    // The first match ends the search, so the answer is the newest note only as long as items()
    // lists the newest first.
    for (const Transcript& note : history.items()) {
      // The start time itself is excluded: with a start at 10:00:00, a note delivered at 09:59:59
      // can match, while one at 10:00:00 or later belongs to this run and is skipped.
      if (!note.delivery || note.delivery->bundleID != application || note.delivery->date >= started) continue;
      // A note with any other delivery result does not stop the search; an older one that was
      // pasted or checked can still be returned.
      if (note.delivery->result == Result::pasted || note.delivery->result == Result::checked) return note.text;
    }
    return std::nullopt;
  };
  // The services point into Parts, so the model must be destroyed before parts_. The background
  // work goes to the single worker queue, while toMain brings results back to the Qt main thread.
  model_ = std::make_unique<AppModel>(AppModel::Services{
      .defaults = p.defaults,
      .keychain = p.secrets,
      .scheduler = scheduler,
      .recorder = p.recorderService,
      .audio = p.audio,
      .history = p.history,
      .usage = p.usage,
      .requestLog = p.requestLog,
      .cloud = p.cloud,
      .onDevice = p.recognizers,
      .desktop = p.desktop,
      .palette = &p.palette,
      .feedback = &p.cues,
      .loginItem = &p.loginItem,
      .cloudAccount = &p.account,
      .cloudSync = &p.cloudSync,
      .onboarding = onboarding,
      .catalog = &p.catalog,
      .models = &p.models,
      .background = [&queue = p.worker](std::function<void()> work) { queue.async(std::move(work)); },
      .toMain = qtMainThread(),
      .commandBar = &p.commandBar,
      .live = &p.live,
  });
  // Closes a cycle: the model needs the command bar, which needs this host, which needs the model.
  // The host is therefore built without it and given it here.
  p.commandBarHost.attach(*model_);
  // A key stored with the keyring's own tools while the program runs is taken at once.
  keyringChanges_ = std::make_unique<KeyringChanges>(QDBusConnection::sessionBus(),
                                                     [this] { model_->settingsModel().rereadKeys(); });
}

// Call this once after construction; until then the secret store stays in the held state it was
// created in. Opening the audio library is queued on the worker, so the caller does not wait for
// it.
void DictationProgram::ready() {
  parts_->secrets.open();
  parts_->worker.async([] { audio::lib::openPulseAhead(); });
}

// The recorder's callback keeps a plain reference to notices, so notices must outlive the
// recorder's use of it. The Qt connections name notices as their context object and end when
// either side is destroyed.
void DictationProgram::reportStorageTo(ProgramNotices& notices) {
  Parts& p = *parts_;
  if (auto path = p.defaults.keptAsidePath()) {
    notices.post(QStringLiteral("kept-aside-settings"),
                 localizedQ("Quillory could not read its settings file and kept it as %1; it started with the "
                            "default settings.")
                     .arg(QString::fromStdString(path->string())));
  }
  if (const QString notice = p.history.loadNotice(); !notice.isEmpty()) {
    notices.post(QStringLiteral("kept-aside-notes"), notice);
  }
  storageNotices_ = std::make_unique<StorageNotices>(p.history, p.defaults, notices, scheduler_);
  // The text carries the state: a non-empty one posts the notice, an empty one withdraws it under
  // the same identifier.
  p.recorder.onTakeKeptInMemory = [&notices](const QString& text) {
    if (text.isEmpty()) return notices.clear(QStringLiteral("take-in-memory"));
    notices.post(QStringLiteral("take-in-memory"), text);
  };
  // Notes kept beside an unreadable notes file are merged once it reads: the notice goes then.
  QObject::connect(&p.history, &HistoryStore::storageStateChanged, &notices, [&p, &notices] {
    // The signal can also arrive while a load notice still stands, so the state is asked again
    // before the notice is cleared.
    if (p.history.loadNotice().isEmpty()) notices.clear(QStringLiteral("kept-aside-notes"));
  });
  QObject::connect(&p.cloudSync, &CloudSync::unreadableRecordCountChanged, &notices, [&p, &notices] {
    if (p.cloudSync.unreadableRecordCount() == 0) return;
    notices.post(QStringLiteral("sync-unreadable"),
                 localizedN("%n note from another computer could not be read and was left out.",
                            "%n notes from another computer could not be read and were left out.",
                            int(p.cloudSync.unreadableRecordCount())));
  });
  QObject::connect(&p.cloudSync, &CloudSync::keptValuesChanged, &notices, [&p, &notices] {
    // The whole list is read anew at each signal, so the notice names what is kept now. Two kept
    // values "a" and "b" appear as "a, b"; an empty list clears the notice.
    const QStringList kept = p.cloudSync.keptValues();
    if (kept.isEmpty()) {
      notices.clear(QStringLiteral("sync-kept"));
      return;
    }
    notices.post(QStringLiteral("sync-kept"),
                 localizedQ("Quillory could not read %1 in the sync folder and leaves it as it is; syncing resumes "
                            "once it can be read.")
                     .arg(kept.join(QStringLiteral(", "))));
  });
}

// Does nothing if reportStorageTo() was never called, since that is where storageNotices_ is
// created.
void DictationProgram::reportUnsavedAtQuit() {
  if (!storageNotices_) return;
  if (const QString unsaved = storageNotices_->atQuit(); !unsaved.isEmpty()) {
    showDesktopNotification(localizedQ("Quillory"), unsaved, NotificationDelivery::beforeExit);
  }
}

// This and the following accessors return references into parts_, valid only while the program
// object lives.
AudioRecorder& DictationProgram::recorder() { return parts_->recorder; }
audio::AudioOutput& DictationProgram::audioOutput() { return parts_->output; }
HistoryStore& DictationProgram::history() { return parts_->history; }

SettingsStore& DictationProgram::defaults() { return parts_->defaults; }

CloudService& DictationProgram::cloud() { return parts_->cloud; }

// The context carries pointers into parts_ and is built from the model, so it must not be used
// after this object is destroyed.
SettingsContext DictationProgram::settingsContext() {
  AppModel& app = *model_;
  Parts& p = *parts_;
  return SettingsContext{
      .app = app,
      .settings = app.settingsModel(),
      .permissions = app.permissionsModel(),
      .notes = app.notesModel(),
      .history = p.history,
      .audio = p.audio,
      .usage = p.usage,
      .requestLog = p.requestLog,
      .scheduler = scheduler_,
      .cloudAccount = &p.account,
      .cloudSync = &p.cloudSync,
      .defaults = &p.defaults,
      .catalog = &p.catalog,
      .models = &p.models,
      .audioInput = &p.input,
      .openAccessibilitySettings = desktopAccessibilitySettings(),
  };
}

// The order matters: the storage notices go first because they were built on the history and
// settings, then the model, which uses nearly every part. Flushing after that includes whatever
// the model still changed in the notes while it was ending. The parts themselves are freed after
// this body, with the members.
DictationProgram::~DictationProgram() {
  storageNotices_.reset();
  model_.reset();
  parts_->history.flush();
  parts_->recognizer.leaveDecodersToTheProcessEnd();
}

bool DictationProgram::settled() const {
  // Any phase other than idle counts as unsettled. An idle program is unsettled too while a key
  // save is pending, for example just after a key was entered.
  return model_->phase() == Phase::idle() && !parts_->secrets.savesPending();
}

}  // namespace quillory
