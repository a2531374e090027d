/*
 * Checks how stored language codes become names to show, and that the language page marks just the
 * rows whose code equals the setting. The page tests use a real SettingsModel over in-memory
 * stores, so a choice can be followed from the page into the store and back into the rows.
 */
#include "app/settings/LanguageSettingsModel.h"

#include <gtest/gtest.h>

#include "app/cloud/SecretStore.h"
#include "app/cloud/SpokenLanguages.h"
#include "app/dictation/SettingsModel.h"
#include "app/notes-model/SyncedSettings.h"
#include "platform/clock/VirtualScheduler.h"
#include "platform/defaults/MemorySettingsStore.h"

namespace quillory {
namespace {

// A pair keeps its stored order, and an unknown code is shown in upper case. Within a pair, spaces
// and letter case do not matter, so " de , EN " reads "German + English", while a lone "DE" is not
// taken for German and stays "DE".
TEST(LanguageDisplayName, NamesOptionsPairsAndUnknownCodes) {
  const std::pair<const char*, const char*> cases[] = {
      {"auto", "Detect automatically"}, {"de", "German"},          {"de,en", "German + English"},
      {"en,de", "English + German"},    {"de,xx", "German + XX"},  {"xx", "XX"},
      {"", ""},                         {"DE", "DE"},              {" de , EN ", "German + English"},
  };
  for (const auto& [setting, shown] : cases) EXPECT_EQ(languageDisplayName(setting), shown) << setting;

  std::vector<std::string> pairs;
  for (const auto& option : LanguageOption::englishPairs()) pairs.push_back(option.code + "=" + option.name);
  // The order is checked too: it ascends by code, not by name, so Spanish (es) stands before
  // French (fr).
  EXPECT_EQ(pairs, (std::vector<std::string>{"ar,en=Arabic + English", "de,en=German + English",
                                             "es,en=Spanish + English", "fr,en=French + English",
                                             "nl,en=Dutch + English", "tr,en=Turkish + English"}));
}

struct LanguageSettingsModelTest : ::testing::Test {
  // The codes of the selected rows of a list.
  static QStringList selected(const QVariantList& rows) {
    // All marked rows are collected, so a second one shows up as a longer list instead of going
    // unnoticed.
    QStringList codes;
    for (const auto& row : rows) {
      if (row.toMap()["selected"].toBool()) codes << row.toMap()["code"].toString();
    }
    return codes;
  }
  // The order of the members matters: the settings are built from the three above them, and the
  // page from the settings.
  MemorySettingsStore defaults;
  MemorySecretStore keychain;
  VirtualScheduler scheduler;
  SettingsModel settings{defaults, keychain, scheduler};
  LanguageSettingsModel page{settings};
};

TEST_F(LanguageSettingsModelTest, ExactlyTheStoredChoiceIsSelected) {
  ASSERT_EQ(page.spokenRows().size(), 8);
  EXPECT_EQ(page.spokenRows().front().toMap()["icon"], "wand.and.stars");
  // Nothing has been stored yet, so this is the default choice.
  EXPECT_EQ(selected(page.spokenRows()), QStringList{"auto"});
  EXPECT_TRUE(selected(page.pairRows()).isEmpty());

  page.chooseSpoken("de,en");
  EXPECT_EQ(defaults.stringValue("language"), "de,en");
  EXPECT_TRUE(selected(page.spokenRows()).isEmpty());
  EXPECT_EQ(selected(page.pairRows()), QStringList{"de,en"});

  // A stored value that no row offers selects nothing.
  for (const char* stored : {"en,de", "xx", "DE"}) {
    // Each value is close to a code on offer or unknown: the pair reversed, no such language, and
    // the wrong letter case.
    settings.setLanguage(stored);
    EXPECT_TRUE(selected(page.spokenRows()).isEmpty() && selected(page.pairRows()).isEmpty()) << stored;
  }
}

TEST_F(LanguageSettingsModelTest, TheInterfaceLanguageIsStoredAndSynced) {
  const QVariantList rows = page.interfaceRows();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].toMap()["subtitle"], "Follows the device language");
  EXPECT_EQ(rows[2].toMap()["title"], "Deutsch");
  EXPECT_EQ(selected(rows), QStringList{"system"});
  page.chooseInterface("de");
  EXPECT_EQ(defaults.stringValue("uiLanguage"), "de");
  EXPECT_EQ(selected(page.interfaceRows()), QStringList{"de"});
  // The snapshot for syncing must carry the same code as the local store.
  EXPECT_EQ(settings.syncedSettingsSnapshot().uiLanguage, "de");
  page.chooseInterface("system");
}

}  // namespace
}  // namespace quillory
