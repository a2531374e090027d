/*
 * Works out each text of the row from the settings and the catalogue at the moment it is read, and
 * keeps no copy. Changes in either are passed on as the one changed() signal, which makes bound
 * views read again. Both objects are held by reference and have to outlive the row.
 */
#include "app/settings/OpenRouterModelRowModel.h"

#include "app/cloud/OpenRouterCatalog.h"
#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"
#include "app/settings/OpenRouterModelPickerModel.h"

namespace quillory {

OpenRouterModelRowModel::OpenRouterModelRowModel(SettingsModel& settings, OpenRouterCatalog& catalog,
                                                 OpenRouterModelJob job, QObject* parent)
    : QObject(parent), settings_(settings), catalog_(catalog), job_(job) {
  connect(&settings_, &SettingsModel::settingsChanged, this, &OpenRouterModelRowModel::changed);
  connect(&catalog_, &OpenRouterCatalog::changed, this, &OpenRouterModelRowModel::changed);
}

QString OpenRouterModelRowModel::title() const {
  const std::string& selection = openRouterModelOf(settings_, job_);
  if (selection.empty()) return localizedQ("Choose a model");
  // An id the catalogue does not know comes back as it is, so a stored choice has a title even
  // before the first load.
  return QString::fromStdString(catalog_.displayName(selection));
}

// With nothing chosen, this line reports how many models there are to choose from, or that they
// are still loading.
QString OpenRouterModelRowModel::subtitle() const {
  const std::string& selection = openRouterModelOf(settings_, job_);
  if (selection.empty()) return QString::fromStdString(openRouterCatalogStatus(catalog_, job_));
  return QString::fromStdString(selection);
}

QString OpenRouterModelRowModel::chevronValue() const {
  return openRouterModelOf(settings_, job_).empty() ? localizedQ("Required") : QString();
}

bool OpenRouterModelRowModel::needsKey() const { return settings_.openRouterKey().empty(); }

QString OpenRouterModelRowModel::explanation() const { return QString::fromStdString(openRouterJobExplanation(job_)); }

QString OpenRouterModelRowModel::jobName() const {
  const auto name = rawName(job_);
  // The name is passed with its length, so the conversion does not rely on a terminating zero.
  return QString::fromUtf8(name.data(), static_cast<int>(name.size()));
}

// False asks for a load only if the list is stale, so showing the row again soon after a load
// sends no request.
void OpenRouterModelRowModel::appear() { catalog_.refresh(false); }

}  // namespace quillory
