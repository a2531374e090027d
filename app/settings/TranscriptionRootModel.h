#pragma once
// The Transcription section's page: the route menu and its summary, the rows that come with the
// on-device route, the cloud model's name and the delivery of the transcription options.
#include <QObject>
#include <QString>
#include <QVariantList>

namespace quillory {

class AppModel;
class CloudAccount;
class LocalModelStore;
class OpenRouterCatalog;
class SettingsModel;

class TranscriptionRootModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString route READ route NOTIFY changed)
  Q_PROPERTY(QString routeTitle READ routeTitle NOTIFY changed)
  Q_PROPERTY(QString routeSymbol READ routeSymbol NOTIFY changed)
  Q_PROPERTY(QString routeSummary READ routeSummary NOTIFY changed)
  Q_PROPERTY(QVariantList routeMenuItems READ routeMenuItems NOTIFY changed)
  Q_PROPERTY(bool showPrivateProcessing READ showPrivateProcessing NOTIFY changed)
  Q_PROPERTY(bool showOnDeviceModel READ showOnDeviceModel NOTIFY changed)
  // The cloud model matters on every route but the device alone.
  Q_PROPERTY(bool showCloudModel READ showCloudModel NOTIFY changed)
  Q_PROPERTY(QString onDeviceModelSubtitle READ onDeviceModelSubtitle NOTIFY changed)
  Q_PROPERTY(QString onDeviceModelValue READ onDeviceModelValue NOTIFY changed)
  Q_PROPERTY(QString modelSubtitle READ modelSubtitle NOTIFY changed)
  Q_PROPERTY(QString transcriptionModelName READ transcriptionModelName NOTIFY changed)
  Q_PROPERTY(QString deliveryTitle READ deliveryTitle NOTIFY changed)

 public:
  // The store, the catalogue and the account may be missing; their rows then read as empty.
  TranscriptionRootModel(AppModel& app, SettingsModel& settings, LocalModelStore* models, OpenRouterCatalog* catalog,
                         CloudAccount* account, QObject* parent = nullptr);

  QString route() const;
  QString routeTitle() const;
  QString routeSymbol() const;
  QString routeSummary() const;
  // One entry per route, cloud, local, hybrid: {route, title, symbol}; the chosen route's symbol
  // is "checkmark".
  QVariantList routeMenuItems() const;
  bool showPrivateProcessing() const;
  bool showOnDeviceModel() const;
  bool showCloudModel() const;
  QString onDeviceModelSubtitle() const;
  QString onDeviceModelValue() const;
  QString modelSubtitle() const;
  QString transcriptionModelName() const;
  QString deliveryTitle() const;

  // Writes the route (again, when it is the current one).
  Q_INVOKABLE void chooseRoute(const QString& route);

 signals:
  void changed();

 private:
  AppModel& app_;
  SettingsModel& settings_;
  LocalModelStore* models_;
  OpenRouterCatalog* catalog_;
};

}  // namespace quillory
