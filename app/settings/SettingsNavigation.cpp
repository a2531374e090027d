/*
 * Maps the sections, OpenRouter jobs and pages of the settings window to raw names and back. Going
 * forward, the enum value is used directly as a table index, with no bounds check; going back, the
 * same table is searched for an exact, case-sensitive match, and an unknown name gives nullopt.
 * Each table must therefore follow the order of its enum in the header.
 */
#include "app/settings/SettingsNavigation.h"

namespace quillory {

namespace {

struct SectionInfo {
  SettingsSection section;
  const char* raw;
  const char* title;
  const char* symbol;
};

// privacy has the value 5 and so reads the sixth row. The section field serves only the search by
// name, so a misplaced row would still be found by name while giving another section its title and
// symbol.
constexpr SectionInfo kSectionInfo[] = {
    {SettingsSection::general, "general", "General", "slider.horizontal.3"},
    {SettingsSection::dictate, "dictate", "Dictation", "mic"},
    {SettingsSection::transcription, "transcription", "Transcription", "waveform"},
    {SettingsSection::rewrite, "rewrite", "AI & Styles", "sparkles"},
    {SettingsSection::cloud, "cloud", "Plan & Usage", "person.crop.circle"},
    {SettingsSection::privacy, "privacy", "Privacy & Data", "hand.raised"},
    {SettingsSection::storage, "storage", "Storage", "internaldrive"},
    {SettingsSection::advanced, "advanced", "Advanced", "gearshape.2"},
    {SettingsSection::about, "about", "About", "info.circle"},
};

const SectionInfo& info(SettingsSection section) { return kSectionInfo[static_cast<int>(section)]; }

constexpr const char* kJobNames[] = {"transcription", "cleanup", "command", "commandRetry"};

constexpr const char* kPageNames[] = {
    "transcriptionOptions", "usage",      "api",      "model",    "language",        "shortcut",   "sync",
    "notes",                "vocabulary", "cleanup",  "personalization", "audio",    "localModels", "delivery",
    "privacy",              "microphone", "week",     "cloud",    "storage",         "openRouterModels"};

}  // namespace

std::string_view rawName(SettingsSection section) { return info(section).raw; }
const char* title(SettingsSection section) { return info(section).title; }
const char* symbol(SettingsSection section) { return info(section).symbol; }

std::optional<SettingsSection> settingsSection(std::string_view raw) {
  for (const SectionInfo& entry : kSectionInfo) {
    if (raw == entry.raw) return entry.section;
  }
  return std::nullopt;
}

std::string_view rawName(OpenRouterModelJob job) { return kJobNames[static_cast<int>(job)]; }

std::optional<OpenRouterModelJob> openRouterModelJob(std::string_view raw) {
  // The bound is the length of kJobNames written out, so a fifth job has to raise it too.
  for (int i = 0; i < 4; ++i) {
    if (raw == kJobNames[i]) return static_cast<OpenRouterModelJob>(i);
  }
  return std::nullopt;
}

std::string_view rawName(SettingsPage::Kind kind) { return kPageNames[static_cast<int>(kind)]; }

// The job counts only for openRouterModels: "usage" with any job gives the usage page, while
// "openRouterModels" with the default empty job gives nullopt, as no job has an empty name.
std::optional<SettingsPage> settingsPage(std::string_view raw, std::string_view job) {
  for (int i = 0; i < static_cast<int>(std::size(kPageNames)); ++i) {
    if (raw != kPageNames[i]) continue;
    const auto kind = static_cast<SettingsPage::Kind>(i);
    if (kind != SettingsPage::Kind::openRouterModels) return SettingsPage::of(kind);
    const auto parsed = openRouterModelJob(job);
    if (!parsed) return std::nullopt;
    return SettingsPage::openRouter(*parsed);
  }
  return std::nullopt;
}

}  // namespace quillory
