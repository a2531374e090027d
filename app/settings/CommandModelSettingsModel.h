#pragma once
// The view model of the "Command bar models" card: the two models with which the command bar
// follows a free-text instruction, a first one and a stronger one for retries. With OpenAI as
// the clean-up provider they are typed as model identifiers; with OpenRouter they are picked
// from its catalogue, and the rows show the catalogue's names.
#include <QObject>
#include <QString>

namespace quillory {

class OpenRouterCatalog;
class SettingsModel;

class CommandModelSettingsModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool usesOpenRouter READ usesOpenRouter NOTIFY changed)
  Q_PROPERTY(QString footer READ footer NOTIFY changed)
  Q_PROPERTY(QString commandModel READ commandModel WRITE setCommandModel NOTIFY changed)
  Q_PROPERTY(QString commandRetryModel READ commandRetryModel WRITE setCommandRetryModel NOTIFY changed)
  Q_PROPERTY(QString openRouterModelSubtitle READ openRouterModelSubtitle NOTIFY changed)
  Q_PROPERTY(QString openRouterRetrySubtitle READ openRouterRetrySubtitle NOTIFY changed)

 public:
  static constexpr const char* kOpenRouterDefault = "openai/gpt-5.6-luna";
  static constexpr const char* kOpenRouterRetryDefault = "openai/gpt-5.6-luna-pro";

  CommandModelSettingsModel(SettingsModel& settings, OpenRouterCatalog& catalog, QObject* parent = nullptr);

  bool usesOpenRouter() const;
  QString footer() const;
  // The OpenAI identifiers, as stored (an empty field stores an empty string).
  QString commandModel() const;
  void setCommandModel(const QString& value);
  QString commandRetryModel() const;
  void setCommandRetryModel(const QString& value);
  // The catalogue's name of the stored OpenRouter model; the default identifier when none is stored.
  QString openRouterModelSubtitle() const;
  QString openRouterRetrySubtitle() const;

  // The card's on-show action: starts one catalogue refresh when the list is stale and none runs.
  Q_INVOKABLE void refreshCatalogIfStale();

 signals:
  void changed();

 private:
  QString subtitle(const std::string& stored, const char* fallback) const;

  SettingsModel& settings_;
  OpenRouterCatalog& catalog_;
};

}  // namespace quillory
