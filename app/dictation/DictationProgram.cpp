/*
 * Builds the dictation controller on its real services and keeps both alive together. Parts
 * constructs the settings, keychain, network, audio, recognisers, desktop access and sync, each
 * from the ones declared before it. The constructor then hands them to an AppModel, some through
 * adapters such as RecorderService. Parts owns the services and the model only works through them,
 * so the model has to be destroyed first.
 */
#include "app/dictation/DictationProgram.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QThreadPool>

#include "app/audio/AudioRecorder.h"
#include "app/audio/CueSounds.h"
#include "app/audio/LocalModelStore.h"
#include "app/audio/LocalTranscriber.h"
#include "app/audio/MainThread.h"
#include "app/audio/SpeechPackages.h"
#include "app/cloud/CloudAccount.h"
#include "app/cloud/KeychainSecretStore.h"
#include "app/cloud/NetworkSession.h"
#include "app/cloud/OpenRouterCatalog.h"
#include "app/dictation/ProgramServices.h"
#include "app/notes-model/CloudSync.h"
#include "app/notes-model/HistoryStore.h"
#include "app/notes-model/RequestLog.h"
#include "app/notes-model/UsageStatistics.h"
#include "app/shell/AccessibilityAccess.h"
#include "app/shell/SelectionWriter.h"
#include "app/shell/TextInserter.h"
#include "platform/audio/PulseAudioInput.h"
#include "platform/audio/PulseAudioOutput.h"
#include "platform/audio/SerialQueue.h"
#include "platform/defaults/FileSettingsStore.h"
#include "platform/desktop/Autostart.h"
#include "platform/files/Paths.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/keychain/SecretServiceKeychain.h"
#include "platform/pasteboard/QtPasteboard.h"
#include "platform/recognizer/PocketSphinxRecognizer.h"
#include "platform/sync/FolderSyncStore.h"
#include "platform/sync/qt/FolderSyncNotifier.h"

namespace quillory {
namespace {

// Must be built on an output that already exists, which is why Parts declares its output ahead of
// its cues.
class Cues final : public DictationFeedback {
 public:
  explicit Cues(audio::AudioOutput& output) : sounds_(output) {}
  void started() override { sounds_.playStart(); }
  void stopped() override { sounds_.playStop(); }

 private:
  CueSounds sounds_;
};

}  // namespace

// Members are constructed in declaration order, whatever the initialiser list says, and destroyed
// in reverse. A member that takes another must therefore stay below it: network, then session,
// then client. The worker comes last so that it is destroyed first, while everything its jobs may
// use still exists.
struct DictationProgram::Parts {
  // The lambda given to the hosts reads through `this` before construction has finished, which
  // works only because defaults is the first member and already complete.
  Parts(Scheduler& scheduler, Accessibility& accessibility, GlobalKeys& keys, Frontmost& frontmost)
      : defaults(paths::appConfigDir() / "settings.json"),
        secrets(keychain),
        session(network, scheduler),
        hosts(ServiceHosts::fromSettings([this](std::string_view key) { return defaults.stringValue(key); })),
        client(session, hosts),
        catalog(session, hosts),
        account(CloudClient::create(session, hosts.cloudBaseURL), secrets),
        usage(defaults, scheduler),
        requestLog(defaults),
        recorder(input, scheduler, qtMainThread(), files::PrivateTempDir::shared().path()),
        recorderService(recorder),
        system(recognizer, qtMainThread()),
        models(scheduler, qtMainThread(), unavailableWhisperPackage(), unavailableParakeetPackage()),
        recognizers(system, &models),
        cloud(client),
        live(client, scheduler),
        access(DeliveryServices{accessibility, pasteboard, keys, frontmost, scheduler, {}}),
        inserter(access),
        writer(access, inserter),
        desktop(access, inserter, writer),
        cues(output),
        syncStore(defaults),
        syncNotifier(syncStore),
        cloudSync(syncStore, defaults, scheduler),
        autostart("quillory", "Quillory", QCoreApplication::applicationFilePath().toStdString()),
        loginItem(autostart) {}

  FileSettingsStore defaults;
  SecretServiceKeychain keychain;
  KeychainSecretStore secrets;
  QNetworkAccessManager network;
  // One session shared by the client, the catalogue and the account.
  NetworkSession session;
  ServiceHosts hosts;
  OpenAIClient client;
  OpenRouterCatalog catalog;
  CloudAccount account;
  UsageStatistics usage;
  RequestLog requestLog;
  HistoryStore history;
  AudioStore audio;
  audio::PulseAudioInput input;
  audio::PulseAudioOutput output;
  AudioRecorder recorder;
  // The model records through this adapter, while recorder() gives out the AudioRecorder beneath
  // it.
  RecorderService recorderService;
  recognizer::PocketSphinxRecognizer recognizer;
  LocalTranscriber system;
  LocalModelStore models;
  DeviceRecognizers recognizers;
  OpenAIClientService cloud;
  RealtimeSessions live;
  QtPasteboard pasteboard;
  // The inserter, the writer and the desktop all work through this one object, so it precedes
  // them.
  AccessibilityAccess access;
  TextInserter inserter;
  SelectionWriter writer;
  ShellDesktop desktop;
  Cues cues;
  // Shared by the notifier and the cloud sync, so both see the same store.
  FolderSyncStore syncStore;
  FolderSyncNotifier syncNotifier;
  CloudSync cloudSync;
  Autostart autostart;
  AutostartLoginItem loginItem;
  // Keychain writes may block on the secret service, and levelling a long recording takes a
  // moment: one worker, in order.
  audio::SerialQueue worker{"controller-worker"};
};

DictationProgram::DictationProgram(Scheduler& scheduler, Accessibility& accessibility, GlobalKeys& keys,
                                   Frontmost& frontmost)
    : parts_(std::make_unique<Parts>(scheduler, accessibility, keys, frontmost)) {
  Parts& p = *parts_;
  // Values are matched by position, so their order must follow the declaration of Services. The
  // twelfth and fourteenth are null here; further services are set by name below.
  AppModel::Services services{p.defaults, p.secrets,  scheduler,   p.recorderService, p.audio,
                              p.history,  p.usage,    p.requestLog, p.cloud,          p.recognizers,
                              p.desktop,  nullptr,    &p.cues,      nullptr,          &p.account};
  services.cloudSync = &p.cloudSync;
  services.loginItem = &p.loginItem;
  services.catalog = &p.catalog;
  services.models = &p.models;
  services.live = &p.live;
  // Captures the queue itself by reference, not the local `p`. The reference stays good because
  // Parts lives on the heap and outlasts the model.
  services.background = [&queue = p.worker](std::function<void()> work) { queue.async(std::move(work)); };
  services.toMain = qtMainThread();
  // No command-bar window yet (services.commandBar stays empty): the palette shortcut and the
  // palette's "More" open nothing.
  model_ = std::make_unique<AppModel>(std::move(services));
}

// The references point into Parts and end with this object.
AudioRecorder& DictationProgram::recorder() { return parts_->recorder; }
HistoryStore& DictationProgram::history() { return parts_->history; }

DictationProgram::~DictationProgram() {
  // The explicit reset fixes the order regardless of how the header declares the members: the
  // model goes while its services still exist, then the history is flushed, so changes made during
  // the model's teardown are included. Parts is released only after this body.
  model_.reset();
  parts_->history.flush();
}

}  // namespace quillory
