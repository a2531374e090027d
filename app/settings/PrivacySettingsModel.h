#pragma once
// The view model of the privacy page: in plain sentences, where speech and text go under the
// settings chosen now (which service and model turn speech into text, which do the rewrites),
// the most recent requests sent to the cloud services, and clearing that list. Every text is
// recomputed from the controller when it is read; the page follows route, provider and model
// changes and new requests while it is open.
#include <QObject>
#include <QString>
#include <QVariantList>

#include "app/notes-model/Calendar.h"
#include "app/notes-model/RequestLog.h"

namespace quillory {

class AppModel;

class PrivacySettingsModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool isCloudActive READ isCloudActive NOTIFY changed)
  Q_PROPERTY(QString routeFooter READ routeFooter NOTIFY changed)
  Q_PROPERTY(QString speechSummary READ speechSummary NOTIFY changed)
  Q_PROPERTY(QString rewriteSummary READ rewriteSummary NOTIFY changed)
  Q_PROPERTY(QVariantList requestRows READ requestRows NOTIFY changed)
  Q_PROPERTY(QString requestsFooter READ requestsFooter CONSTANT)

 public:
  // The page lists the newest 20 requests; the log keeps 50.
  static constexpr std::size_t kShownRequests = 20;

  // `calendar` formats the request dates (the user's locale and time zone by default).
  PrivacySettingsModel(AppModel& app, RequestLog& log, Calendar calendar = Calendar::system(),
                       QObject* parent = nullptr);

  bool isCloudActive() const;
  QString routeFooter() const;
  QString speechSummary() const;
  QString rewriteSummary() const;
  // The newest requests: id, title (the model), summary, icon, failed.
  QVariantList requestRows() const;
  QString requestsFooter() const;
  // "Dec 16, 2026 at 4:39 AM · OpenAI · 12 s of audio · failed".
  QString summary(const RequestLog::Entry& entry) const;

  // "Clear this list": empties the log and stores it empty.
  Q_INVOKABLE void clearRequests();

 signals:
  void changed();

 private:
  AppModel& app_;
  RequestLog& log_;
  Calendar calendar_;
};

}  // namespace quillory
