#pragma once
// The view model of the "Delivery by app" page: per application, how the dictations of the last
// 30 days ended (from the delivery records of the notes), and the applications into which the
// command bar only pastes, with one action that forgets them. The statistics follow the notes
// store; the paste-only list is read each time the page is shown.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <set>
#include <string>
#include <vector>

#include "app/notes-model/AppDeliveryStats.h"

namespace quillory {

class Clock;
class HistoryStore;
class SettingsModel;

class DeliverySettingsModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QVariantList appRows READ appRows NOTIFY changed)
  Q_PROPERTY(bool showPasteOnly READ showPasteOnly NOTIFY changed)
  Q_PROPERTY(QString pasteOnlyText READ pasteOnlyText NOTIFY changed)

 public:
  static constexpr double kWindowSeconds = 2'592'000;  // 30 days

  DeliverySettingsModel(HistoryStore& history, SettingsModel& settings, const Clock& clock, QObject* parent = nullptr);

  // The statistics of the last 30 days, counted from now.
  std::vector<AppDeliveryStats> stats() const;
  // Per application: id, title, summary, icon, tint ("amber", "green", "blue"), ratio.
  QVariantList appRows() const;
  bool showPasteOnly() const { return !pasteOnly_.empty(); }
  // The identifiers in ascending order, one per line.
  QString pasteOnlyText() const;

  // "3 arrived · 1 unchecked · 2 didn't land".
  static QString summary(const AppDeliveryStats& stats);

  // Each time the page is shown.
  Q_INVOKABLE void reloadPasteOnly();
  // "Forget these apps": stores an empty list.
  Q_INVOKABLE void forgetPasteOnly();

 signals:
  void changed();

 private:
  HistoryStore& history_;
  SettingsModel& settings_;
  const Clock& clock_;
  std::set<std::string> pasteOnly_;
};

}  // namespace quillory
