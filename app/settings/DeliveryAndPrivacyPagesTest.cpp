// The delivery and privacy pages and the command-model card offscreen, in each state and in
// light and dark (grabs under "test-output/settings").
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include "app/cloud/NetworkSession.h"
#include "app/cloud/OpenRouterCatalog.h"
#include "app/settings/CommandModelSettingsModel.h"
#include "app/settings/SettingsRig.h"
#include "tests/support/mock-servers/MockServers.h"

namespace quillory {
namespace {

using Kind = SettingsPage::Kind;
using Result = Transcript::Delivery::Result;

class DataPagesTest : public ::testing::Test, public testing::SettingsRig {
 protected:
  // The view member is destroyed before the SettingsRig base that holds the loaded page. Unloading
  // here keeps the page from outliving the model it is bound to.
  ~DataPagesTest() override { views.unload(); }
  // Builds the page's view model into the view member, which must keep it alive as long as the
  // page is loaded. Returns null when the table builds nothing for the kind.
  QQuickItem* show(Kind kind) {
    views.unload();  // a page shown before goes with its view model
    view = table().build(SettingsPage::of(kind), window());
    if (!view) return nullptr;
    return views.load(view->url, {{"model", QVariant::fromValue(view->model)}, {"isRoot", false}}, {700, 1300});
  }
  QQuickItem* find(const QString& name) { return testing::OffscreenViews::findItem(views.item(), name); }
  bool shown(const QString& name) {
    QQuickItem* item = find(name);
    return item != nullptr && item->isVisible();
  }
  // Stores a plain note first, then replaces it with a copy that carries the delivery, dated by
  // the test scheduler's clock. The replacement goes through the history, so a page that is
  // already open hears of it.
  void delivered(const std::string& app, Result result) {
    Transcript note = controller.storedNote("text");
    note.delivery = Transcript::Delivery{app, "org.example." + app, result, controller.scheduler.wallNow()};
    controller.history->replace(note);
  }

  std::optional<SettingsPageView> view;
};

TEST_F(DataPagesTest, DeliveryPageEmptyAndWithDeliveries) {
  ASSERT_NE(show(Kind::delivery), nullptr);
  EXPECT_TRUE(shown("nothingYet"));
  EXPECT_FALSE(shown("pasteOnlyCard"));
  views.grabLightDark("delivery-empty");

  // Written straight into the defaults, past the settings model, and in reverse order: the page is
  // expected to list com.a.app first.
  controller.defaults.set("pasteOnlyApps", StringList{"com.b.app", "com.a.app"});
  ASSERT_NE(show(Kind::delivery), nullptr);  // shown again: reads the list
  // Two applications give two rows, so appRow1, counted from zero, is the second. Terminal gets
  // one dropped and one checked text, which mixes two outcomes in a single row.
  delivered("Mail", Result::checked);
  delivered("Terminal", Result::dropped);
  delivered("Terminal", Result::checked);
  EXPECT_FALSE(shown("nothingYet"));  // a delivery shows while the page is open
  EXPECT_TRUE(shown("appRow1"));
  EXPECT_EQ(find("pasteOnlyText")->property("text").toString(), "com.a.app\ncom.b.app");
  views.grabLightDark("delivery-stats");
  // Invoking the signal by name runs the button's handler without a mouse position, so layout
  // changes do not affect this step.
  QMetaObject::invokeMethod(find("forgetPasteOnly"), "clicked");
  EXPECT_FALSE(shown("pasteOnlyCard"));
}

TEST_F(DataPagesTest, PrivacyPageWithoutAndWithRequests) {
  ASSERT_NE(show(Kind::privacy), nullptr);
  EXPECT_TRUE(shown("nothingSent"));
  EXPECT_FALSE(shown("clearRequests"));
  views.grabLightDark("privacy-empty");

  // 25 entries are more than the page lists: rows 0 to 19 appear and request20 does not. The
  // condition i % 7 != 0 is false for 0, 7, 14 and 21, so both values of that flag occur.
  for (int i = 0; i < 25; ++i) {
    controller.log->record({"OpenAI", "gpt-4o-mini-transcribe", 4.0, i % 7 != 0, true, {}},
                           controller.scheduler.wallNow());
  }
  EXPECT_TRUE(shown("request19"));
  EXPECT_FALSE(shown("request20"));
  EXPECT_TRUE(shown("clearRequests"));
  views.grabLightDark("privacy-requests");
  QMetaObject::invokeMethod(find("clearRequests"), "clicked");
  EXPECT_TRUE(shown("nothingSent"));
  // The log itself must be empty, not only the rows on the page.
  EXPECT_TRUE(controller.log->entries().empty());
}

TEST_F(DataPagesTest, CommandModelCardInBothForms) {
  testing::MockServers servers;
  servers.openRouterModels = QJsonArray{QJsonObject{{"id", "openai/gpt-5.6-luna"}, {"name", "OpenAI: Luna"}}};
  QNetworkAccessManager manager;
  NetworkSession session{manager, controller.scheduler};
  ServiceHosts hosts;
  // Points the catalogue at the local mock server, so the refresh is answered by the list set
  // above.
  hosts.openRouterHost = servers.hostAndPort().toStdString();
  OpenRouterCatalog catalog(session, hosts, controller.dir.path());
  SettingsModel& settings = controller.model().settingsModel();
  CommandModelSettingsModel card(settings, catalog);
  ASSERT_NE(views.load(QUrl("qrc:/settings/CommandModelSettings.qml"), {{"model", QVariant::fromValue<QObject*>(&card)}},
                       {640, 260}),
            nullptr);
  EXPECT_TRUE(shown("openAIForm"));
  EXPECT_FALSE(shown("openRouterForm"));
  views.grabLightDark("command-models-openai");

  settings.setCleanupProvider(AIProvider::openRouter);
  EXPECT_TRUE(shown("openRouterForm"));
  ASSERT_TRUE(testing::runUntil([&] { return !catalog.models().empty(); }));  // shown: the stale list loads
  // A name here proves that the row looked up a stored identifier, since the fallback would show
  // as a bare identifier.
  EXPECT_EQ(find("commandModelRow")->property("subtitle").toString(), "OpenAI: Luna");
  views.grabLightDark("command-models-openrouter");
  // The card, the catalogue and the session are locals that go at the end of this body, before the
  // fixture's destructor runs, so the page has to be unloaded here.
  views.unload();
}

}  // namespace
}  // namespace quillory
