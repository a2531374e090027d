#pragma once
// The view model of the OpenRouter model row of one job: the stored model by its name (or its id
// while the catalogue does not know it), "Choose a model" with "Required" while none is stored,
// and the warning row while no OpenRouter key is there. A stale catalogue is loaded again when
// the row shows.
#include <QObject>
#include <QString>

#include "app/settings/SettingsNavigation.h"

namespace quillory {

class OpenRouterCatalog;
class SettingsModel;

class OpenRouterModelRowModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
  Q_PROPERTY(QString chevronValue READ chevronValue NOTIFY changed)
  Q_PROPERTY(bool needsKey READ needsKey NOTIFY changed)
  Q_PROPERTY(QString explanation READ explanation CONSTANT)
  // The raw name of the job, for pushing its picker.
  Q_PROPERTY(QString jobName READ jobName CONSTANT)

 public:
  OpenRouterModelRowModel(SettingsModel& settings, OpenRouterCatalog& catalog, OpenRouterModelJob job,
                          QObject* parent = nullptr);

  QString title() const;
  QString subtitle() const;
  QString chevronValue() const;
  bool needsKey() const;
  QString explanation() const;
  QString jobName() const;

  Q_INVOKABLE void appear();

 signals:
  void changed();

 private:
  SettingsModel& settings_;
  OpenRouterCatalog& catalog_;
  OpenRouterModelJob job_;
};

}  // namespace quillory
