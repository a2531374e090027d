#pragma once
// The view model of the on-device models page: the built-in recogniser or one downloaded model
// as the on-device engine, the catalogue's models with their downloads (progress, cancel, the
// last failure), deleting an installed model after the user's confirmation, and the space the
// installed models take. Everything follows the model store as it publishes; the downloads live
// in the store, not here.
#include <QObject>
#include <QString>
#include <QVariantList>

#include "app/ui-kit/DeleteConfirmation.h"

namespace quillory {

class LocalModelStore;
class SettingsModel;

class LocalModelSettingsModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool builtInSelected READ builtInSelected NOTIFY changed)
  // Each row: "id", "title", "subtitle", "symbol", "installed", "chosen", "failed", "downloading",
  // "progress" (0 to 1 while downloading).
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
  Q_PROPERTY(bool showsStorage READ showsStorage NOTIFY changed)
  Q_PROPERTY(QString storageSubtitle READ storageSubtitle NOTIFY changed)
  Q_PROPERTY(QString storageText READ storageText NOTIFY changed)
  Q_PROPERTY(DeleteConfirmation* confirmation READ confirmation CONSTANT)

 public:
  static constexpr const char* kBuiltInID = "apple";

  LocalModelSettingsModel(SettingsModel& settings, LocalModelStore& store, QObject* parent = nullptr);

  bool builtInSelected() const;
  QVariantList rows() const;
  bool showsStorage() const;
  QString storageSubtitle() const;
  QString storageText() const;
  DeleteConfirmation* confirmation() { return &confirmation_; }

  // The page came on screen: the installed models are measured again.
  Q_INVOKABLE void appear();
  Q_INVOKABLE void chooseBuiltIn();
  // An installed model becomes the engine; any other starts downloading.
  Q_INVOKABLE void pressRow(const QString& id);
  Q_INVOKABLE void download(const QString& id);
  Q_INVOKABLE void cancelDownload(const QString& id);
  // Asks the user first; the model is deleted once they confirm.
  Q_INVOKABLE void requestDelete(const QString& id);

 signals:
  void changed();

 private:
  SettingsModel& settings_;
  LocalModelStore& store_;
  DeleteConfirmation confirmation_;
};

}  // namespace quillory
