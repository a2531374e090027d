#pragma once
// The view model of the cloud transcription model page: the provider of transcription, and with
// OpenAI one of its six transcription models. Choosing either writes the setting at once; the
// OpenRouter model has a row of its own (`openRouterRow`, none without the catalogue).
#include <QObject>
#include <QString>
#include <QVariantList>

namespace quillory {

class OpenRouterCatalog;
class OpenRouterModelRowModel;
class SettingsModel;

class ModelSettingsModel final : public QObject {
  Q_OBJECT
  // The rows of the provider card (providerPickerRows).
  Q_PROPERTY(QVariantList providerRows READ providerRows NOTIFY changed)
  Q_PROPERTY(bool usesOpenRouter READ usesOpenRouter NOTIFY changed)
  // Each row: "id", "title", "subtitle", "icon", "tint", "selected".
  Q_PROPERTY(QVariantList modelRows READ modelRows NOTIFY changed)
  Q_PROPERTY(QObject* openRouterRow READ openRouterRow CONSTANT)

 public:
  ModelSettingsModel(SettingsModel& settings, OpenRouterCatalog* catalog, QObject* parent = nullptr);

  QVariantList providerRows() const;
  bool usesOpenRouter() const;
  QVariantList modelRows() const;
  QObject* openRouterRow() const;

  // A provider by its raw value ("openAI", "openRouter").
  Q_INVOKABLE void chooseProvider(const QString& provider);
  // A transcription model by its id.
  Q_INVOKABLE void chooseModel(const QString& id);

 signals:
  void changed();

 private:
  SettingsModel& settings_;
  OpenRouterModelRowModel* openRouterRow_ = nullptr;
};

}  // namespace quillory
