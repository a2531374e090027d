#include "app/settings/VocabularySettingsModel.h"

#include <gtest/gtest.h>

#include "app/settings/SettingsRig.h"
#include "app/dictation/SettingsModel.h"

namespace quillory {
namespace {

TEST(VocabularySettingsModelTest, EditsAreStoredAsTypedAndClearingAsksFirst) {
  testing::SettingsRig settingsRig;
  testing::ControllerRig& rig = settingsRig.controller;
  SettingsModel& settings = rig.model().settingsModel();
  VocabularySettingsModel model(settings);
  EXPECT_FALSE(model.canClear());

  // Blanks are a vocabulary too; "<" is only refused later, by the requests.
  for (const char* text : {" \n", "Kubernetes, <tag>"}) {
    model.setText(text);
    EXPECT_EQ(rig.defaults.stringValue("vocabulary"), text);
    EXPECT_TRUE(model.canClear());
  }
  // Words learned from a correction are in the same text, and go with the rest.
  rig.model().learnVocabulary("ask ana", "ask Anna");
  EXPECT_TRUE(model.text().contains("Anna"));

  model.requestClear();
  EXPECT_EQ(model.confirmation()->title(), "Clear the vocabulary?");
  EXPECT_EQ(model.confirmation()->message(), "Every word you have taught the model goes at once.");
  EXPECT_EQ(model.confirmation()->confirmLabel(), "Clear");
  model.confirmation()->cancel();
  EXPECT_TRUE(model.canClear());
  model.requestClear();
  model.confirmation()->confirm();
  EXPECT_EQ(model.text(), "");
  EXPECT_EQ(rig.defaults.stringValue("vocabulary"), "");
  EXPECT_FALSE(model.canClear());
}

}  // namespace
}  // namespace quillory
