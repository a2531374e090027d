/*
 * Lists the catalogue's models for one job, narrowed by a search text, and writes the picked one
 * to that job's setting. The free functions tie a job to its texts and its setting, so the class
 * needs to keep only the job and the query besides its sources. Changes of the settings and of the
 * catalogue are both passed on as `changed`, after which the rows can be read again from the
 * current values.
 */
#include "app/settings/OpenRouterModelPickerModel.h"

#include <QDateTime>

#include "app/cloud/OpenRouterCatalog.h"
#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"

namespace quillory {

// Cleanup, command and command retry share the second text, since each of them takes a chat model.
std::string openRouterJobExplanation(OpenRouterModelJob job) {
  if (job == OpenRouterModelJob::transcription) {
    return localized(
        "OpenRouter has no transcription endpoint, so dictation is handed to a model that accepts audio. Only those "
        "models are listed, and they are billed as chat tokens — usually dearer than OpenAI's transcribe models.");
  }
  return localized("Any chat model on OpenRouter can do the rewrite. A small, cheap one is usually enough for editing "
                   "a page of text.");
}

// Counts with an empty search text, so the number covers all models fit for the job and not a
// filtered list. A count of zero reads as loading.
std::string openRouterCatalogStatus(const OpenRouterCatalog& catalog, OpenRouterModelJob job) {
  const auto count = catalog.choices(job == OpenRouterModelJob::transcription, "").size();
  if (count == 0) return localized("Loading the catalogue…");
  return localizedN("%n model available", "%n models available", static_cast<int>(count)).toStdString();
}

// The result refers to the string inside the settings, so a caller that goes on to change the
// setting must copy it first.
const std::string& openRouterModelOf(const SettingsModel& settings, OpenRouterModelJob job) {
  const AppSettings& s = settings.values();
  switch (job) {
    case OpenRouterModelJob::transcription: return s.openRouterTranscriptionModel;
    case OpenRouterModelJob::cleanup: return s.openRouterCleanupModel;
    case OpenRouterModelJob::command: return s.openRouterCommandModel;
    case OpenRouterModelJob::commandRetry: return s.openRouterCommandRetryModel;
  }
  // Reached only by a value outside the four enumerators; a reference has to be returned even
  // then.
  return s.openRouterTranscriptionModel;
}

// The pairs of job and setting must match those in `openRouterModelOf`, or a pick would be stored
// in one setting and the mark read from another. A value outside the enumerators writes nothing.
void setOpenRouterModelOf(SettingsModel& settings, OpenRouterModelJob job, const std::string& id) {
  switch (job) {
    case OpenRouterModelJob::transcription: return settings.setOpenRouterTranscriptionModel(id);
    case OpenRouterModelJob::cleanup: return settings.setOpenRouterCleanupModel(id);
    case OpenRouterModelJob::command: return settings.setOpenRouterCommandModel(id);
    case OpenRouterModelJob::commandRetry: return settings.setOpenRouterCommandRetryModel(id);
  }
}

OpenRouterModelPickerModel::OpenRouterModelPickerModel(SettingsModel& settings, OpenRouterCatalog& catalog,
                                                       OpenRouterModelJob job, QObject* parent)
    : QObject(parent), settings_(settings), catalog_(catalog), job_(job) {
  connect(&settings_, &SettingsModel::settingsChanged, this, &OpenRouterModelPickerModel::changed);
  connect(&catalog_, &OpenRouterCatalog::changed, this, &OpenRouterModelPickerModel::changed);
}

QString OpenRouterModelPickerModel::title() const {
  return audioOnly() ? localizedQ("Audio models") : localizedQ("Chat models");
}

void OpenRouterModelPickerModel::setQuery(const QString& query) {
  // The same text again emits nothing, which spares the readers of `changed` a rebuild of the
  // rows.
  if (query == query_) return;
  query_ = query;
  emit changed();
}

QString OpenRouterModelPickerModel::searchPrompt() const {
  // Counted with an empty search text, so the number in the prompt stays the same while the user
  // types.
  return localizedN("Search %n model", "Search %n models", static_cast<int>(catalog_.choices(audioOnly(), "").size()));
}

QVariantList OpenRouterModelPickerModel::rows() const {
  QVariantList rows;
  const std::string& selected = openRouterModelOf(settings_, job_);
  for (const auto& model : catalog_.choices(audioOnly(), query_.toStdString())) {
    std::string subtitle = model.priceText();
    // A model without a context text shows its price alone, with no separator after it.
    if (auto context = model.contextText()) subtitle += " · " + *context;
    // The icon follows the model's own inputs and not the job, so a chat model that also accepts
    // audio gets the waveform.
    const bool audio =
        std::find(model.inputModalities.begin(), model.inputModalities.end(), "audio") != model.inputModalities.end();
    rows.append(QVariantMap{
        {"id", QString::fromStdString(model.id)},
        {"title", QString::fromStdString(model.name)},
        {"subtitle", QString::fromStdString(subtitle)},
        {"icon", audio ? "waveform" : "text.bubble.fill"},
        {"selected", model.id == selected},
    });
  }
  return rows;
}

// No error becomes an empty string.
QString OpenRouterModelPickerModel::error() const { return QString::fromStdString(catalog_.error().value_or("")); }
bool OpenRouterModelPickerModel::isLoading() const { return catalog_.isLoading(); }

QString OpenRouterModelPickerModel::emptyTitle() const {
  // The query alone decides: with no search text an empty list means there are no models,
  // otherwise that none matched.
  return query_.isEmpty() ? localizedQ("No models") : localizedQ("No matches");
}

QString OpenRouterModelPickerModel::emptyMessage() const {
  return query_.isEmpty() ? localizedQ("Pull the catalogue again with the button up top.")
                          : localizedQ("Try a different name, or the vendor — \"google\", \"qwen\".");
}

QString OpenRouterModelPickerModel::footer() const {
  QString text = localizedQ("Prices are per million tokens, as OpenRouter quotes them.");
  if (const auto& updated = catalog_.updatedAt()) {
    // Qt takes milliseconds since the epoch and gives the local date and time from them. Both are
    // then written in the interface's locale, which can differ from the system's. Before the first
    // update the sentence is left out.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(updated->time_since_epoch()).count();
    const QLocale locale = settings_.interfaceLocale();
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(ms);
    text += " " + localizedQ("List updated %1.")
                      .arg(locale.toString(when.date(), QLocale::ShortFormat) + " " +
                           locale.toString(when.time(), QLocale::ShortFormat));
  }
  return text;
}

// Opening the page passes false and the user's own request passes true, which lets the catalogue
// tell the two apart.
void OpenRouterModelPickerModel::appear() { catalog_.refresh(false); }
void OpenRouterModelPickerModel::refresh() { catalog_.refresh(true); }

void OpenRouterModelPickerModel::pick(const QString& id) {
  // Stored before `picked` is emitted, so a listener that reads the setting finds the new model.
  // The id is not checked against the catalogue here.
  setOpenRouterModelOf(settings_, job_, id.toStdString());
  emit picked();
}

}  // namespace quillory
