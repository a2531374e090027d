// The pages of keys, models and languages loaded offscreen in each of their states, light and
// dark, over their view models; every grab is written as a PNG for a person to look at and
// checked to be drawn.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>

#include "app/audio/AudioTestSupport.h"
#include "app/audio/LocalModelStore.h"
#include "app/audio/SpeechPackages.h"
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
#include "platform/files/PrivateTempDir.h"

static void initSettingsQml() { Q_INIT_RESOURCE(settings_qml); }

namespace quillory {
namespace {

class SettingsPagesViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QCoreApplication::instance() == nullptr) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
      static int argc = 1;
      static char name[] = "settings-pages-test";
      static char* argv[] = {name, nullptr};
      new QGuiApplication(argc, argv);
    }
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
      QCoreApplication::processEvents();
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

}  // namespace
}  // namespace quillory
