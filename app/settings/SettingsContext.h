#pragma once
// What the settings pages read and write, handed to the page table when it builds a page's view
// model. The program fills it from the objects the dictation controller was built with; the
// optional parts are null where the program has none.
#include <functional>

namespace quillory {

namespace audio {
class AudioInput;
}  // namespace audio

class AppModel;
class AudioStore;
class CloudAccount;
class CloudSync;
class HistoryStore;
class LocalModelStore;
class NotesModel;
class OpenRouterCatalog;
class PermissionsModel;
class ProgramNotices;
class RequestLog;
class Scheduler;
class SettingsModel;
class SettingsStore;
class ShortcutKeyboard;
class UpdateController;
class UsageStatistics;

struct SettingsContext {
  // For the few answers only the controller gives (whether the own cloud service is active, the
  // name of the on-device model); pages bind to the concern models below, never to it.
  AppModel& app;
  SettingsModel& settings;
  PermissionsModel& permissions;
  NotesModel& notes;
  HistoryStore& history;
  AudioStore& audio;
  UsageStatistics& usage;
  RequestLog& requestLog;
  Scheduler& scheduler;
  CloudAccount* cloudAccount = nullptr;
  CloudSync* cloudSync = nullptr;
  // The settings file, for the sync folder, which is the sync store's setting.
  SettingsStore* defaults = nullptr;
  OpenRouterCatalog* catalog = nullptr;
  LocalModelStore* models = nullptr;
  audio::AudioInput* audioInput = nullptr;
  // Recording a shortcut: key names and trial grabs (the shell's delegate).
  ShortcutKeyboard* shortcutKeyboard = nullptr;
  // The program's notices; the shortcut and AI & Styles pages show the one about the desktop's
  // shortcuts.
  ProgramNotices* notices = nullptr;
  // Whether the action palette can be dragged: not where it is a layer-shell surface, which stays
  // where it was placed.
  bool paletteMovable = true;
  // The software updater, shown on the About page.
  UpdateController* updates = nullptr;
  // Opens the desktop's accessibility settings; empty when the desktop offers none.
  std::function<void()> openAccessibilitySettings = nullptr;
  // Closes the settings window (set by the window's controller).
  std::function<void()> closeWindow = nullptr;
};

}  // namespace quillory
