/*
 * Checks that one override value steers text lookup, translation file and locale together, and
 * that the locale changes even where no translation exists. The override is shared by the whole
 * process, so the fixture puts it back to "system" after each test.
 */
#include "app/i18n/InterfaceLanguage.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/i18n/Localized.h"

namespace quillory {
namespace {

class InterfaceLanguageTest : public ::testing::Test {
 protected:
  // Must come before a test sets its override, so that "de" is looked up in the test data and not
  // in the application's resources.
  void SetUp() override { setTranslationsDirectory(QStringLiteral(QUILLORY_I18N_TESTDATA)); }
  void TearDown() override { setInterfaceLanguageOverride("system"); }
};

TEST_F(InterfaceLanguageTest, LanguageWithTranslationSwitchesTextsAndLocale) {
  setInterfaceLanguageOverride("de");
  EXPECT_EQ(localized("Ready"), "Bereit");
  EXPECT_EQ(localizationLocale().language(), QLocale::German);
  EXPECT_TRUE(localizationBundle().endsWith("quillory_de.qm"));
  // Texts without a translation fall back to English.
  EXPECT_EQ(localized("Listening…"), "Listening…");

  // Switching back at run time takes effect for the next lookup.
  setInterfaceLanguageOverride("fr");
  // "fr" has no file here, so English proves that the German translator no longer applies.
  EXPECT_EQ(localized("Ready"), "Ready");
}

TEST_F(InterfaceLanguageTest, LanguageWithoutTranslationKeepsEnglishButTakesTheLocale) {
  setInterfaceLanguageOverride("fr");
  EXPECT_TRUE(localizationBundle().isEmpty());
  EXPECT_EQ(localizationLocale().language(), QLocale::French);
  EXPECT_EQ(localized("Ready"), "Ready");
}

TEST_F(InterfaceLanguageTest, SystemFollowsTheDesktopLocale) {
  setInterfaceLanguageOverride("system");
  EXPECT_EQ(interfaceLanguageOverride(), "system");
  EXPECT_EQ(localizationLocale(), QLocale::system());
}

}  // namespace
}  // namespace quillory

int main(int argc, char** argv) {
  // Setting an override reaches QCoreApplication, so the instance has to exist before the tests
  // run.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
