// The pages of keys, models and languages as the settings window shows them (offscreen), in each
// of their states, light and dark: grabs under "test-output/settings". The model page's OpenRouter
// row leads to the picker of its job, and picking a model comes back.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <memory>

#include "app/audio/AudioTestSupport.h"
#include "app/audio/LocalModelStore.h"
#include "app/audio/SpeechPackages.h"
#include "app/cloud/NetworkSession.h"
#include "app/cloud/OpenRouterCatalog.h"
#include "app/dictation/AppModel.h"
#include "app/settings/LocalModelSettingsModel.h"
#include "app/settings/OpenRouterModelPickerModel.h"
#include "app/settings/SettingsRig.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/json/Dates.h"
#include "tests/support/mock-servers/MockServers.h"

namespace quillory {
namespace {

using testing::OffscreenViews;

// A catalogue read from its cache file, on a host that refuses every connection: a refresh fails.
class CachedCatalog {
 public:
  CachedCatalog(Scheduler& scheduler, const std::filesystem::path& folder, int count) {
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
    // An hour old: fresh, so showing a page loads nothing.
    files::writeAtomically(folder / OpenRouterCatalog::kCacheFileName,
                           json::Json{{"models", list}, {"updatedAt", toIso8601(addSeconds(scheduler.wallNow(), -3600))}}
                               .dump());
    ServiceHosts hosts;
    hosts.openRouterHost = "127.0.0.1:1";
    catalog = std::make_unique<OpenRouterCatalog>(session, hosts, folder);
  }
  QNetworkAccessManager manager;
  VirtualScheduler clock;
  NetworkSession session{manager, clock};
  std::unique_ptr<OpenRouterCatalog> catalog;
};

class SettingsPagesViewTest : public ::testing::Test {
 protected:
  SettingsPagesViewTest() {
    rig.extras.catalog = cached.catalog.get();
    rig.extras.models = &store;
  }
  ~SettingsPagesViewTest() override { rig.views.unload(); }

  // Pushes the page and shows it as the window does.
  QQuickItem* show(const char* page, const QString& job = {}) {
    SettingsWindowModel& window = rig.window();
    while (window.depth() > 0) window.pop();
    EXPECT_TRUE(window.push(QString::fromUtf8(page), job)) << page;
    return showTop();
  }
  QQuickItem* showTop() {
    SettingsWindowModel& window = rig.window();
    const int top = window.depth() - 1;
    QQuickItem* item = rig.views.load(window.pageUrl(top), {{"model", QVariant::fromValue(window.pageModel(top))},
                                                            {"isRoot", false},
                                                            {"navigation", QVariant::fromValue<QObject*>(&window)}},
                                      {712, 900});
    OffscreenViews::settle(300);
    return item;
  }
  bool shown(const char* name) {
    QQuickItem* item = OffscreenViews::findItem(rig.views.item(), name);
    return item != nullptr && item->isVisible();
  }
  void click(const char* name) {
    QQuickItem* item = OffscreenViews::findItem(rig.views.item(), name);
    ASSERT_NE(item, nullptr) << name;
    QMetaObject::invokeMethod(item, "clicked");
  }
  // A click of the left button on the middle of the item, through the window as a user makes it.
  void press(const char* name) {
    OffscreenViews::settle(50);  // rows laid out anew are placed at the next polish
    QQuickItem* item = OffscreenViews::findItem(rig.views.item(), name);
    ASSERT_NE(item, nullptr) << name;
    const QPointF at = item->mapToScene({item->width() / 2, item->height() / 2});
    QQuickWindow& window = rig.views.window();
    QMouseEvent down(QEvent::MouseButtonPress, at, window.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, window.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &up);
  }
  // Whether assistive technologies hear the item as checked (the row marked as the choice).
  bool marked(const char* name) {
    QQuickItem* item = OffscreenViews::findItem(rig.views.item(), name);
    QAccessibleInterface* face = item == nullptr ? nullptr : QAccessible::queryAccessibleInterface(item);
    return face != nullptr && face->state().checked;
  }
  void grab(const char* name) {
    OffscreenViews::settle(300);
    EXPECT_EQ(OffscreenViews::controlFaults(rig.views.item()).join(", ").toStdString(), "") << name;
    rig.views.grabLightDark(name);
  }
  SettingsModel& settings() { return rig.controller.model().settingsModel(); }

  testing::SettingsRig rig;
  files::PrivateTempDir dir{"settings-pages"};
  CachedCatalog cached{rig.controller.scheduler, dir.path(), 5};
  testing::PostedWork work;
  LocalModelStore store{rig.controller.scheduler, work.poster(), unavailableWhisperPackage(), sonwickParakeetPackage(),
                        dir.path() / "Models"};
};

TEST_F(SettingsPagesViewTest, APIKeys) {
  ASSERT_NE(show("api"), nullptr);
  EXPECT_FALSE(shown("keyringMessage"));
  EXPECT_FALSE(shown("resetButton"));
  grab("api-keys-empty");
  settings().setApiKey("sk-secret-key-value");
  settings().setBaseURL("https://llm.example.com/v1");
  EXPECT_TRUE(shown("resetButton"));
  grab("api-keys-filled");
  rig.controller.keychain.unavailable = "No secret service is available, so the secret was not stored.";
  settings().setOpenRouterKey("sk-or-v1-x");
  EXPECT_TRUE(shown("keyringMessage"));
  grab("api-keys-no-keyring");
}

TEST_F(SettingsPagesViewTest, ModelPageLeadsToThePickerOfItsJob) {
  ASSERT_NE(show("model"), nullptr);
  EXPECT_TRUE(shown("openAIModels"));
  EXPECT_FALSE(shown("openRouterCard"));
  grab("model-openai");
  settings().setTranscriptionProvider(AIProvider::openRouter);
  EXPECT_FALSE(shown("openAIModels"));
  EXPECT_TRUE(shown("openRouterCard"));
  EXPECT_TRUE(shown("keyLink"));
  grab("model-openrouter-none-chosen");

  click("modelLink");
  SettingsWindowModel& window = rig.window();
  ASSERT_EQ(window.depth(), 2);
  EXPECT_EQ(window.path().back(), SettingsPage::openRouter(OpenRouterModelJob::transcription));
  auto* picker = qobject_cast<OpenRouterModelPickerModel*>(window.pageModel(1));
  ASSERT_NE(picker, nullptr);
  ASSERT_NE(showTop(), nullptr);
  grab("picker-audio");
  picker->pick("vendor/model-2");  // picking closes the picker
  EXPECT_EQ(window.depth(), 1);
  EXPECT_EQ(settings().values().openRouterTranscriptionModel, "vendor/model-2");

  ASSERT_NE(showTop(), nullptr);
  settings().setOpenRouterKey("sk-or-v1-x");
  EXPECT_FALSE(shown("keyLink"));
  grab("model-openrouter-chosen");
}

// The visible item below `root` whose spoken name begins with `name`.
QQuickItem* findSpoken(QQuickItem* root, const QString& name) {
  if (!root->isVisible()) return nullptr;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(root);
  if (face != nullptr && face->text(QAccessible::Name).startsWith(name)) return root;
  for (QQuickItem* child : root->childItems()) {
    if (QQuickItem* found = findSpoken(child, name)) return found;
  }
  return nullptr;
}

// The provider rows of the model and rewrite pages, pressed as a screen reader presses them: the
// page's own provider setting changes, the other job's stays, and the OpenRouter card shows only
// for OpenRouter.
TEST_F(SettingsPagesViewTest, ProviderRowsPressedChooseTheProviderOfTheirPage) {
  const struct {
    const char* page;
    AIProvider AppSettings::*mine;
    AIProvider AppSettings::*other;
  } pages[] = {{"model", &AppSettings::transcriptionProvider, &AppSettings::cleanupProvider},
               {"cleanup", &AppSettings::cleanupProvider, &AppSettings::transcriptionProvider}};
  for (const auto& p : pages) {
    ASSERT_NE(show(p.page), nullptr) << p.page;
    for (const auto& [row, provider] : {std::pair{"OpenRouter", AIProvider::openRouter}, std::pair{"OpenAI", AIProvider::openAI}}) {
      QQuickItem* item = findSpoken(rig.views.item(), QString::fromUtf8(row));
      ASSERT_NE(item, nullptr) << p.page << " " << row;
      ASSERT_TRUE(OffscreenViews::press(item)) << p.page << " " << row;
      EXPECT_EQ(settings().values().*p.mine, provider) << p.page << " " << row;
      EXPECT_EQ(settings().values().*p.other, AIProvider::openAI) << p.page << " " << row;
      EXPECT_EQ(shown("openRouterCard"), provider == AIProvider::openRouter) << p.page << " " << row;
    }
  }
}

TEST_F(SettingsPagesViewTest, OpenRouterPicker) {
  ASSERT_NE(show("openRouterModels", "cleanup"), nullptr);
  auto* model = qobject_cast<OpenRouterModelPickerModel*>(rig.window().pageModel(0));
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(shown("modelList"));
  EXPECT_FALSE(shown("errorCard"));
  grab("picker-chat");
  model->setQuery("nothing like it");
  EXPECT_TRUE(shown("emptyState"));
  grab("picker-no-matches");
  model->setQuery("");
  model->refresh();  // the refused host: an error above the cached list
  ASSERT_TRUE(testing::runUntil([&] { return !model->error().isEmpty(); }));
  EXPECT_TRUE(shown("errorCard"));
  EXPECT_TRUE(shown("modelList"));
  grab("picker-error");
}

TEST_F(SettingsPagesViewTest, LocalModels) {
  ASSERT_NE(show("localModels"), nullptr);
  auto* model = qobject_cast<LocalModelSettingsModel*>(rig.window().pageModel(0));
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(shown("storageCard"));
  grab("local-models-none");

  model->download("openai_whisper-tiny");  // no Whisper engine in this build: the row says so
  ASSERT_TRUE(work.runUntil([&] { return !store.failures().empty(); }));
  grab("local-models-failed");

  const auto folder = *store.modelFolder("openai_whisper-base") / "TextDecoder.mlmodelc";
  std::filesystem::create_directories(folder);
  files::writeAtomically(folder / "model.onnx", std::string(2048, 'x'));
  model->appear();
  EXPECT_FALSE(marked("model-openai_whisper-base"));
  press("model-openai_whisper-base");  // an installed model is chosen by a click on its row
  EXPECT_TRUE(marked("model-openai_whisper-base"));
  EXPECT_FALSE(marked("model-openai_whisper-tiny"));
  press("model-openai_whisper-tiny");  // one that is not installed is not chosen
  EXPECT_TRUE(marked("model-openai_whisper-base"));
  EXPECT_FALSE(marked("model-openai_whisper-tiny"));
  EXPECT_TRUE(shown("storageCard"));
  grab("local-models-installed");
  model->requestDelete("openai_whisper-base");
  grab("local-models-confirm-delete");
  model->confirmation()->cancel();
}

// The picker's controls as a screen reader presses them: the search field filters, a row picks
// its model for the picker's job and closes the picker, "Refresh models" reloads (the refused host:
// an error), and "Back to Settings" closes it.
TEST_F(SettingsPagesViewTest, OpenRouterPickerControls) {
  SettingsWindowModel& window = rig.window();
  auto showPicker = [&] {
    while (window.depth() > 0) window.pop();
    EXPECT_TRUE(window.push("model"));
    EXPECT_TRUE(window.push("openRouterModels", "cleanup"));
    return showTop();
  };
  ASSERT_NE(showPicker(), nullptr);
  auto* picker = qobject_cast<OpenRouterModelPickerModel*>(window.pageModel(1));
  ASSERT_NE(picker, nullptr);
  QQuickItem* search = findSpoken(rig.views.item(), picker->searchPrompt());
  ASSERT_NE(search, nullptr);
  search->forceActiveFocus();
  for (const QChar c : QStringLiteral("model 3")) {
    QKeyEvent down(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(&rig.views.window(), &down);
  }
  OffscreenViews::settle(30);
  EXPECT_EQ(picker->query(), "model 3");
  ASSERT_EQ(picker->rows().size(), 1);
  ASSERT_TRUE(OffscreenViews::press(findSpoken(rig.views.item(), "Model 3")));
  EXPECT_EQ(settings().values().openRouterCleanupModel, "vendor/model-3");
  EXPECT_EQ(settings().values().openRouterTranscriptionModel, "");
  EXPECT_EQ(window.depth(), 1);

  ASSERT_NE(showPicker(), nullptr);
  picker = qobject_cast<OpenRouterModelPickerModel*>(window.pageModel(1));
  ASSERT_TRUE(OffscreenViews::press(OffscreenViews::findNamed(rig.views.item(), "Refresh models")));
  ASSERT_TRUE(testing::runUntil([&] { return !picker->error().isEmpty(); }));
  EXPECT_TRUE(shown("errorCard"));
  ASSERT_TRUE(OffscreenViews::press(OffscreenViews::findNamed(rig.views.item(), "Back to Settings")));
  EXPECT_EQ(window.depth(), 1);
  EXPECT_EQ(settings().values().openRouterCleanupModel, "vendor/model-3");
}

// The on-device models page: the built-in row chooses the built-in recogniser, a download button
// starts its model's download (here it fails: this build has no Whisper engine), and an
// installed model's delete button asks before it deletes.
TEST_F(SettingsPagesViewTest, LocalModelControls) {
  const auto folder = *store.modelFolder("openai_whisper-base") / "TextDecoder.mlmodelc";
  std::filesystem::create_directories(folder);
  files::writeAtomically(folder / "model.onnx", std::string(2048, 'x'));
  settings().setLocalModelID("openai_whisper-base");
  ASSERT_NE(show("localModels"), nullptr);
  auto* model = qobject_cast<LocalModelSettingsModel*>(rig.window().pageModel(0));
  ASSERT_NE(model, nullptr);
  model->appear();
  OffscreenViews::settle(30);
  QString tiny, base;
  for (const QVariant& row : model->rows()) {
    const QVariantMap entry = row.toMap();
    if (entry["id"] == "openai_whisper-tiny") tiny = entry["title"].toString();
    if (entry["id"] == "openai_whisper-base") base = entry["title"].toString();
  }
  ASSERT_FALSE(tiny.isEmpty());
  ASSERT_FALSE(base.isEmpty());

  ASSERT_TRUE(OffscreenViews::press(findSpoken(rig.views.item(), "Built-in")));
  EXPECT_EQ(settings().values().localModelID, AppModel::kSystemRecognizerID);

  EXPECT_EQ(OffscreenViews::findNamed(rig.views.item(), "Delete " + tiny), nullptr);  // not installed
  ASSERT_TRUE(OffscreenViews::press(OffscreenViews::findNamed(rig.views.item(), "Download " + tiny)));
  ASSERT_TRUE(work.runUntil([&] { return !store.failures().empty(); }));
  EXPECT_EQ(store.failures().count("openai_whisper-tiny"), 1u);

  EXPECT_EQ(OffscreenViews::findNamed(rig.views.item(), "Download " + base), nullptr);  // installed
  ASSERT_TRUE(OffscreenViews::press(OffscreenViews::findNamed(rig.views.item(), "Delete " + base)));
  ASSERT_TRUE(model->confirmation()->presented());
  model->confirmation()->cancel();
  EXPECT_TRUE(std::filesystem::exists(folder));
  ASSERT_TRUE(OffscreenViews::press(OffscreenViews::findNamed(rig.views.item(), "Delete " + base)));
  model->confirmation()->confirm();
  ASSERT_TRUE(work.runUntil([&] { return !std::filesystem::exists(folder); }));
}

TEST_F(SettingsPagesViewTest, Language) {
  ASSERT_NE(show("language"), nullptr);
  grab("language-auto");
  settings().setLanguage("fr,en");
  grab("language-pair");
}

}  // namespace
}  // namespace quillory
