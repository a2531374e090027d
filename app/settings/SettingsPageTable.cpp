/*
 * Maps each settings section and each pushed page to a QML file and a freshly made view model,
 * using two static tables that are scanned in order. A lookup finds the row, asks its optional
 * check whether the context holds what the page needs, then runs the row's URL and maker functions
 * and returns both results in one view. The makers take their services from the shared
 * SettingsContext, and some dereference pointers there that may be null, so a row's check has to
 * pass before its maker runs. Constructing a SettingsPageTable registers the resources that the
 * URLs point into, which is why it comes before any page is loaded.
 */
#include "app/settings/SettingsPageTable.h"

#include <QQmlEngine>
#include <QtGlobal>

#include "app/cloud/CloudSettingsModel.h"
#include "app/cloud/UsageStatisticsModel.h"
#include "app/cloud/qml/CloudPages.h"
#include "app/audio/LocalModelStore.h"
#include "app/audio/MainThread.h"
#include "app/dictation/AppModel.h"
#include "app/dictation/SettingsModel.h"
#include "app/settings/APISettingsModel.h"
#include "app/settings/LanguageSettingsModel.h"
#include "app/settings/LocalModelSettingsModel.h"
#include "app/settings/ModelSettingsModel.h"
#include "app/settings/OpenRouterModelPickerModel.h"
#include "app/settings/AboutRootModel.h"
#include "app/cloud/CloudAccount.h"
#include "app/settings/AdvancedRootModel.h"
#include "app/settings/AudioSettingsModel.h"
#include "app/settings/CleanupSettingsModel.h"
#include "app/settings/DeliverySettingsModel.h"
#include "app/settings/DictationRootModel.h"
#include "app/settings/FileManagerReveal.h"
#include "app/settings/GeneralRootModel.h"
#include "app/settings/MicrophoneSettingsModel.h"
#include "app/settings/NotesSettingsModel.h"
#include "app/settings/PersonalizationSettingsModel.h"
#include "app/settings/PrivacyDataRootModel.h"
#include "app/settings/PrivacySettingsModel.h"
#include "app/settings/SettingsWindowModel.h"
#include "app/settings/ShortcutSettingsModel.h"
#include "app/settings/StorageSettingsModel.h"
#include "app/settings/SyncSettingsModel.h"
#include "app/settings/TranscriptionRootModel.h"
#include "app/settings/VocabularySettingsModel.h"
#include "app/settings/WeeklySummaryModel.h"
#include "app/settings/TranscriptionOptionsPageModel.h"
#include "app/ui-kit/UiKitModule.h"

// Kept outside the namespace because Q_INIT_RESOURCE declares an external function and fails to
// link when it is expanded inside one. The explicit call also matters when the resources sit in a
// static library, where the linker may drop their automatic registration.
static void initSettingsQmlResources() {
  Q_INIT_RESOURCE(settings_qml);
  Q_INIT_RESOURCE(settings_qml_compiled);
}

namespace quillory {

namespace {

// Makes a page's own view model.
using MakeModel = std::unique_ptr<QObject> (*)(SettingsContext&, SettingsWindowModel&, const SettingsPage&);
// The page's QML file.
using PageUrl = QUrl (*)();

// Appends the file name to a fixed prefix, so "AudioSettings.qml" becomes
// "qrc:/settings/AudioSettings.qml". The name must match an entry in the resources exactly,
// including case.
QUrl settingsQml(const char* file) { return QUrl(QStringLiteral("qrc:/settings/") + QString::fromUtf8(file)); }

// Whether the program has what a page needs; null: it always has.
using Available = bool (*)(const SettingsContext&);

// The fields are filled by position in kPages, and a row that stops after its maker gets a null
// check. The members are plain function pointers, so a lambda in a row can't capture anything.
struct PageRow {
  SettingsPage::Kind kind;
  PageUrl url;
  MakeModel make;
  Available available = nullptr;
};

// Same layout as PageRow but keyed by section, which lets offered() and buildView() serve both
// tables.
struct RootRow {
  SettingsSection section;
  PageUrl url;
  MakeModel make;
  Available available = nullptr;
};

// This and the other has... checks guard the makers that dereference the same pointer. When a
// maker starts to dereference another optional pointer, its rows need a matching check.
bool hasCloudAccount(const SettingsContext& c) { return c.cloudAccount != nullptr; }
// Both pointers are tested because makeSync dereferences both; an account sync without a defaults
// store would not be enough.
bool hasCloudSync(const SettingsContext& c) { return c.cloudSync != nullptr && c.defaults != nullptr; }
bool hasCatalog(const SettingsContext& c) { return c.catalog != nullptr; }
bool hasModelStore(const SettingsContext& c) { return c.models != nullptr; }

// Works for either row type, since it touches only the check. The null test must come first: a row
// without a check counts as offered, and calling a null function pointer is undefined.
template <typename Row>
bool offered(const Row& row, const SettingsContext& context) {
  return row.available == nullptr || row.available(context);
}

// Dereferences the account, so both tables pair this maker with hasCloudAccount.
std::unique_ptr<QObject> makeCloudSettings(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  // The callbacks below capture this reference to the settings model rather than the context
  // parameter, so the settings model must outlive the page.
  SettingsModel& settings = c.settings;
  auto model = std::make_unique<CloudSettingsModel>(
      *c.cloudAccount, [&settings] { return settings.useCloud(); }, [&settings](bool on) { settings.setUseCloud(on); });
  // The flag lives in the settings model and is read through a callback, so a change made
  // elsewhere reaches the page through this connection. It ends by itself when either object is
  // destroyed.
  QObject::connect(&settings, &SettingsModel::settingsChanged, model.get(), &CloudSettingsModel::changed);
  // Converts to a pointer to QObject, whose virtual destructor still destroys the full view model.
  return model;
}

std::unique_ptr<QObject> makeGeneral(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  return std::make_unique<GeneralRootModel>(c.permissions, c.closeWindow);
}

std::unique_ptr<QObject> makeDictation(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  // The audio input goes in as a pointer and may be null here, because the dictation root has no
  // check in its row.
  return std::make_unique<DictationRootModel>(c.settings, c.permissions, c.audioInput, c.openAccessibilitySettings,
                                              c.notices);
}

std::unique_ptr<QObject> makeTranscription(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  // The model store, catalogue and account may each be null: this root is offered regardless, so
  // the view model receives the pointers themselves and not references.
  return std::make_unique<TranscriptionRootModel>(c.app, c.settings, c.models, c.catalog, c.cloudAccount);
}

std::unique_ptr<QObject> makePrivacyData(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  // The sync pointer may be null, as this root is offered without cloud sync too.
  return std::make_unique<PrivacyDataRootModel>(c.settings, c.history, c.audio, c.cloudSync);
}

std::unique_ptr<QObject> makeAbout(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  return std::make_unique<AboutRootModel>(c.updates);
}

std::unique_ptr<QObject> makeAdvanced(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  // The flag is true only when there is an account and it has a client. The null test comes first
  // so that client() is not called without an account; an account with no client gives false.
  return std::make_unique<AdvancedRootModel>(c.settings, c.cloudAccount != nullptr && c.cloudAccount->client());
}

std::unique_ptr<QObject> makeTranscriptionOptions(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  return std::make_unique<TranscriptionOptionsPageModel>(c.app, c.settings);
}

std::unique_ptr<QObject> makeWeek(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  // The calendar is fetched once, while the page is built. makeStorage passes the function
  // instead, so its model can ask again later.
  return std::make_unique<WeeklySummaryModel>(c.history, c.scheduler, Calendar::system());
}

std::unique_ptr<QObject> makeUsage(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  return std::make_unique<UsageStatisticsModel>(c.usage);
}

bool hasShortcutKeyboard(const SettingsContext& c) { return c.shortcutKeyboard != nullptr; }
bool hasAudioInput(const SettingsContext& c) { return c.audioInput != nullptr; }

// Needs hasShortcutKeyboard in its row because the keyboard is dereferenced. makeCleanup passes
// the same pointer on as it is, and so has no check.
std::unique_ptr<QObject> makeShortcut(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  return std::make_unique<ShortcutSettingsModel>(c.settings, c.permissions, *c.shortcutKeyboard,
                                                 c.openAccessibilitySettings, c.notices);
}

std::unique_ptr<QObject> makeDelivery(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  return std::make_unique<DeliverySettingsModel>(c.history, c.settings, c.scheduler);
}

std::unique_ptr<QObject> makePrivacy(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  return std::make_unique<PrivacySettingsModel>(c.app, c.requestLog);
}

// Dereferences the audio input, so its row carries hasAudioInput.
std::unique_ptr<QObject> makeMicrophone(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  return std::make_unique<MicrophoneSettingsModel>(*c.audioInput);
}

std::unique_ptr<QObject> makeSync(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  return std::make_unique<SyncSettingsModel>(*c.cloudSync, *c.defaults);
}

std::unique_ptr<QObject> makeVocabulary(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  return std::make_unique<VocabularySettingsModel>(c.settings);
}

std::unique_ptr<QObject> makeCleanup(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  return std::make_unique<CleanupSettingsModel>(c.settings, c.catalog, c.shortcutKeyboard, c.notices,
                                                c.paletteMovable);
}

// The model doesn't hold the destination; it asks the app through a callback, and the status
// signal tells it when to ask again.
std::unique_ptr<QObject> makePersonalization(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  AppModel& app = c.app;
  auto model = std::make_unique<PersonalizationSettingsModel>(c.settings, [&app] { return app.destination(); });
  // A dictation that starts captures its destination.
  QObject::connect(&app, &AppModel::statusChanged, model.get(), &PersonalizationSettingsModel::destinationChanged);
  return model;
}

std::unique_ptr<QObject> makeAudio(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  return std::make_unique<AudioSettingsModel>(c.settings, c.audio, c.notes, c.history);
}

std::unique_ptr<QObject> makeNotes(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  return std::make_unique<NotesSettingsModel>(c.history, c.scheduler,
                                              [](const std::filesystem::path& file) { revealInFileManager(file); });
}

std::unique_ptr<QObject> makeAPISettings(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  return std::make_unique<APISettingsModel>(c.settings);
}

std::unique_ptr<QObject> makeModelSettings(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  // Takes the catalogue as a pointer that may be null, unlike the picker page, which is offered
  // only when there is one.
  return std::make_unique<ModelSettingsModel>(c.settings, c.catalog);
}

std::unique_ptr<QObject> makeLanguageSettings(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  return std::make_unique<LanguageSettingsModel>(c.settings);
}

// Dereferences the model store, so its row carries hasModelStore.
std::unique_ptr<QObject> makeLocalModelSettings(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  return std::make_unique<LocalModelSettingsModel>(c.settings, *c.models);
}

// The one maker that reads the page: its job decides which setting a pick changes, so a picker
// pushed for cleanup leaves the transcription model alone. It has no row in kRoots, where the page
// would be a default one without a chosen job.
std::unique_ptr<QObject> makeOpenRouterPicker(SettingsContext& c, SettingsWindowModel&, const SettingsPage& page) {
  return std::make_unique<OpenRouterModelPickerModel>(c.settings, *c.catalog, page.job);
}

// Builds the storage page over the history and audio stores, with callbacks for what it needs from
// the rest of the program. The folder it gets is the parent of the audio folder, so an audio
// folder "data/audio" would give "data".
std::unique_ptr<QObject> makeStorage(SettingsContext& c, SettingsWindowModel&, const SettingsPage&) {
  AppModel& app = c.app;
  NotesModel& notes = c.notes;
  // May be null, since the storage page is offered without a model store. The callback captures
  // the pointer by value because this local is gone by the time it runs.
  LocalModelStore* models = c.models;
  // The callbacks are matched by position: pending count, installed model count, discard pending,
  // discard stored audio. Keep that order, as the two discards look alike but delete different
  // things. Without a model store the second one returns 0.
  StorageSettingsModel::Program program{
      [&app] { return app.pendingCount(); },
      [models] { return models ? int(models->installed().size()) : 0; },
      [&app] { app.discardPending(); },
      [&notes] { notes.discardStoredAudio(); },
  };
  // The folder the stores keep their files in.
  auto model = std::make_unique<StorageSettingsModel>(c.history, c.audio, c.audio.audioFolder().parent_path(),
                                                      std::move(program), c.scheduler, &Calendar::system,
                                                      qtMainThread());
  // A plain pointer for the connections below; ownership stays with the unique pointer that is
  // returned.
  StorageSettingsModel* page = model.get();
  // Passing the page as the context object ends the connection when the page is destroyed, so the
  // captured pointer is not used after that. The counts are pulled through callbacks, so the page
  // has to be told when they may have changed.
  QObject::connect(&app, &AppModel::pendingChanged, page, [page] { page->inputsChanged(); });
  // Skipped without a store, as there is then no sender to connect to and the count stays 0.
  if (models) QObject::connect(models, &LocalModelStore::changed, page, [page] { page->inputsChanged(); });
  return model;
}

// Rows of the pushed pages. A page is added here when it exists.
const PageRow kPages[] = {
    {SettingsPage::Kind::transcriptionOptions, [] { return cloudPageUrl(CloudPage::transcriptionOptions); },
     makeTranscriptionOptions},
    {SettingsPage::Kind::week, [] { return settingsQml("WeeklySummaryView.qml"); }, makeWeek},
    {SettingsPage::Kind::usage, [] { return cloudPageUrl(CloudPage::usageStatistics); }, makeUsage},
    {SettingsPage::Kind::cloud, [] { return cloudPageUrl(CloudPage::cloudSettings); }, makeCloudSettings,
     hasCloudAccount},
    {SettingsPage::Kind::shortcut, [] { return settingsQml("ShortcutSettings.qml"); }, makeShortcut,
     hasShortcutKeyboard},
    {SettingsPage::Kind::delivery, [] { return settingsQml("DeliverySettings.qml"); }, makeDelivery},
    {SettingsPage::Kind::privacy, [] { return settingsQml("PrivacySettings.qml"); }, makePrivacy},
    {SettingsPage::Kind::microphone, [] { return settingsQml("MicrophoneSettings.qml"); }, makeMicrophone,
     hasAudioInput},
    {SettingsPage::Kind::sync, [] { return settingsQml("SyncSettings.qml"); }, makeSync, hasCloudSync},
    {SettingsPage::Kind::notes, [] { return settingsQml("NotesSettings.qml"); }, makeNotes},
    {SettingsPage::Kind::vocabulary, [] { return settingsQml("VocabularySettings.qml"); }, makeVocabulary},
    {SettingsPage::Kind::cleanup, [] { return settingsQml("CleanupSettings.qml"); }, makeCleanup},
    {SettingsPage::Kind::personalization, [] { return settingsQml("PersonalizationSettings.qml"); },
     makePersonalization},
    {SettingsPage::Kind::audio, [] { return settingsQml("AudioSettings.qml"); }, makeAudio},
    {SettingsPage::Kind::api, [] { return settingsQml("APISettings.qml"); }, makeAPISettings},
    {SettingsPage::Kind::model, [] { return settingsQml("ModelSettings.qml"); }, makeModelSettings},
    {SettingsPage::Kind::language, [] { return settingsQml("LanguageSettings.qml"); }, makeLanguageSettings},
    {SettingsPage::Kind::localModels, [] { return settingsQml("LocalModelSettings.qml"); }, makeLocalModelSettings,
     hasModelStore},
    {SettingsPage::Kind::openRouterModels, [] { return settingsQml("OpenRouterModelPicker.qml"); },
     makeOpenRouterPicker, hasCatalog},
    {SettingsPage::Kind::storage, [] { return settingsQml("StorageSettings.qml"); }, makeStorage},
};

// Rows of the sections' root pages.
const RootRow kRoots[] = {
    {SettingsSection::general, [] { return settingsQml("GeneralRoot.qml"); }, makeGeneral},
    {SettingsSection::dictate, [] { return settingsQml("DictationRoot.qml"); }, makeDictation},
    {SettingsSection::transcription, [] { return settingsQml("TranscriptionRoot.qml"); }, makeTranscription},
    {SettingsSection::rewrite, [] { return settingsQml("CleanupSettings.qml"); }, makeCleanup},
    {SettingsSection::privacy, [] { return settingsQml("PrivacyDataRoot.qml"); }, makePrivacyData},
    {SettingsSection::storage, [] { return settingsQml("StorageSettings.qml"); }, makeStorage},
    {SettingsSection::advanced, [] { return settingsQml("AdvancedRoot.qml"); }, makeAdvanced},
    {SettingsSection::about, [] { return settingsQml("AboutRoot.qml"); }, makeAbout},
    {SettingsSection::cloud, [] { return cloudPageUrl(CloudPage::cloudSettings); }, makeCloudSettings,
     hasCloudAccount},
};

// Shared last step for both tables. The caller must have checked offered() already, because the
// maker may dereference optional parts of the context.
SettingsPageView buildView(PageUrl url, MakeModel make, SettingsContext& context,
                                          SettingsWindowModel& window, const SettingsPage& page) {
  SettingsPageView view;
  // Rows hold a function and not a finished URL, so no QUrl is made during static initialisation,
  // only when a page is built.
  view.url = url();
  view.owned = make(context, window, page);
  // Stays valid when the view is moved, because moving the unique pointer hands over ownership
  // without moving the object.
  view.model = view.owned.get();
  // The window holds it; QML, handed it by a method, must not collect it.
  QQmlEngine::setObjectOwnership(view.model, QQmlEngine::CppOwnership);
  return view;
}

}  // namespace

// Keeps a reference to the context, which must therefore outlive the table and stay in place.
SettingsPageTable::SettingsPageTable(SettingsContext& context) : context_(context) {
  // A function-local static runs its initialiser once per process, so further tables skip the
  // registration. The returned value only gives the static something to hold.
  static const bool initialised = [] {
    initSettingsQmlResources();
    registerUiKit();
    return true;
  }();
  (void)initialised;
}

// Compares the kind alone and ignores the job. The first row of a kind decides, as in build(), so
// the two agree as long as the context doesn't change in between.
bool SettingsPageTable::has(const SettingsPage& page) const {
  for (const PageRow& row : kPages) {
    if (row.kind == page.kind) return offered(row, context_);
  }
  return false;
}

// The same lookup for sections: false for a section without a row, and for cloud when the context
// has no account.
bool SettingsPageTable::hasRoot(SettingsSection section) const {
  for (const RootRow& row : kRoots) {
    if (row.section == section) return offered(row, context_);
  }
  return false;
}

// Makes a new view model on each call, so two builds of one page share no page state beyond the
// context. The method is const, yet the makers get a mutable context, because constness doesn't
// reach through a reference member.
std::optional<SettingsPageView> SettingsPageTable::build(const SettingsPage& page, SettingsWindowModel& window) const {
  for (const PageRow& row : kPages) {
    if (row.kind != page.kind) continue;
    // Must stay ahead of buildView(): for localModels without a store, the maker would dereference
    // a null pointer. Callers get an empty result instead, even if they never asked has().
    if (!offered(row, context_)) return std::nullopt;
    return buildView(row.url, row.make, context_, window, page);
  }
  return std::nullopt;
}

// Mirrors build() over kRoots. Storage, cleanup and cloud settings appear in both tables with the
// same makers, so a change to one of those makers affects the root and the pushed page alike.
std::optional<SettingsPageView> SettingsPageTable::buildRoot(SettingsSection section,
                                                             SettingsWindowModel& window) const {
  for (const RootRow& row : kRoots) {
    if (row.section != section) continue;
    if (!offered(row, context_)) return std::nullopt;
    // A root has no pushed page to describe, so a default one fills the argument; none of the
    // makers in kRoots reads it.
    return buildView(row.url, row.make, context_, window, SettingsPage{});
  }
  return std::nullopt;
}

}  // namespace quillory
