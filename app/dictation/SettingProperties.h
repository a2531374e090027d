#pragma once
// The settings that views bind as properties, and the setters of the other settings, each listed
// here once. `SettingsModel` declares them from these lists and implements the setters;
// `AppModel`, the facade the rest of the program knows them by, expands the same lists into
// forwarders to `SettingsModel`. A new setting goes into one list (and its setter into
// SettingsModel.cpp); both classes then have it.
#include <QString>
#include <optional>
#include <string>
#include <type_traits>

#include "app/dictation/AppSettings.h"

// The settings shown as properties:
//   X(C++ type, QML type, name, setter, what AppModel adds to its getter)
// The last column is `override` where the getter is also one of the shell's, else empty.
#define QUILLORY_SETTING_PROPERTIES(X)                                   \
  X(bool, bool, autoPaste, setAutoPaste, )                               \
  X(bool, bool, restoreClipboard, setRestoreClipboard, override)         \
  X(bool, bool, keepAudio, setKeepAudio, )                               \
  X(bool, bool, autoCleanup, setAutoCleanup, )                           \
  X(bool, bool, quietSpeech, setQuietSpeech, )                           \
  X(bool, bool, useCloud, setUseCloud, )                                 \
  X(bool, bool, showsStatusPill, setShowsStatusPill, )                   \
  X(double, double, stopAfterSilence, setStopAfterSilence, )             \
  X(std::string, QString, language, setLanguage, )                       \
  X(std::string, QString, vocabulary, setVocabulary, )                   \
  X(std::string, QString, baseURL, setBaseURL, )                         \
  X(std::string, QString, localModelID, setLocalModelID, )               \
  X(TranscriptionRoute, QString, transcriptionRoute, setTranscriptionRoute, )

// The other settings with a setter of one value: X(setter, C++ type). X takes the type as its
// variable arguments, since a type may hold a comma.
#define QUILLORY_SETTING_SETTERS(X)                              \
  X(setTranscriptionSettings, TranscriptionSettings)             \
  X(setModel, TranscriptionModel)                                \
  X(setUiLanguage, std::string)                                  \
  X(setDefaultActionID, std::string)                             \
  X(setCleanupModel, std::string)                                \
  X(setCleanupStrength, CleanupStrength)                         \
  X(setCommandModel, std::string)                                \
  X(setCommandRetryModel, std::string)                           \
  X(setOpenRouterCommandModel, std::string)                      \
  X(setOpenRouterCommandRetryModel, std::string)                 \
  X(setRecentCommandRequests, std::vector<std::string>)          \
  X(setRecentCommandDates, std::map<std::string, Date>)          \
  X(setActiveModeID, std::string)                                \
  X(setCustomActions, std::vector<TextAction>)                   \
  X(setHiddenPaletteActionIDs, std::set<std::string>)            \
  X(setAppModeRules, std::map<std::string, std::string>)         \
  X(setSnippets, std::vector<VoiceSnippet>)                      \
  X(setActionUsage, std::map<std::string, std::int64_t>)         \
  X(setPlanOptions, PlanOptions)                                 \
  X(setTranscriptionProvider, AIProvider)                        \
  X(setCleanupProvider, AIProvider)                              \
  X(setOpenRouterTranscriptionModel, std::string)                \
  X(setOpenRouterCleanupModel, std::string)                      \
  X(setHasCompletedOnboarding, bool)                             \
  X(setPaletteTiming, PaletteTiming)                             \
  X(setPalettePlacement, PalettePlacement)                       \
  X(setPaletteShortcutEnabled, bool)                             \
  X(setPaletteShortcut, ShortcutChoice)                          \
  X(setShortcut, ShortcutChoice)                                 \
  X(setPushToTalkMode, PushToTalkMode)

// A property for moc; every setting property is told by settingsChanged.
#define QUILLORY_SETTING_Q_PROPERTY(type, qml, name, setter, facade) \
  Q_PROPERTY(qml name READ name##Qml WRITE setter##Qml NOTIFY settingsChanged)

// The accessors the properties read and write through, for a class that has the property's
// getter and setter.
#define QUILLORY_SETTING_QML_ACCESSORS(type, qml, name, setter, facade)           \
  qml name##Qml() const { return ::quillory::settingqml::toQml(name()); }         \
  void setter##Qml(const qml& value) {                                            \
    if (auto typed = ::quillory::settingqml::fromQml<type>(value)) setter(std::move(*typed)); \
  }

namespace quillory::settingqml {

// A setting's value as a view sees it: texts and enumerations (by their stored raw value) as
// QString, Booleans and numbers as they are.
inline bool toQml(bool value) { return value; }
inline double toQml(double value) { return value; }
inline QString toQml(const std::string& value) { return QString::fromStdString(value); }
template <typename E>
  requires std::is_enum_v<E>
QString toQml(E value) {
  return QString::fromStdString(std::string(rawValue(value)));
}

// A value a view wrote back; none for an enumeration it does not name.
template <typename T>
std::optional<T> fromQml(bool value) {
  return value;
}
template <typename T>
std::optional<T> fromQml(double value) {
  return value;
}
template <typename T>
std::optional<T> fromQml(const QString& value) {
  if constexpr (std::is_enum_v<T>) {
    return fromRawValue<T>(value.toStdString());
  } else {
    return value.toStdString();
  }
}

}  // namespace quillory::settingqml
