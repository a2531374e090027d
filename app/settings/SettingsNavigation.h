#pragma once
// The places of the settings window: the sections of its sidebar and the pages that can be pushed
// onto a section's stack. Each has a raw name (the case name), which QML uses to ask for it.
#include <array>
#include <optional>
#include <string_view>

namespace quillory {

enum class SettingsSection { general, dictate, transcription, rewrite, cloud, privacy, storage, advanced, about };

inline constexpr std::array<SettingsSection, 9> kSettingsSections = {
    SettingsSection::general, SettingsSection::dictate, SettingsSection::transcription,
    SettingsSection::rewrite, SettingsSection::cloud,   SettingsSection::privacy,
    SettingsSection::storage, SettingsSection::advanced, SettingsSection::about};

std::string_view rawName(SettingsSection section);
std::optional<SettingsSection> settingsSection(std::string_view raw);
// The sidebar title (not yet localised) and the symbol of the sidebar row.
const char* title(SettingsSection section);
const char* symbol(SettingsSection section);

// The job for which an OpenRouter model is chosen.
enum class OpenRouterModelJob { transcription, cleanup, command, commandRetry };

std::string_view rawName(OpenRouterModelJob job);
std::optional<OpenRouterModelJob> openRouterModelJob(std::string_view raw);

// A page that can be pushed. Only `openRouterModels` carries a job; two pages are equal when they
// are the same kind and, for `openRouterModels`, have the same job.
struct SettingsPage {
  enum class Kind {
    transcriptionOptions, usage, api, model, language, shortcut, sync, notes, vocabulary, cleanup,
    personalization, audio, localModels, delivery, privacy, microphone, week, cloud, storage, openRouterModels
  };
  Kind kind = Kind::transcriptionOptions;
  OpenRouterModelJob job = OpenRouterModelJob::transcription;

  static SettingsPage of(Kind kind) { return SettingsPage{kind, OpenRouterModelJob::transcription}; }
  static SettingsPage openRouter(OpenRouterModelJob job) { return SettingsPage{Kind::openRouterModels, job}; }
  bool operator==(const SettingsPage& other) const {
    return kind == other.kind && (kind != Kind::openRouterModels || job == other.job);
  }
};

std::string_view rawName(SettingsPage::Kind kind);
// A page by its raw name; "openRouterModels" also needs the raw name of a job.
std::optional<SettingsPage> settingsPage(std::string_view raw, std::string_view job = {});

}  // namespace quillory
