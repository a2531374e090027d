#pragma once
// The view model of the OpenRouter model picker: the catalogue's models for one job (only those
// that take audio for transcription), searched by the query, the one stored for the job marked;
// picking writes the job's setting and closes the page. The catalogue is refreshed when the page
// shows and is stale, and on request; it never runs two loads at once. Also the two texts the
// OpenRouter model row shows about a job.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <string>

#include "app/settings/SettingsNavigation.h"

namespace quillory {

class OpenRouterCatalog;
class SettingsModel;

// Why the job needs a model, for the footer of the model row.
std::string openRouterJobExplanation(OpenRouterModelJob job);
// "%n models available" for the job, or "Loading the catalogue…" while it has none.
std::string openRouterCatalogStatus(const OpenRouterCatalog& catalog, OpenRouterModelJob job);
// The model id stored for the job, and its setter.
const std::string& openRouterModelOf(const SettingsModel& settings, OpenRouterModelJob job);
void setOpenRouterModelOf(SettingsModel& settings, OpenRouterModelJob job, const std::string& id);

class OpenRouterModelPickerModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
  Q_PROPERTY(QString searchPrompt READ searchPrompt NOTIFY changed)
  // Each row: "id", "title", "subtitle", "icon", "selected".
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
  Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
  Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)
  Q_PROPERTY(QString footer READ footer NOTIFY changed)

 public:
  OpenRouterModelPickerModel(SettingsModel& settings, OpenRouterCatalog& catalog, OpenRouterModelJob job,
                             QObject* parent = nullptr);

  QString title() const;
  QString query() const { return query_; }
  void setQuery(const QString& query);
  QString searchPrompt() const;
  QVariantList rows() const;
  QString error() const;
  bool isLoading() const;
  QString emptyTitle() const;
  QString emptyMessage() const;
  QString footer() const;

  // The page came on screen: a stale catalogue is loaded again.
  Q_INVOKABLE void appear();
  // The refresh button and the retry row: a load unless one runs.
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void pick(const QString& id);

 signals:
  void changed();
  // A model was picked: the page closes.
  void picked();

 private:
  bool audioOnly() const { return job_ == OpenRouterModelJob::transcription; }

  SettingsModel& settings_;
  OpenRouterCatalog& catalog_;
  OpenRouterModelJob job_;
  QString query_;
};

}  // namespace quillory
