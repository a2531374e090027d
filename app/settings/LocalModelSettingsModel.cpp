/*
 * Turns the catalog of speech models into rows and passes presses on to the store or the settings.
 * Each row joins a fixed catalog entry with the store's state for that model and the chosen id
 * from the settings, all looked up at read time. Change signals of both sources are forwarded as
 * changed, so the actions here emit nothing themselves and the page follows when either source
 * reports a change.
 */
#include "app/settings/LocalModelSettingsModel.h"

#include "app/audio/LocalModelStore.h"
#include "app/audio/LocalSpeechModel.h"
#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"

namespace quillory {

LocalModelSettingsModel::LocalModelSettingsModel(SettingsModel& settings, LocalModelStore& store, QObject* parent)
    : QObject(parent), settings_(settings), store_(store) {
  connect(&settings_, &SettingsModel::settingsChanged, this, &LocalModelSettingsModel::changed);
  connect(&store_, &LocalModelStore::changed, this, &LocalModelSettingsModel::changed);
}

bool LocalModelSettingsModel::builtInSelected() const { return settings_.values().localModelID == kBuiltInID; }

QVariantList LocalModelSettingsModel::rows() const {
  QVariantList rows;
  for (const auto& model : LocalSpeechModel::catalog()) {
    // Both lookups go by model id, and having no entry means no failure or no running download.
    const auto failure = store_.failures().find(model.id);
    const auto progress = store_.downloading().find(model.id);
    const bool installed = store_.isInstalled(model.id);
    const bool failed = failure != store_.failures().end();
    // A failure's message takes the place of the size, coverage and detail text for as long as the
    // store keeps it.
    const QString subtitle =
        failed ? QString::fromStdString(failure->second)
               : QString::fromStdString(LocalSpeechModel::sizeText(model) + " · " +
                                        LocalSpeechModel::coverageTitle(model.coverage) + " · " + model.detail);
    // A model counts as chosen only while it is also installed, so a stored id without its files
    // marks no row. Progress is 0.0 both without a download and at the start of one; "downloading"
    // tells the two apart.
    rows.append(QVariantMap{
        {"id", QString::fromStdString(model.id)},
        {"title", QString::fromStdString(model.title)},
        {"subtitle", subtitle},
        {"symbol", QString::fromStdString(model.symbol)},
        {"installed", installed},
        {"chosen", installed && settings_.values().localModelID == model.id},
        {"failed", failed},
        {"downloading", progress != store_.downloading().end()},
        {"progress", progress != store_.downloading().end() ? progress->second : 0.0},
    });
  }
  return rows;
}

bool LocalModelSettingsModel::showsStorage() const { return !store_.installed().empty(); }

QString LocalModelSettingsModel::storageSubtitle() const {
  return localizedQ("Across %1 downloaded model(s)").arg(store_.installed().size());
}

QString LocalModelSettingsModel::storageText() const { return QString::fromStdString(store_.totalSizeText()); }

void LocalModelSettingsModel::appear() { store_.refresh(); }

void LocalModelSettingsModel::chooseBuiltIn() { settings_.setLocalModelID(kBuiltInID); }

// The store's state decides what a press means: an installed model is chosen, any other starts
// downloading, and the setting is left alone in that case.
void LocalModelSettingsModel::pressRow(const QString& id) {
  const std::string key = id.toStdString();
  if (store_.isInstalled(key)) {
    settings_.setLocalModelID(key);
  } else {
    download(id);
  }
}

void LocalModelSettingsModel::download(const QString& id) {
  // An id that the catalog does not know is ignored.
  if (auto model = LocalSpeechModel::find(id.toStdString())) store_.download(*model);
}

void LocalModelSettingsModel::cancelDownload(const QString& id) { store_.cancelDownload(id.toStdString()); }

void LocalModelSettingsModel::requestDelete(const QString& id) {
  const auto model = LocalSpeechModel::find(id.toStdString());
  if (!model) return;
  // Nothing is deleted yet: the removal sits in the callback handed over with the question. It
  // holds its own copy of the id, because the model found here ends with this call.
  confirmation_.ask(modelDeleteRequest(QString::fromStdString(model->title),
                                       QString::fromStdString(LocalSpeechModel::sizeText(*model)),
                                       [this, id = model->id] { store_.remove(id); }));
}

}  // namespace quillory
