// The settings window's navigation: sections, the page stack and its reset, the listed sections,
// and the page table, whose every page loads.
#include "app/settings/SettingsWindowModel.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QQmlComponent>

#include "app/cloud/CloudAccount.h"
#include "app/cloud/NetworkSession.h"
#include "app/settings/SettingsRig.h"
#include "tests/support/mock-servers/MockServers.h"

namespace quillory {
namespace {

using Kind = SettingsPage::Kind;

std::vector<SettingsPage> everyPage() {
  std::vector<SettingsPage> pages;
  for (int i = 0; i <= static_cast<int>(Kind::openRouterModels); ++i) {
    const auto kind = static_cast<Kind>(i);
    if (kind != Kind::openRouterModels) {
      pages.push_back(SettingsPage::of(kind));
      continue;
    }
    for (auto job : {OpenRouterModelJob::transcription, OpenRouterModelJob::cleanup, OpenRouterModelJob::command,
                     OpenRouterModelJob::commandRetry}) {
      pages.push_back(SettingsPage::openRouter(job));
    }
  }
  return pages;
}

TEST(SettingsNavigationTest, RawNamesTitlesAndPageEquality) {
  ASSERT_EQ(kSettingsSections.size(), 9u);
  for (SettingsSection section : kSettingsSections) EXPECT_EQ(settingsSection(rawName(section)), section);
  EXPECT_EQ(settingsSection("Cloud"), std::nullopt);
  EXPECT_STREQ(title(SettingsSection::rewrite), "AI & Styles");
  EXPECT_STREQ(symbol(SettingsSection::advanced), "gearshape.2");

  for (const SettingsPage& page : everyPage()) {
    EXPECT_EQ(settingsPage(rawName(page.kind), rawName(page.job)), page);
  }
  EXPECT_EQ(settingsPage("openRouterModels"), std::nullopt);  // needs a job
  EXPECT_EQ(settingsPage("openRouterModels", "speech"), std::nullopt);
  EXPECT_EQ(settingsPage("nowhere"), std::nullopt);
  // The job only tells apart OpenRouter pickers.
  EXPECT_EQ((SettingsPage{Kind::api, OpenRouterModelJob::command}), SettingsPage::of(Kind::api));
  EXPECT_NE(SettingsPage::openRouter(OpenRouterModelJob::command),
            SettingsPage::openRouter(OpenRouterModelJob::commandRetry));
}

class SettingsWindowModelTest : public ::testing::Test {
 protected:
  // A page the table has, other than `except`.
  SettingsPage somePage(std::optional<Kind> except = std::nullopt) {
    for (const SettingsPage& page : everyPage()) {
      if (rig.table().has(page) && page.kind != except) return page;
    }
    ADD_FAILURE() << "the table has no page";
    return {};
  }

  testing::SettingsRig rig;
};

TEST_F(SettingsWindowModelTest, SectionChangesEmptyThePath) {
  SettingsWindowModel& window = rig.window();
  EXPECT_EQ(window.section(), SettingsSection::general);
  EXPECT_TRUE(window.path().empty());
  const SettingsPage first = somePage();
  const SettingsPage second = somePage(first.kind);
  ASSERT_TRUE(window.push(first));
  ASSERT_TRUE(window.push(second));
  ASSERT_NE(window.pageModel(1), nullptr);

  // Back pops exactly one page.
  int sectionChanges = 0;
  QObject::connect(&window, &SettingsWindowModel::sectionChanged, [&] { ++sectionChanges; });
  int pathChanges = 0;
  QObject::connect(&window, &SettingsWindowModel::pathChanged, [&] { ++pathChanges; });
  window.pop();
  EXPECT_EQ(window.path(), std::vector<SettingsPage>{first});
  // The selected section again goes back to its root page, as the same section; on the root it
  // changes nothing.
  ASSERT_TRUE(window.push(second));
  pathChanges = 0;
  window.select(SettingsSection::general);
  EXPECT_EQ(sectionChanges, 0);
  EXPECT_EQ(pathChanges, 1);
  EXPECT_TRUE(window.path().empty());
  EXPECT_EQ(window.pageModel(0), nullptr);
  window.select(SettingsSection::general);
  EXPECT_EQ(pathChanges, 1);

  // Another section starts at its root; back on the root does nothing.
  ASSERT_TRUE(window.push(first));
  window.select(QStringLiteral("privacy"));
  EXPECT_EQ(sectionChanges, 1);
  EXPECT_EQ(window.section(), SettingsSection::privacy);
  EXPECT_TRUE(window.path().empty());
  EXPECT_EQ(window.pageModel(0), nullptr);
  window.pop();
  EXPECT_TRUE(window.path().empty());
  // The first section again starts at its root, without the earlier pages.
  window.select(SettingsSection::general);
  EXPECT_TRUE(window.path().empty());

  // Unknown names change nothing; a page the table lacks is not pushed.
  window.select(QStringLiteral("everything"));
  EXPECT_EQ(window.section(), SettingsSection::general);
  EXPECT_FALSE(window.push(QStringLiteral("openRouterModels")));
  EXPECT_TRUE(window.path().empty());
}

TEST_F(SettingsWindowModelTest, EveryPageInTheTableLoadsWithItsModel) {
  SettingsWindowModel& window = rig.window();
  int pages = 0;
  for (const SettingsPage& page : everyPage()) {
    if (!rig.table().has(page)) continue;
    ++pages;
    ASSERT_TRUE(window.push(page)) << rawName(page.kind);
    QQuickItem* item = rig.views.load(window.pageUrl(0), {{"model", QVariant::fromValue(window.pageModel(0))},
                                                           {"isRoot", false},
                                                           {"navigation", QVariant::fromValue<QObject*>(&window)}},
                                      {700, 660});
    ASSERT_NE(item, nullptr) << rawName(page.kind);
    EXPECT_FALSE(item->property("isRoot").toBool());
    rig.views.unload();
    window.pop();
  }
  EXPECT_GT(pages, 0);
  for (SettingsSection section : window.visibleSections()) {
    window.select(section);
    ASSERT_FALSE(window.rootUrl().isEmpty()) << rawName(section);
    ASSERT_NE(rig.views.load(window.rootUrl(), {{"model", QVariant::fromValue(window.rootModel())},
                                                {"isRoot", true},
                                                {"navigation", QVariant::fromValue<QObject*>(&window)}},
                             {700, 660}),
              nullptr)
        << rawName(section);
    rig.views.unload();
  }
}

// The own cloud service's section is listed only with a configured client whose last status offers
// the cloud.
TEST(SettingsSectionsTest, PlanAndUsageFollowsTheCloudStatus) {
  testing::SettingsRig rig;
  testing::MockServers servers;
  QNetworkAccessManager manager;
  NetworkSession session{manager, rig.controller.scheduler};
  MemorySecretStore secrets;
  CloudAccount account(*CloudClient::create(session, servers.http.origin().toStdString()), secrets);
  rig.controller.cloudAccount = &account;
  SettingsWindowModel& window = rig.window();
  auto listsCloud = [&] {
    const auto sections = window.visibleSections();
    return std::find(sections.begin(), sections.end(), SettingsSection::cloud) != sections.end();
  };
  auto refresh = [&] {
    bool done = false;
    account.refresh([&] { done = true; });
    ASSERT_TRUE(testing::runUntil([&] { return done; }));
  };

  EXPECT_FALSE(listsCloud());  // no status yet
  int changes = 0;
  QObject::connect(&window, &SettingsWindowModel::sectionsChanged, [&] { ++changes; });
  refresh();
  EXPECT_TRUE(listsCloud());
  EXPECT_GT(changes, 0);
  window.select(SettingsSection::cloud);

  servers.cloudAvailable = false;
  refresh();
  EXPECT_FALSE(listsCloud());
  // The page on screen stays; no row is selected.
  EXPECT_EQ(window.section(), SettingsSection::cloud);
  EXPECT_FALSE(window.rootUrl().isEmpty());
  EXPECT_EQ(window.sectionsQ().size(), static_cast<int>(window.visibleSections().size()));

  // Without a client there is never a cloud section.
  CloudAccount unconfigured(std::nullopt, secrets);
  testing::SettingsRig bare;
  bare.controller.cloudAccount = &unconfigured;
  const auto sections = bare.window().visibleSections();
  EXPECT_EQ(std::count(sections.begin(), sections.end(), SettingsSection::cloud), 0);
}

}  // namespace
}  // namespace quillory
