// Settings read with their defaults and older forms, written back, and pushed once after a burst.
#include <fstream>
#include <limits>

#include "app/dictation/AppModelTestSupport.h"
#include "app/dictation/RefusedShortcutNotices.h"
#include "app/shell/ProgramNotices.h"
#include "platform/defaults/FileSettingsStore.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory::testing {
namespace {

class Settings : public ControllerTest {};

TEST_F(Settings, AFreshInstallationHasTheDefaults) {
  const AppSettings& s = model().settings();
  EXPECT_EQ(model().phase(), Phase::idle());
  // The cloud route without a key says so before the first take.
  EXPECT_EQ(model().statusText(), "No OpenAI API key: add one in Settings");
  EXPECT_EQ(model().menuBarIconName(), "MenuBarIcon");
  EXPECT_TRUE(model().apiKey().empty());
  EXPECT_TRUE(model().isOnboardingPresented());
  EXPECT_EQ(s.model, TranscriptionModel::fast);
  EXPECT_EQ(s.baseURL, "https://api.openai.com/v1");
  EXPECT_EQ(s.shortcut, (ShortcutChoice{ShortcutChoice::Modifiers::control | ShortcutChoice::Modifiers::option, 49}));
  EXPECT_EQ(s.paletteShortcut, (ShortcutChoice{ShortcutChoice::Modifiers::option, 1}));
  EXPECT_EQ(s.transcriptionRoute, TranscriptionRoute::cloud);
  EXPECT_EQ(s.localModelID, "apple");
  EXPECT_EQ(s.defaultActionID, "tidy");
  EXPECT_EQ(s.activeModeID, "smart");
  EXPECT_FALSE(s.paletteOrigin);
  EXPECT_TRUE(s.autoPaste);
  EXPECT_EQ(s.openRouterCommandRetryModel, "openai/gpt-5.6-luna-pro");
  model().setApiKey("sk-test");
  EXPECT_EQ(model().statusText(), "Ready");
  model().setApiKey("");
  model().setTranscriptionRoute(TranscriptionRoute::local);  // needs no key
  EXPECT_EQ(model().statusText(), "Ready");
}

// Views bind the settings as properties of either the settings model or the controller; a value
// written through one is stored and seen through the other, and a route no one knows changes nothing.
TEST_F(Settings, ViewsReadAndWriteTheSettingPropertiesOfBothModels) {
  QObject& app = model();
  QObject& settings = model().settingsModel();
  for (QObject* writer : {&app, &settings}) {
    QObject& reader = writer == &app ? settings : app;
    const bool paste = !model().autoPaste();
    ASSERT_TRUE(writer->setProperty("autoPaste", paste));
    ASSERT_TRUE(writer->setProperty("stopAfterSilence", 2.5));
    ASSERT_TRUE(writer->setProperty("vocabulary", QStringLiteral("Quillory")));
    ASSERT_TRUE(writer->setProperty("transcriptionRoute", QStringLiteral("local")));
    EXPECT_EQ(reader.property("autoPaste").toBool(), paste);
    EXPECT_EQ(reader.property("stopAfterSilence").toDouble(), 2.5);
    EXPECT_EQ(reader.property("vocabulary").toString(), "Quillory");
    EXPECT_EQ(reader.property("transcriptionRoute").toString(), "local");
    EXPECT_EQ(*defaults.value("autoPaste"), SettingsValue(paste));
    EXPECT_EQ(model().settings().transcriptionRoute, TranscriptionRoute::local);

    writer->setProperty("transcriptionRoute", QStringLiteral("carrier pigeon"));
    EXPECT_EQ(model().settings().transcriptionRoute, TranscriptionRoute::local);
    model().setTranscriptionRoute(TranscriptionRoute::cloud);
  }
}

TEST_F(Settings, TheViewsFollowTheInterfaceLanguage) {
  EXPECT_EQ(model().interfaceLocale(), QLocale::system());
  model().setUiLanguage("de");
  EXPECT_EQ(model().interfaceLocale().language(), QLocale::German);
  model().setUiLanguage("system");
  EXPECT_EQ(model().interfaceLocale(), QLocale::system());
}

TEST_F(Settings, OlderAndDamagedValuesAreReadAsTheirDefaultsOrTakenOver) {
  defaults.set("model", std::string("whisper-2"));
  defaults.set("cleanupStyle", std::string("message"));
  defaults.set("cleanupStrength", std::string("Polished"));
  defaults.set("autoPaste", std::string("false"));
  defaults.set("shortcutModifiers", std::int64_t{3});
  defaults.set("shortcutKeyCode", std::int64_t{70000});
  defaults.set("paletteShortcutModifier", std::string("command"));
  defaults.set("paletteShortcutKey", std::string("r"));
  defaults.set("hasCompletedOnboarding", true);
  defaults.set("appModeRules", SettingsData{"not json"});
  defaults.set("paletteOriginX", std::int64_t{40});
  const AppSettings& s = model().settings();
  EXPECT_EQ(s.model, TranscriptionModel::fast);
  EXPECT_EQ(s.defaultActionID, "tidy");
  EXPECT_EQ(s.cleanupStrength, CleanupStrength::light);
  EXPECT_TRUE(s.autoPaste);
  EXPECT_EQ(s.shortcut, (ShortcutChoice{{3}, 65535}));
  EXPECT_EQ(s.paletteShortcut, (ShortcutChoice{ShortcutChoice::Modifiers::command, 15}));
  EXPECT_FALSE(model().isOnboardingPresented());
  EXPECT_TRUE(s.appModeRules.empty());
  EXPECT_EQ(s.paletteOrigin, (std::pair{40.0, 0.0}));

  // A number past either end of the key codes names no key, never the key at that end (0 is A).
  for (const std::int64_t code : {std::int64_t{-1}, std::int64_t{-4}, std::int64_t{65536},
                                  std::numeric_limits<std::int64_t>::min()}) {
    defaults.set("shortcutKeyCode", code);
    EXPECT_EQ(AppSettings::load(defaults).shortcut, (ShortcutChoice{{3}, 65535})) << code;
  }
  defaults.set("shortcutKeyCode", std::int64_t{0});
  defaults.remove("shortcutModifiers");  // a key code alone is a key without modifiers
  EXPECT_EQ(AppSettings::load(defaults).refusedShortcut, (ShortcutChoice{{0}, 0}));  // A alone types text
  defaults.set("shortcutKeyCode", std::int64_t{122});
  EXPECT_EQ(AppSettings::load(defaults).shortcut, (ShortcutChoice{{0}, 122}));  // F1 alone does not
  defaults.remove("shortcutKeyCode");
  defaults.set("shortcutModifier", std::string("command"));
  defaults.set("shortcutKey", std::string("q"));
  EXPECT_EQ(AppSettings::load(defaults).shortcut, (ShortcutChoice{ShortcutChoice::Modifiers::control | ShortcutChoice::Modifiers::option, 49}));
}

// The Booleans read leniently take another program's numbers and texts: a text is true when it
// starts with y, t or a digit other than 0.
TEST(SettingsFile, LenientBooleansReadNumbersAndTexts) {
  const std::vector<std::pair<SettingsValue, bool>> table{
      {true, true},          {false, false},        {std::int64_t{2}, true}, {std::int64_t{0}, false},
      {0.5, true},           {0.0, false},          {std::string("YES"), true}, {std::string("yes"), true},
      {std::string("True"), true}, {std::string("t"), true}, {std::string("1"), true}, {std::string("9"), true},
      {std::string("0"), false},   {std::string("no"), false}, {std::string("false"), false},
      {std::string("Nope"), false}, {std::string(""), false}, {std::string("-1"), false}};
  for (std::size_t row = 0; row < table.size(); ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    MemorySettingsStore store;
    store.set("quietSpeech", table[row].first);
    store.set("useCloud", table[row].first);
    const AppSettings read = AppSettings::load(store);
    EXPECT_EQ(read.quietSpeech, table[row].second);
    EXPECT_EQ(read.useCloud, table[row].second);
  }
}

// The stored types each key is read from (the alternatives of SettingsValue: Boolean 0, integer 1,
// double 2, text 3, data 4, text list 5, dictionary 6, date 7).
template <typename T>
std::set<std::size_t> storedTypesOf(const SettingKey<T>& key) {
  if constexpr (std::is_same_v<T, bool>) {
    return key.reading == SettingReading::lenient ? std::set<std::size_t>{0, 1, 2, 3} : std::set<std::size_t>{0};
  } else if constexpr (std::is_same_v<T, double>) {
    return {1, 2};
  } else if constexpr (std::is_same_v<T, std::string> || std::is_enum_v<T>) {
    return {3};
  } else if constexpr (std::is_same_v<T, std::vector<std::string>> || std::is_same_v<T, std::set<std::string>>) {
    return {5};
  } else {
    return {4};
  }
}

// Every key read from the settings file, given a value of each type it is not stored as, or of a
// form the store cannot read at all (null, a list of numbers, an object, a number past the range of
// a double), reads as its default: nothing is misread, and the rest of the file still counts.
// Keys read in pairs get the other one right.
TEST(SettingsFile, AWrongTypedValueOfAnyKeyGivesItsDefault) {
  struct Key {
    std::string name;
    std::set<std::size_t> storedAs;
    std::vector<std::pair<std::string, std::string>> beside;  // key, JSON text
  };
  std::vector<Key> table;
  std::apply([&](const auto&... key) { (table.push_back({key.name, storedTypesOf(key), {}}), ...); },
             settingkeys::all);
  for (const auto& shortcut : {settingkeys::shortcut, settingkeys::paletteShortcut}) {
    table.push_back({shortcut.keyCode, {1}, {{shortcut.modifiers, "8"}}});
    table.push_back({shortcut.modifiers, {1}, {{shortcut.keyCode, "40"}}});
  }
  table.push_back({settingkeys::paletteOriginX, {1, 2}, {{settingkeys::paletteOriginY, "300.0"}}});
  table.push_back({settingkeys::paletteOriginY, {1, 2}, {{settingkeys::paletteOriginX, "300.0"}}});
  table.push_back({settingkeys::transcriptionSettings, {4}, {}});
  table.push_back({settingkeys::legacyStreamResults, {0}, {}});
  table.push_back({std::string(kCustomModesKey), {4}, {}});
  table.push_back({std::string(kVoiceSnippetsKey), {4}, {}});
  ASSERT_EQ(table.size(), 38u + 10u);

  // By the stored type they decode to (the alternatives of SettingsValue), then the forms that
  // decode to none.
  constexpr std::size_t kUnreadable = 99;
  const std::vector<std::pair<std::size_t, std::string>> values{
      {0, "true"},
      {1, "1"},
      {2, "0.5"},
      {3, "\"1.8e308\""},
      {4, R"({"$data": "eyJpbmNsdWRlVGltZXMiOiB0cnVlfQ=="})"},  // {"includeTimes": true}
      {5, R"(["tidy"])"},
      {6, R"({"$dict": {"a": "b"}})"},
      {7, R"({"$date": 86400})"},
      {kUnreadable, "null"},
      {kUnreadable, "[6]"},
      {kUnreadable, R"({"a": 1})"},
      {kUnreadable, "1.8e308"},
      {kUnreadable, "-1e400"},
  };
  files::PrivateTempDir folder("wrong-typed-settings");
  const auto path = folder.path() / "settings.json";
  for (const auto& key : table) {
    // One more setting in the same file, which must still be read.
    const bool other = key.name == settingkeys::restoreClipboard.name;
    const std::string bystander = other ? settingkeys::showsStatusPill.name : settingkeys::restoreClipboard.name;
    AppSettings expected = AppSettings::load(MemorySettingsStore{});
    (other ? expected.showsStatusPill : expected.restoreClipboard) = !(other ? expected.showsStatusPill : expected.restoreClipboard);
    for (const auto& [type, text] : values) {
      if (key.storedAs.contains(type)) continue;
      SCOPED_TRACE(key.name + " = " + text);
      std::string file = "{\n  \"" + key.name + "\": " + text + ",\n  \"" + bystander + "\": " +
                         (other ? (expected.showsStatusPill ? "true" : "false")
                                : (expected.restoreClipboard ? "true" : "false"));
      for (const auto& [name, value] : key.beside) file += ",\n  \"" + name + "\": " + value;
      std::ofstream(path, std::ios::trunc) << file << "\n}\n";
      FileSettingsStore store(path);
      EXPECT_FALSE(store.keptAsidePath());
      AppSettings read = AppSettings::load(store);
      read.customActionsUnreadable = read.snippetsUnreadable = false;  // kept aside when next saved
      EXPECT_EQ(read, expected);
    }
  }
}

// Neither shortcut is ever a key that types text without a modifier, whatever the file says: the
// default stays, and the stored shortcut is named for the notice. Keys that do not type text, and
// the same keys with any one modifier, are taken.
TEST(SettingsFile, AShortcutThatTypesTextKeepsTheDefault) {
  struct Row {
    std::int64_t modifiers;
    int keyCode;
    bool typesText;
  } rows[] = {
      {0, 36, true},   {0, 49, true},   {0, 0, true},    {0, 50, true},   {0, 51, true},  {0, 48, true},
      {0, 117, true},  {0, 76, true},   {0, 82, true},   {0, 92, true},   {0, 65, true},  {16, 36, true},
      {0, 52, false},  {0, 53, false},  {0, 122, false}, {0, 105, false}, {0, 123, false}, {0, 71, false},
      {0, 90, false},  {0, 116, false}, {1, 36, false},  {2, 49, false},  {4, 0, false},  {8, 36, false},
  };
  files::PrivateTempDir folder("text-shortcuts");
  const auto path = folder.path() / "settings.json";
  const AppSettings defaults = AppSettings::load(MemorySettingsStore{});
  for (const auto& row : rows) {
    for (const auto& keys : {settingkeys::shortcut, settingkeys::paletteShortcut}) {
      SCOPED_TRACE(std::string(keys.keyCode) + " " + std::to_string(row.modifiers) + "+" + std::to_string(row.keyCode));
      std::ofstream(path, std::ios::trunc) << ("{\"" + std::string(keys.modifiers) + "\": " + std::to_string(row.modifiers) +
                                       ", \"" + keys.keyCode + "\": " + std::to_string(row.keyCode) + "}");
      FileSettingsStore store(path);
      const AppSettings read = AppSettings::load(store);
      const bool record = keys.keyCode == settingkeys::shortcut.keyCode;
      const ShortcutChoice stored{{row.modifiers}, static_cast<std::uint16_t>(row.keyCode)};
      EXPECT_EQ(stored.typesText(), row.typesText);
      EXPECT_EQ(record ? read.shortcut : read.paletteShortcut,
                row.typesText ? (record ? defaults.shortcut : defaults.paletteShortcut) : stored);
      EXPECT_EQ(record ? read.refusedShortcut : read.refusedPaletteShortcut,
                row.typesText ? std::optional(stored) : std::nullopt);
      EXPECT_EQ(record ? read.paletteShortcut : read.shortcut, record ? defaults.paletteShortcut : defaults.shortcut);
    }
  }
}

// A shortcut refused for typing text is told, for each shortcut under its own key, with what stays
// in force; the notice goes once another program writes a usable one into the file.
TEST(SettingsFile, ARefusedShortcutIsToldUntilTheFileHoldsAUsableOne) {
  files::PrivateTempDir folder("refused-shortcut");
  const auto path = folder.path() / "settings.json";
  std::ofstream(path) << R"({"shortcutModifiers": 0, "shortcutKeyCode": 36, "paletteShortcutModifiers": 16,)"
                      << R"( "paletteShortcutKeyCode": 49, "paletteShortcutEnabled": true})";
  FileSettingsStore store(path);
  MemorySecretStore keychain;
  VirtualScheduler scheduler;
  SettingsModel settings(store, keychain, scheduler);
  int sent = 0;
  ProgramNotices notices([&](const QString&, const QString&) { ++sent; });
  reportRefusedShortcuts(settings, notices);
  const QString record = notices.text("refused-shortcut");
  EXPECT_TRUE(record.contains("asks for Return as the record shortcut")) << record.toStdString();
  EXPECT_TRUE(record.contains("so Quillory keeps Ctrl+Alt+Space")) << record.toStdString();
  EXPECT_TRUE(record.contains("\"shortcutKeyCode\"")) << record.toStdString();
  const QString palette = notices.text("refused-palette-shortcut");
  EXPECT_TRUE(palette.contains("asks for Space as the palette shortcut")) << palette.toStdString();
  EXPECT_TRUE(palette.contains("so Quillory keeps Alt+S")) << palette.toStdString();
  EXPECT_TRUE(palette.contains("\"paletteShortcutKeyCode\"")) << palette.toStdString();
  EXPECT_EQ(sent, 2);

  std::ofstream(path, std::ios::trunc) << R"({"shortcutModifiers": 4, "shortcutKeyCode": 36, "paletteShortcutModifiers": 16,)"
                                       << R"( "paletteShortcutKeyCode": 49, "paletteShortcutEnabled": true})";
  store.processNotifications();
  EXPECT_EQ(settings.values().shortcut, (ShortcutChoice{ShortcutChoice::Modifiers::control, 36}));
  EXPECT_EQ(notices.text("refused-shortcut"), "");
  EXPECT_NE(notices.text("refused-palette-shortcut"), "");

  // A shortcut set here is what the file holds from then on, so the refusal is over as well.
  using M = ShortcutChoice::Modifiers;
  std::ofstream(path, std::ios::trunc) << R"({"shortcutModifiers": 0, "shortcutKeyCode": 36, "paletteShortcutModifiers": 16,)"
                                       << R"( "paletteShortcutKeyCode": 49, "paletteShortcutEnabled": true})";
  store.processNotifications();
  ASSERT_NE(notices.text("refused-shortcut"), "");
  settings.setShortcut({M::control, 36});
  EXPECT_EQ(notices.text("refused-shortcut"), "");
  settings.setPaletteShortcut({M::control, 49});
  EXPECT_EQ(notices.text("refused-palette-shortcut"), "");
  // And one that types text is refused here too, whoever asks for it.
  for (const ShortcutChoice typing : {ShortcutChoice{{0}, 36}, ShortcutChoice{{16}, 1}, ShortcutChoice{{0}, 87}}) {
    settings.setShortcut(typing);
    settings.setPaletteShortcut(typing);
  }
  EXPECT_EQ(settings.values().shortcut, (ShortcutChoice{M::control, 36}));
  EXPECT_EQ(settings.values().paletteShortcut, (ShortcutChoice{M::control, 49}));
  EXPECT_EQ(AppSettings::load(store), settings.values());  // the model holds what the file says
}

TEST_F(Settings, ShortcutsAreWrittenInBothFormsWhereTheOlderCanSayIt) {
  model().setShortcut({ShortcutChoice::Modifiers::command | ShortcutChoice::Modifiers::option, 49});
  EXPECT_EQ(defaults.integerValue("shortcutModifiers"), 3);
  EXPECT_EQ(defaults.integerValue("shortcutKeyCode"), 49);
  EXPECT_FALSE(defaults.contains("shortcutModifier"));
  EXPECT_FALSE(defaults.contains("shortcutKey"));
  model().setShortcut({ShortcutChoice::Modifiers::control, 9});
  EXPECT_EQ(defaults.stringValue("shortcutModifier"), "control");
  EXPECT_EQ(defaults.stringValue("shortcutKey"), "v");
  EXPECT_EQ(AppSettings::load(defaults).shortcut, (ShortcutChoice{ShortcutChoice::Modifiers::control, 9}));
}

TEST_F(Settings, SettingsSurviveARestart) {
  model().setAppModeRules({{"com.slack.Slack", "message"}});
  model().setHiddenPaletteActionIDs({"translate", "commit"});
  model().setPaletteOrigin(ScreenPoint{12.5, 80});
  model().addSnippet("  sig ", "Best, Ana");
  model().addCustomMode("Pirate", "Talk like a pirate.");
  model().setTranscriptionRoute(TranscriptionRoute::hybrid);
  model().setPlanOptions({true, false});
  model().recordActionUse("tidy", std::nullopt);
  EXPECT_EQ(defaults.stringListValue("hiddenPaletteActions"), (StringList{"commit", "translate"}));
  const AppSettings s = AppSettings::load(defaults);
  EXPECT_EQ(s.appModeRules, model().settings().appModeRules);
  EXPECT_EQ(s.paletteOrigin, (std::pair{12.5, 80.0}));
  ASSERT_EQ(s.snippets.size(), 1u);
  EXPECT_EQ(s.snippets[0].trigger, "sig");
  ASSERT_EQ(s.customActions.size(), 1u);
  EXPECT_EQ(s.customActions[0].title, "Pirate");
  EXPECT_EQ(s.transcriptionRoute, TranscriptionRoute::hybrid);
  EXPECT_EQ(s.planOptions, (PlanOptions{true, false}));
  EXPECT_EQ(s.actionUsage.at("*|tidy"), 1);
}

TEST_F(Settings, AnotherProgramsEditIsTakenOverAndToldAndKeptRecordingsStay) {
  model().setKeepAudio(true);
  int shortcutChanges = 0, paletteShortcutChanges = 0, languageChanges = 0, keepAudioOff = 0;
  SettingsModel& settings = model().settingsModel();
  QObject::connect(&settings, &SettingsModel::shortcutChanged, [&] { ++shortcutChanges; });
  QObject::connect(&settings, &SettingsModel::paletteShortcutChanged, [&] { ++paletteShortcutChanges; });
  QObject::connect(&settings, &SettingsModel::uiLanguageChanged, [&] { ++languageChanges; });
  QObject::connect(&settings, &SettingsModel::keepAudioTurnedOff, [&] { ++keepAudioOff; });

  defaults.changeElsewhere("autoPaste", false);
  defaults.changeElsewhere("shortcutKeyCode", std::int64_t{122});  // F1, with no modifiers
  defaults.changeElsewhere("keepAudio", false);
  EXPECT_FALSE(model().settings().autoPaste);
  EXPECT_EQ(model().settings().shortcut.keyCode, 122);
  EXPECT_FALSE(model().settings().keepAudio);
  EXPECT_EQ(shortcutChanges, 1);
  EXPECT_EQ(paletteShortcutChanges, 0);
  EXPECT_EQ(languageChanges, 0);
  EXPECT_EQ(keepAudioOff, 0);  // a file edit never deletes recordings
  defaults.changeElsewhere("paletteShortcutKeyCode", std::int64_t{120});  // F2
  EXPECT_EQ(paletteShortcutChanges, 1);
  EXPECT_EQ(shortcutChanges, 1);

  model().setVocabulary("Brindle");
  EXPECT_EQ(defaults.boolValue("autoPaste"), false);
  EXPECT_EQ(AppSettings::load(defaults), model().settings());
}

TEST_F(Settings, APIKeysLiveInTheKeychainAndUnchangedKeysAreNotRewritten) {
  keychain.items["openai-api-key"] = "sk-stored";
  EXPECT_EQ(model().apiKey(), "sk-stored");
  keychain.writes = 0;
  model().setApiKey("sk-stored");
  EXPECT_EQ(keychain.writes, 0);
  model().setApiKey("sk-new\n");
  model().trimAPIKeys();
  EXPECT_EQ(keychain.items["openai-api-key"], "sk-new");
  model().setOpenRouterKey("   ");
  model().trimAPIKeys();
  EXPECT_FALSE(keychain.items.count("openrouter-api-key"));
  EXPECT_FALSE(defaults.contains("openai-api-key"));
}

// A locked keyring answers late: the keys are empty until then, a key typed meanwhile wins over
// the stored one, and a key the keyring cannot keep is reported until one is kept.
TEST_F(Settings, KeysArriveWhenTheKeyringAnswersAndSaveProblemsAreReported) {
  keychain.items["openai-api-key"] = "sk-stored";
  keychain.items["openrouter-api-key"] = "sk-or-stored";
  keychain.holding = true;
  SettingsModel& settings = model().settingsModel();
  EXPECT_EQ(settings.apiKey(), "");
  EXPECT_FALSE(settings.keysLoaded());
  settings.setOpenRouterKey("sk-or-typed");
  keychain.answer();
  EXPECT_TRUE(settings.keysLoaded());
  EXPECT_EQ(settings.apiKey(), "sk-stored");
  EXPECT_EQ(settings.openRouterKey(), "sk-or-typed");
  EXPECT_EQ(keychain.items["openrouter-api-key"], "sk-or-typed");

  keychain.unavailable = "No secret service is available, so the secret was not stored.";
  settings.setApiKey("sk-new");
  EXPECT_EQ(settings.keychainProblem(), *keychain.unavailable);
  EXPECT_EQ(settings.apiKey(), "sk-new");  // still used for this session
  keychain.unavailable.reset();
  settings.setApiKey("sk-newer");
  EXPECT_EQ(settings.keychainProblem(), "");
}

// A read the keyring refuses is told where the keys are entered, and nothing is written over the
// keys it may still hold.
TEST_F(Settings, AKeyringThatCannotBeReadIsToldAndItsKeysAreKept) {
  keychain.items["openai-api-key"] = "sk-stored";
  keychain.unreadable = "The keyring is locked.";
  keychain.holding = true;
  SettingsModel& settings = model().settingsModel();
  keychain.answer();
  EXPECT_EQ(settings.apiKey(), "");
  EXPECT_EQ(settings.keychainProblem(), "The keyring is locked.");
  settings.trimAPIKeys();
  EXPECT_EQ(keychain.items["openai-api-key"], "sk-stored");

  keychain.unreadable.reset();  // unlocked: read again, the key is there and the problem gone
  settings.rereadKeys();
  EXPECT_EQ(settings.apiKey(), "sk-stored");
  EXPECT_EQ(settings.keychainProblem(), "");
}

// A key another program stores or removes after the start is taken at the next read; one typed
// while that read waits wins over what it brings.
TEST_F(Settings, KeysReadAgainTakeWhatTheKeyringHoldsNowUnlessTypedMeanwhile) {
  SettingsModel& settings = model().settingsModel();
  EXPECT_EQ(settings.apiKey(), "");
  keychain.items["openai-api-key"] = "sk-added";
  settings.rereadKeys();
  EXPECT_EQ(settings.apiKey(), "sk-added");

  keychain.holding = true;
  keychain.items["openai-api-key"] = "sk-changed";
  settings.rereadKeys();
  EXPECT_TRUE(settings.keysPending());
  settings.setApiKey("sk-typed");
  keychain.answer();
  EXPECT_FALSE(settings.keysPending());
  EXPECT_EQ(settings.apiKey(), "sk-typed");
  EXPECT_EQ(keychain.items["openai-api-key"], "sk-typed");

  keychain.items.erase("openai-api-key");
  settings.rereadKeys();
  EXPECT_EQ(settings.apiKey(), "");
}

class SettingsSync : public Settings {
 protected:
  SettingsSync() { sync = std::make_unique<CloudSync>(store, defaults, scheduler); }
  // The store goes before the rig's sync: the notes pushed on sync's own thread are written first.
  ~SettingsSync() override { sync->finishPushes(); }
  std::optional<SyncedSettings> pushed() const {
    auto data = remote->data("settings.v1");
    return data ? SyncedSettings::decode(*data) : std::nullopt;
  }
  std::shared_ptr<MemorySyncCloud> remote = std::make_shared<MemorySyncCloud>();
  MemorySyncStore store{remote};
};

TEST_F(SettingsSync, ABurstOfChangesGivesOnePushOfTheSnapshot) {
  model();
  scheduler.runAll();
  sync->finishPushes();  // the notes' first push runs on sync's own thread
  const auto writes = store.writeCalls();
  model().setLanguage("de");
  scheduler.advance(Seconds(0.3));
  model().setShortcut({ShortcutChoice::Modifiers::control, 15});
  scheduler.advance(Seconds(0.3));
  model().setVocabulary("Brindle");
  model().setStopAfterSilence(3);  // not synced
  scheduler.advance(Seconds(0.49));
  EXPECT_EQ(store.writeCalls(), writes);
  scheduler.advance(Seconds(0.02));
  EXPECT_EQ(store.writeCalls(), writes + 1);
  const auto value = pushed();
  ASSERT_TRUE(value);
  EXPECT_EQ(value->language, "de");
  EXPECT_EQ(value->vocabulary, "Brindle");
  EXPECT_EQ(value->shortcutModifier, "control");
  EXPECT_EQ(value->shortcutKey, "r");
  model().setKeepAudio(true);
  scheduler.runAll();
  EXPECT_EQ(store.writeCalls(), writes + 1);
}

// The settings page shows the sync's state through the controller's stores.
TEST_F(SettingsSync, TheSyncsChangesAreChangesOfTheStores) {
  int storesChanges = 0;
  QObject::connect(&model(), &AppModel::storesChanged, [&] { ++storesChanges; });
  sync->setEnabled(!sync->isEnabled());
  EXPECT_GT(storesChanges, 0);
}

TEST_F(SettingsSync, AReceivedValueIsAppliedAndNotPushedBack) {
  model();
  scheduler.runAll();
  sync->finishPushes();  // the notes' first push runs on sync's own thread
  const auto writes = store.writeCalls();
  SyncedSettings received;
  received.language = "fr";
  received.cleanupStyle = "message";
  received.transcriptionRoute = "nowhere";  // names no route: left alone
  received.autoPaste = false;
  received.shortcutModifier = "command";
  received.shortcutKey = "d";
  model().applySyncedSettings(received);
  scheduler.runAll();
  EXPECT_EQ(model().settings().language, "fr");
  EXPECT_EQ(defaults.stringValue("language"), "fr");
  EXPECT_EQ(model().settings().defaultActionID, "tidy");
  EXPECT_EQ(model().settings().transcriptionRoute, TranscriptionRoute::cloud);
  EXPECT_FALSE(model().settings().autoPaste);
  EXPECT_EQ(model().settings().shortcut, (ShortcutChoice{ShortcutChoice::Modifiers::command, 2}));
  EXPECT_EQ(store.writeCalls(), writes);

  // A shortcut that types text is not taken from another computer either; one that does not is.
  for (const auto& [modifiers, keyCode, taken] : {std::tuple{0, 36, false}, std::tuple{0, 49, false},
                                                  std::tuple{16, 36, false}, std::tuple{0, 87, false},
                                                  std::tuple{0, 122, true}, std::tuple{4, 36, true}}) {
    SCOPED_TRACE(keyCode);
    const ShortcutChoice before = model().settings().shortcut;
    SyncedSettings shortcut;
    shortcut.shortcutModifiers = modifiers;
    shortcut.shortcutKeyCode = keyCode;
    model().applySyncedSettings(shortcut);
    const ShortcutChoice sent{{modifiers}, static_cast<std::uint16_t>(keyCode)};
    EXPECT_EQ(model().settings().shortcut, taken ? sent : before);
  }
  // A key code past the range names no key, not the A key at 0.
  SyncedSettings outOfRange;
  outOfRange.shortcutModifiers = 6;
  outOfRange.shortcutKeyCode = -1;
  model().applySyncedSettings(outOfRange);
  EXPECT_EQ(model().settings().shortcut, (ShortcutChoice{{6}, 65535}));
}

// Modes that cannot be read are neither pushed as an empty list nor overwritten unseen.
TEST_F(SettingsSync, AnUnreadableListStaysOutOfThePushAndIsKeptAsideWhenReplaced) {
  defaults.set("customModes", SettingsData{"not a list"});
  model();
  scheduler.runAll();
  model().setLanguage("de");
  scheduler.runAll();
  ASSERT_TRUE(pushed());
  EXPECT_FALSE(pushed()->customActions);
  EXPECT_TRUE(pushed()->snippets);

  model().addCustomMode("Pirate", "Talk like a pirate.");
  scheduler.runAll();
  EXPECT_EQ(defaults.dataValue("customModes.unreadable"), std::optional<std::string>("not a list"));
  ASSERT_TRUE(pushed()->customActions);
  EXPECT_EQ(pushed()->customActions->size(), 1u);
}

TEST_F(Settings, TurningKeepAudioOffDeletesTheKeptRecordings) {
  model().setKeepAudio(true);
  dictate();
  ASSERT_FALSE(history->items().empty());
  ASSERT_EQ(history->items().front().audioFiles.size(), 1u);
  const auto kept = audio->keptFile(history->items().front().audioFiles[0]);
  ASSERT_TRUE(kept && std::filesystem::exists(*kept));
  model().setKeepAudio(false);
  EXPECT_FALSE(std::filesystem::exists(*kept));
  EXPECT_TRUE(history->items().front().audioFiles.empty());
}

TEST_F(Settings, PaletteActionsAreRankedByUseAndDestination) {
  desktop.front = RunningApplication{1, "com.slack.Slack", "Slack", 7};
  model().toggleDictation();
  scheduler.runDue();
  auto ids = [](const std::vector<TextAction>& actions) {
    std::vector<std::string> out;
    for (const auto& a : actions) out.push_back(a.id);
    return out;
  };
  const auto ranked = ids(model().rankedPaletteActions(3));
  EXPECT_EQ(ranked.front(), "message");
  // One use weighs ten, more than the best preferred place (nine) and its category (two).
  model().recordActionUse("translate", std::string("com.slack.Slack"));
  model().recordActionUse("translate", std::string("com.slack.Slack"));
  EXPECT_EQ(ids(model().rankedPaletteActions(1)), std::vector<std::string>{"translate"});
  model().setPaletteActionHidden("translate", false);
  EXPECT_EQ(ids(model().rankedPaletteActions(1)), std::vector<std::string>{"message"});
  for (const auto& id : ids(model().paletteActions())) {
    EXPECT_NE(id, "smart");
    EXPECT_NE(id, "raw");
  }
}

}  // namespace
}  // namespace quillory::testing

namespace quillory::testing {
namespace {

class FirstRun : public ControllerTest {};

struct FakeLoginItem final : LoginItem {
  bool enabled = false;
  bool refuses = false;
  bool isEnabled() const override { return enabled; }
  void setEnabled(bool value) override {
    if (refuses) throw std::runtime_error("The login item could not be written.");
    enabled = value;
  }
};

TEST_F(FirstRun, FinishingTheFirstRunIsRememberedAndTheLoginItemFollowsTheSystem) {
  model().setOnboardingStepIndex(3);
  model().finishOnboarding();
  EXPECT_FALSE(model().isOnboardingPresented());
  EXPECT_EQ(model().onboardingStepIndex(), 0);
  EXPECT_EQ(defaults.boolValue("hasCompletedOnboarding"), true);
  model().showOnboarding();
  EXPECT_TRUE(model().isOnboardingPresented());
  EXPECT_EQ(defaults.boolValue("hasCompletedOnboarding"), true);

  model_.reset();
  EXPECT_FALSE(model().isOnboardingPresented());
}

TEST_F(FirstRun, ARefusedLoginItemChangeShowsTheMessageAndKeepsTheSystemState) {
  FakeLoginItem item;
  loginItem = &item;
  model().setLaunchAtLogin(true);
  EXPECT_TRUE(item.enabled);
  EXPECT_FALSE(model().launchAtLoginError());
  item.refuses = true;
  model().setLaunchAtLogin(false);
  EXPECT_TRUE(model().launchAtLogin());
  EXPECT_EQ(model().launchAtLoginError(), "The login item could not be written.");
  item.refuses = false;
  item.enabled = false;  // changed outside the program
  model().refreshLaunchAtLogin();
  EXPECT_FALSE(model().launchAtLogin());
  EXPECT_FALSE(item.enabled);
}

TEST_F(FirstRun, AccessibilityIsNeededOnlyForHoldingTheShortcut) {
  desktop.trusted = false;
  EXPECT_FALSE(model().needsAccessibility());
  model().setPushToTalkMode(PushToTalkMode::hybrid);
  EXPECT_TRUE(model().needsAccessibility());
  desktop.trusted = true;
  model().refreshAccessibilityTrust();
  EXPECT_FALSE(model().needsAccessibility());
}

}  // namespace
}  // namespace quillory::testing
