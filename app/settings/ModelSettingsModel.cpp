/*
 * Turns the provider and model settings of cloud transcription into rows and writes the user's
 * choice back. No choice is stored here: it goes to the settings, whose `settingsChanged` is
 * passed on as `changed`, and the rows are then built again from the current values.
 */
#include "app/settings/ModelSettingsModel.h"

#include "app/dictation/SettingsModel.h"
#include "app/settings/OpenRouterModelRowModel.h"
#include "app/settings/ProviderPicker.h"

namespace quillory {

ModelSettingsModel::ModelSettingsModel(SettingsModel& settings, OpenRouterCatalog* catalog, QObject* parent)
    : QObject(parent), settings_(settings) {
  if (catalog != nullptr) {
    // This object is passed as the Qt parent, which deletes the row model with it. Without a
    // catalogue the pointer stays null.
    openRouterRow_ = new OpenRouterModelRowModel(settings_, *catalog, OpenRouterModelJob::transcription, this);
  }
  connect(&settings_, &SettingsModel::settingsChanged, this, &ModelSettingsModel::changed);
}

QObject* ModelSettingsModel::openRouterRow() const { return openRouterRow_; }

QVariantList ModelSettingsModel::providerRows() const {
  return providerPickerRows(settings_.values().transcriptionProvider, true);
}

bool ModelSettingsModel::usesOpenRouter() const {
  return settings_.values().transcriptionProvider == AIProvider::openRouter;
}

QVariantList ModelSettingsModel::modelRows() const {
  QVariantList rows;
  for (auto model : allCases<TranscriptionModel>()) {
    const bool fast = model == TranscriptionModel::fast;
    rows.append(QVariantMap{
        {"id", QString::fromUtf8(rawValue(model).data(), static_cast<int>(rawValue(model).size()))},
        {"title", QString::fromUtf8(rawValue(model).data(), static_cast<int>(rawValue(model).size()))},
        {"subtitle", QString::fromStdString(detail(model) + " · " + priceText(model))},
        {"icon", fast ? "bolt.fill" : "waveform"},
        {"tint", fast ? "amber" : "violet"},
        {"selected", settings_.values().model == model},
    });
  }
  return rows;
}

void ModelSettingsModel::chooseProvider(const QString& provider) {
  // Text that names no provider is ignored and the setting stays as it was.
  if (auto value = fromRawValue<AIProvider>(provider.toStdString())) settings_.setTranscriptionProvider(*value);
}

void ModelSettingsModel::chooseModel(const QString& id) {
  if (auto value = fromRawValue<TranscriptionModel>(id.toStdString())) settings_.setModel(*value);
}

}  // namespace quillory
