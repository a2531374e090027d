#pragma once
// Short, self-dismissing confirmations at the bottom of a window, some with an Undo action. The
// list holds at most four toasts, newest first; each leaves 3 s after it was shown, 6 s when it
// can be undone. `ToastStack` (QML) draws the list. Main thread only.
#include <QColor>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariantList>
#include <functional>
#include <map>
#include <vector>

#include "platform/clock/Clock.h"

namespace quillory {

class ToastCenter final : public QObject {
  Q_OBJECT
  // Each entry: id, message, symbol, tint, hasUndo.
  Q_PROPERTY(QVariantList items READ itemsForView NOTIFY itemsChanged)

 public:
  struct Toast {
    QUuid id;
    QString message;
    QString symbol;
    QColor tint;
    std::function<void()> undo;
  };

  static constexpr std::size_t kLimit = 4;
  static constexpr double kLife = 3.0;
  static constexpr double kLifeWithUndo = 6.0;

  explicit ToastCenter(Scheduler& scheduler, QObject* parent = nullptr);
  ~ToastCenter() override;

  const std::vector<Toast>& items() const { return items_; }
  // Shows a toast (already localised) and starts its expiry.
  void show(const QString& message, const QString& symbol, const QColor& tint, std::function<void()> undo = nullptr);
  // Removes the toast; an id that is not listed changes nothing.
  Q_INVOKABLE void dismiss(const QUuid& id);
  // Runs the undo of the newest toast that has one and removes it; false when none has one.
  Q_INVOKABLE bool undoNewest();
  // The Undo button of one card: runs its action, then removes it.
  Q_INVOKABLE void undo(const QUuid& id);

  QVariantList itemsForView() const;

 signals:
  void itemsChanged();

 private:
  Scheduler& scheduler_;
  std::vector<Toast> items_;
  std::map<QUuid, ScheduledTask> expiries_;
};

}  // namespace quillory
