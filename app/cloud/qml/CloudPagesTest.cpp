/*
 * Loads the cloud pages off screen with their real view models, then presses their controls and
 * checks what they show. The fixture provides the application object, the QML engine and a loader
 * for pages without a window. Where a window is needed, for an open list or for pictures, the
 * tests load through OffscreenViews instead. Host answers for the program behind the options
 * model, and the cloud and usage models run on in-memory stores.
 */
#include "app/cloud/qml/CloudPages.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/cloud/CloudSettingsModel.h"
#include "app/cloud/TranscriptionOptionsModel.h"
#include "app/cloud/UsageStatisticsModel.h"
#include "platform/clock/VirtualScheduler.h"
#include "app/ui-kit/Tokens.h"
#include "platform/defaults/MemorySettingsStore.h"

#include "tests/support/offscreen-views/OffscreenViews.h"

namespace quillory {
namespace {

class CloudPagesTest : public ::testing::Test {
 protected:
  // Runs once before the tests of this suite. Qt allows one application object per process, so an
  // existing one is kept.
  static void SetUpTestSuite() {
    if (QCoreApplication::instance() == nullptr) {
      // The platform is chosen while the application object is built, so this has to come first.
      qputenv("QT_QPA_PLATFORM", "offscreen");
      // Static because the application keeps referring to argc and argv for as long as it lives.
      static int argc = 1;
      static char name[] = "cloud-pages-test";
      static char* argv[] = {name, nullptr};
      // Not deleted, so it stays until the process ends.
      new QGuiApplication(argc, argv);
    }
  }

  // Loads a page with its view model; fails the test on any QML error.
  std::unique_ptr<QQuickItem> load(CloudPage page, QObject* model) {
    QQmlComponent component(&engine, cloudPageUrl(page));
    // Resource addresses load synchronously, so the component is either ready or in error by now,
    // with no need to wait.
    if (!component.isReady()) {
      ADD_FAILURE() << component.errorString().toStdString();
      return nullptr;
    }
    // A required property has to be given at creation; setting the model afterwards would be too
    // late.
    std::unique_ptr<QObject> object(component.createWithInitialProperties({{"model", QVariant::fromValue(model)}}));
    EXPECT_TRUE(component.errors().isEmpty()) << component.errorString().toStdString();
    auto* item = qobject_cast<QQuickItem*>(object.get());
    // Ownership moves to the returned pointer only if the root is a visual item. Otherwise the
    // object is deleted here and the caller gets null.
    if (item != nullptr) object.release();
    return std::unique_ptr<QQuickItem>(item);
  }

  // Looks up the object name among all descendants. An item counts as visible only if its parents
  // are too, and a name that is not on the page counts as not visible.
  static bool visible(QQuickItem& page, const char* name) {
    auto* item = page.findChild<QQuickItem*>(name);
    return item != nullptr && item->isVisible();
  }

  // Pages must go before their engine. Those from load() are locals of the test body, which are
  // destroyed before the fixture.
  QQmlEngine engine;
};

// A host with fixed answers except for settings and provider, which are public so that a test can
// change them directly.
class Host final : public TranscriptionOptionsHost {
 public:
  TranscriptionSettings transcriptionSettings() const override { return settings; }
  void setTranscriptionSettings(const TranscriptionSettings& s) override { settings = s; }
  TranscriptionModel model() const override { return TranscriptionModel::fast; }
  AIProvider transcriptionProvider() const override { return provider; }
  bool autoCleanup() const override { return false; }
  void setAutoCleanup(bool) override {}
  std::optional<double> lastTranscriptionConfidence() const override { return -0.5; }
  bool canUseLiveTranscription() const override { return false; }
  bool transcriptionTargetIsOpenAI() const override { return true; }
  TranscriptionSettings settings;
  AIProvider provider = AIProvider::openAI;
};

TEST_F(CloudPagesTest, TranscriptionOptionsCardsFollowTheModel) {
  Host host;
  TranscriptionOptionsModel model(host);
  auto page = load(CloudPage::transcriptionOptions, &model);
  ASSERT_TRUE(page);
  EXPECT_FALSE(visible(*page, "liveCard"));
  EXPECT_TRUE(visible(*page, "recordedAudioCard"));
  // Comparing the joined text with an empty one, rather than asking for emptiness, prints the
  // faults when the check fails.
  EXPECT_EQ(testing::OffscreenViews::controlFaults(page.get()).join(", ").toStdString(), "");
  model.selectDelivery(2);
  host.provider = AIProvider::openRouter;
  // The provider was changed behind the model's back, and Host sends no signal, so the model has
  // to be told.
  model.hostChanged();
  EXPECT_TRUE(visible(*page, "liveCard"));
  EXPECT_FALSE(visible(*page, "recordedAudioCard"));
  EXPECT_EQ(testing::OffscreenViews::controlFaults(page.get()).join(", ").toStdString(), "");
  // A screen reader's press opens a combo box's list (in a window, where a list can open).
  testing::OffscreenViews views("cloud");
  // A second copy of the page, this time in a window, on the same model as the first.
  QQuickItem* shown = views.load(cloudPageUrl(CloudPage::transcriptionOptions), {{"model", QVariant::fromValue<QObject*>(&model)}}, {480, 900});
  ASSERT_NE(shown, nullptr);
  QQuickItem* liveModel = testing::OffscreenViews::findItem(shown, "liveModelPicker");
  ASSERT_NE(liveModel, nullptr);
  ASSERT_TRUE(testing::OffscreenViews::press(liveModel));
  // The popup is reached through properties by name, so the test needs no private Qt Quick header.
  EXPECT_TRUE(liveModel->property("popup").value<QObject*>()->property("visible").toBool());

  // Each delivery row, pressed as a screen reader presses it, is the one selected.
  const QVariantList rows = model.deliveryRows();
  ASSERT_GE(rows.size(), 2);
  // Each press is checked against all rows, so the pressed one must be selected and the others
  // not: with i = 1, only j = 1 may be true.
  for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i) {
    const QString title = rows[i].toMap().value("title").toString();
    ASSERT_TRUE(testing::OffscreenViews::press(testing::OffscreenViews::findNamed(page.get(), title))) << title.toStdString();
    for (int j = 0; j < rows.size(); ++j) {
      // Read from the model again, since the list taken above still holds the state before the
      // presses.
      EXPECT_EQ(model.deliveryRows()[j].toMap().value("selected").toBool(), i == j) << title.toStdString() << " " << j;
    }
  }
}

// Takes the addresses the pages hand to the desktop instead of opening a browser.
class UrlCatcher final : public QObject {
  Q_OBJECT

 public:
  // The handler is global to the process and calls the object by slot name, so the destructor must
  // remove it before the object is gone.
  UrlCatcher() { QDesktopServices::setUrlHandler("https", this, "open"); }
  ~UrlCatcher() override { QDesktopServices::unsetUrlHandler("https"); }
  std::vector<QString> opened;

 public slots:
  // Has to be a slot, since it is invoked by name through the meta-object; the moc output included
  // at the end of the file provides that.
  void open(const QUrl& url) { opened.push_back(url.toString()); }
};

// The pages' plain controls (labels, combo boxes, sliders) draw in the kit's ink on
// its surfaces, light and dark, not in the controls' own palette, and the text area has a field
// behind it.
TEST_F(CloudPagesTest, ThePlainControlsTakeTheKitsColours) {
  Host host;
  TranscriptionOptionsModel model(host);
  testing::OffscreenViews views("cloud");
  QQuickItem* page = views.load(cloudPageUrl(CloudPage::transcriptionOptions), {{"model", QVariant::fromValue(&model)}},
                                QSizeF(720, 1100));
  ASSERT_TRUE(page);
  std::vector<QQuickItem*> controls;
  for (const char* type : {"QQuickLabel", "QQuickComboBox", "QQuickSlider"}) {
    const auto found = page->findChildren<QQuickItem*>();
    // The control classes are private to Qt, so they are matched by class name. The first visible
    // item of each type stands for its kind.
    const auto it = std::find_if(found.begin(), found.end(), [&](QQuickItem* item) { return item->inherits(type) && item->isVisible(); });
    ASSERT_NE(it, found.end()) << type;
    controls.push_back(*it);
  }
  // The same items are checked in both modes, so this also shows that their colours follow a
  // switch while the page is open.
  for (const bool dark : {false, true}) {
    views.tokens().setDark(dark);
    for (QQuickItem* control : controls) {
      const QVariant palette = control->property("palette");
      ASSERT_TRUE(palette.isValid()) << control->metaObject()->className();
      // The palette of a control is itself an object, and its colour roles are read as properties.
      const QObject* roles = palette.value<QObject*>();
      ASSERT_NE(roles, nullptr) << control->metaObject()->className();
      EXPECT_EQ(roles->property("windowText").value<QColor>(), views.tokens().ink()) << control->metaObject()->className() << dark;
      EXPECT_EQ(roles->property("text").value<QColor>(), views.tokens().ink()) << control->metaObject()->className() << dark;
    }
    // The context field shows as a field, filled as the kit's other text fields are.
    const auto found = page->findChildren<QQuickItem*>();
    const auto area = std::find_if(found.begin(), found.end(), [](QQuickItem* item) { return item->inherits("QQuickTextArea"); });
    ASSERT_NE(area, found.end());
    const auto* field = (*area)->property("background").value<QQuickItem*>();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isVisible());
    // Compared at eight bits per channel, because comparing the colours directly would also count
    // differences in how they are stored.
    EXPECT_EQ(field->property("color").value<QColor>().rgba(), views.tokens().primaryAt(0.06).rgba()) << dark;
  }
  views.tokens().setDark(false);
  views.grabLightDark("transcription-options");
}

TEST_F(CloudPagesTest, EveryControlOfTheCloudAndUsagePagesIsNamedAndActs) {
  using testing::OffscreenViews;
  VirtualScheduler scheduler;
  MemorySecretStore secrets;
  CloudAccount account(std::nullopt, secrets);
  bool useCloud = false;
  // The model reads and writes the local flag through these two functions, so a press on the page
  // can be checked on the flag itself.
  CloudSettingsModel cloud(account, [&] { return useCloud; }, [&](bool on) { useCloud = on; });
  auto cloudPage = load(CloudPage::cloudSettings, &cloud);
  ASSERT_TRUE(cloudPage);
  EXPECT_FALSE(visible(*cloudPage, "usageCard"));
  EXPECT_FALSE(visible(*cloudPage, "errorCard"));
  EXPECT_TRUE(visible(*cloudPage, "checkAgain"));
  EXPECT_TRUE(OffscreenViews::controlFaults(cloudPage.get()).isEmpty())
      << OffscreenViews::controlFaults(cloudPage.get()).join(", ").toStdString();
  // The first press turns the setting on and the second turns it off again, which covers both
  // directions.
  for (const bool expected : {true, false}) {
    ASSERT_TRUE(OffscreenViews::press(OffscreenViews::findNamed(cloudPage.get(), "Use Quillory Cloud")));
    EXPECT_EQ(useCloud, expected);
  }
  EXPECT_TRUE(OffscreenViews::press(OffscreenViews::findNamed(cloudPage.get(), "Check again")));

  MemorySettingsStore settings;
  UsageStatistics statistics(settings, scheduler);
  // The model refers to the statistics, so they are declared first and destroyed after it; the
  // page, declared last, goes before its model.
  UsageStatisticsModel usage(statistics);
  auto usagePage = load(CloudPage::usageStatistics, &usage);
  ASSERT_TRUE(usagePage);
  EXPECT_TRUE(OffscreenViews::controlFaults(usagePage.get()).isEmpty())
      << OffscreenViews::controlFaults(usagePage.get()).join(", ").toStdString();
  // Must exist before the first press, or the address would go to the desktop.
  UrlCatcher catcher;
  const struct {
    const char* button;
    const char* address;
  } links[] = {{"OpenAI pricing", "https://openai.com/api/pricing/"},
               {"OpenRouter model pricing", "https://openrouter.ai/models"}};
  for (const auto& link : links) {
    // Emptied for each link, so the comparison below demands exactly one address per press.
    catcher.opened.clear();
    ASSERT_TRUE(OffscreenViews::press(OffscreenViews::findNamed(usagePage.get(), link.button))) << link.button;
    EXPECT_EQ(catcher.opened, std::vector<QString>{link.address}) << link.button;
  }
}

}  // namespace
}  // namespace quillory

#include "CloudPagesTest.moc"
