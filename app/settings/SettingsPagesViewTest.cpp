// The pages of keys, models and languages loaded offscreen in each of their states, light and
// dark, over their view models; every grab is written as a PNG for a person to look at and
// checked to be drawn.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>

#include "app/audio/AudioTestSupport.h"
#include "app/audio/LocalModelStore.h"
#include "app/audio/SpeechPackages.h"
#include "app/cloud/NetworkSession.h"
#include "app/cloud/OpenRouterCatalog.h"
#include "app/cloud/SecretStore.h"
#include "app/dictation/SettingsModel.h"
#include "app/settings/APISettingsModel.h"
#include "app/settings/LanguageSettingsModel.h"
#include "app/settings/LocalModelSettingsModel.h"
#include "app/settings/ModelSettingsModel.h"
#include "app/settings/OpenRouterModelPickerModel.h"
#include "app/settings/OpenRouterModelRowModel.h"
#include "app/ui-kit/Tokens.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/defaults/MemorySettingsStore.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/json/Dates.h"
#include "tests/support/mock-servers/MockServers.h"

static void initSettingsQml() { Q_INIT_RESOURCE(settings_qml); }

namespace quillory {
namespace {

// The pages need a graphical application, made before any test of the program makes another.
class OffscreenApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QCoreApplication::instance() != nullptr) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "settings-pages-test";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
  }
};
const auto* const kApplication = ::testing::AddGlobalTestEnvironment(new OffscreenApplication);

class SettingsPagesViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    registerUiKit();
    initSettingsQml();
  }
  SettingsPagesViewTest() {
    tokens = engine.singletonInstance<Tokens*>(qmlTypeId("Quillory.UiKit", 1, 0, "Tokens"));
    tokens->setReduceMotion(true);
  }

  QQuickItem* load(const char* page, const QVariantMap& properties) {
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/settings/%1.qml").arg(page)));
    EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
    item.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
    EXPECT_NE(item, nullptr) << component.errorString().toStdString();
    if (!item) return nullptr;
    item->setParentItem(window.contentItem());
    item->setSize(QSizeF(712, 900));
    window.resize(712, 900);
    window.show();
    return item.get();
  }
  // Grabs the page light and dark, as "<name>-light.png" and "<name>-dark.png".
  void grab(const QString& name) {
    for (bool dark : {false, true}) {
      tokens->setDark(dark);
      testing::runUntil([] { return false; }, 300);  // settings animations end
      QImage image = window.grabWindow();
      EXPECT_FALSE(image.isNull());
      const QString folder = QDir::currentPath() + "/test-output/settings";
      QDir().mkpath(folder);
      EXPECT_TRUE(image.save(folder + "/" + name + (dark ? "-dark" : "-light") + ".png"));
    }
    tokens->setDark(false);
  }
  template <typename T>
  T* child(const char* name) {
    return item ? item->findChild<T*>(name) : nullptr;
  }
  bool shown(const char* name) {
    auto* found = child<QQuickItem>(name);
    return found != nullptr && found->isVisible();
  }

  QQmlEngine engine;
  QQuickWindow window;
  Tokens* tokens = nullptr;
  std::unique_ptr<QQuickItem> item;
  VirtualScheduler scheduler;
  MemorySettingsStore defaults;
  MemorySecretStore keychain;
  SettingsModel settings{defaults, keychain, scheduler};
};

TEST_F(SettingsPagesViewTest, APIKeys) {
  APISettingsModel model(settings);
  ASSERT_NE(load("APISettings", {{"model", QVariant::fromValue<QObject*>(&model)}}), nullptr);
  EXPECT_FALSE(shown("keyringMessage"));
  EXPECT_FALSE(shown("resetButton"));
  grab("api-keys-empty");
  model.setApiKey("sk-secret-key-value");
  model.setBaseURL("https://llm.example.com/v1");
  EXPECT_TRUE(shown("resetButton"));
  grab("api-keys-filled");
  keychain.unavailable = "No secret service is available, so the secret was not stored.";
  model.setOpenRouterKey("sk-or-v1-x");
  EXPECT_TRUE(shown("keyringMessage"));
  grab("api-keys-no-keyring");
  item.reset();
}

// A catalogue read from its cache file, on hosts that refuse every connection: a refresh fails.
class CachedCatalog {
 public:
  CachedCatalog(Scheduler& scheduler, const files::PrivateTempDir& dir, int count, double ageHours) {
    json::Json list = json::Json::array();
    for (int i = 0; i < count; ++i) {
      OpenRouterModel m;
      m.id = "vendor/model-" + std::to_string(i);
      m.name = "Model " + std::to_string(i);
      m.inputModalities = i % 2 == 0 ? std::vector<std::string>{"text", "audio"} : std::vector<std::string>{"text"};
      m.promptPrice = 0.000001 * (i + 1);
      m.completionPrice = 0.000004;
      m.contextLength = 32000 * (i + 1);
      list.push_back(m.toJson());
    }
    files::writeAtomically(dir.path() / OpenRouterCatalog::kCacheFileName,
                           json::Json{{"models", list},
                                      {"updatedAt", toIso8601(addSeconds(scheduler.wallNow(), -ageHours * 3600))}}
                               .dump());
    ServiceHosts hosts;
    hosts.openRouterHost = "127.0.0.1:1";
    catalog = std::make_unique<OpenRouterCatalog>(session, hosts, dir.path());
  }
  QNetworkAccessManager manager;
  VirtualScheduler clock;
  NetworkSession session{manager, clock};
  std::unique_ptr<OpenRouterCatalog> catalog;
};

TEST_F(SettingsPagesViewTest, ModelAndOpenRouterRow) {
  files::PrivateTempDir dir{"settings-model-page"};
  CachedCatalog cached(scheduler, dir, 4, 1);
  ModelSettingsModel model(settings);
  OpenRouterModelRowModel row(settings, *cached.catalog, OpenRouterModelJob::transcription);
  ASSERT_NE(load("ModelSettings", {{"model", QVariant::fromValue<QObject*>(&model)},
                                   {"openRouterRow", QVariant::fromValue<QObject*>(&row)}}),
            nullptr);
  EXPECT_TRUE(shown("openAIModels"));
  EXPECT_FALSE(shown("openRouterCard"));
  grab("model-openai");
  model.chooseProvider("openRouter");
  EXPECT_FALSE(shown("openAIModels"));
  EXPECT_TRUE(shown("openRouterCard"));
  EXPECT_TRUE(shown("keyLink"));
  grab("model-openrouter-none-chosen");
  settings.setOpenRouterKey("sk-or-v1-x");
  settings.setOpenRouterTranscriptionModel("vendor/model-2");
  EXPECT_FALSE(shown("keyLink"));
  grab("model-openrouter-chosen");
  item.reset();
}

TEST_F(SettingsPagesViewTest, OpenRouterPicker) {
  files::PrivateTempDir dir{"settings-picker-page"};
  CachedCatalog cached(scheduler, dir, 5, 1);
  OpenRouterModelPickerModel model(settings, *cached.catalog, OpenRouterModelJob::cleanup);
  ASSERT_NE(load("OpenRouterModelPicker", {{"model", QVariant::fromValue<QObject*>(&model)}}), nullptr);
  EXPECT_TRUE(shown("modelList"));
  EXPECT_FALSE(shown("errorCard"));
  grab("picker-list");
  model.setQuery("nothing like it");
  EXPECT_TRUE(shown("emptyState"));
  grab("picker-no-matches");
  model.setQuery("");
  model.refresh();  // the refused host: an error above the cached list
  ASSERT_TRUE(testing::runUntil([&] { return !model.error().isEmpty(); }));
  EXPECT_TRUE(shown("errorCard"));
  EXPECT_TRUE(shown("modelList"));
  grab("picker-error");
  item.reset();
}

TEST_F(SettingsPagesViewTest, LocalModels) {
  files::PrivateTempDir dir{"settings-local-models"};
  testing::PostedWork work;
  LocalModelStore store(scheduler, work.poster(), unavailableWhisperPackage(), sonwickParakeetPackage(),
                        dir.path() / "Models");
  LocalModelSettingsModel model(settings, store);
  ASSERT_NE(load("LocalModelSettings", {{"model", QVariant::fromValue<QObject*>(&model)}}), nullptr);
  EXPECT_FALSE(shown("storageCard"));
  grab("local-models-none");

  model.download("openai_whisper-tiny");  // no Whisper engine in this build: the row shows why
  ASSERT_TRUE(work.runUntil([&] { return !store.failures().empty(); }));
  QCoreApplication::processEvents();
  grab("local-models-failed");

  const auto folder = *store.modelFolder("openai_whisper-base") / "TextDecoder.mlmodelc";
  std::filesystem::create_directories(folder);
  files::writeAtomically(folder / "model.onnx", std::string(2048, 'x'));
  model.appear();
  model.pressRow("openai_whisper-base");
  EXPECT_TRUE(shown("storageCard"));
  grab("local-models-installed");
  model.requestDelete("openai_whisper-base");
  QCoreApplication::processEvents();
  grab("local-models-confirm-delete");
  model.confirmation()->cancel();
  item.reset();
}

TEST_F(SettingsPagesViewTest, Language) {
  LanguageSettingsModel model(settings);
  ASSERT_NE(load("LanguageSettings", {{"model", QVariant::fromValue<QObject*>(&model)}}), nullptr);
  grab("language-auto");
  model.chooseSpoken("fr,en");
  grab("language-pair");
  item.reset();
}

}  // namespace
}  // namespace quillory
