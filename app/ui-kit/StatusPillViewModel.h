#pragma once
// What the status pill shows: the dictation's phase, except that once the dictation is back to
// idle the pill keeps showing the last phase it saw (the result stays while the controller holds
// the pill), with its title, hint, badge and colours. One per root view of the pill.
#include <QObject>
#include <QPointer>
#include <QString>

#include "app/ui-kit/DictationStatus.h"

namespace quillory {

class StatusPillViewModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* status READ statusObject CONSTANT)
  Q_PROPERTY(QString displayPhase READ displayPhase NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
  // "checkmark", "doc.on.clipboard" or "exclamationmark"; empty without a badge.
  Q_PROPERTY(QString badgeSymbol READ badgeSymbol NOTIFY changed)
  // "success" or "warning".
  Q_PROPERTY(QString badgeTint READ badgeTint NOTIFY changed)
  // The pale red look of a failure or of a paste that did not land.
  Q_PROPERTY(bool alert READ alert NOTIFY changed)
  Q_PROPERTY(bool atCaret READ atCaret CONSTANT)

 public:
  StatusPillViewModel(DictationStatus& status, bool atCaret, QObject* parent = nullptr);

  QObject* statusObject() const { return status_.data(); }
  QString displayPhase() const;
  QString title() const;
  QString subtitle() const;
  QString badgeSymbol() const;
  QString badgeTint() const;
  bool alert() const;
  bool atCaret() const { return atCaret_; }

 signals:
  void changed();

 private:
  QPointer<DictationStatus> status_;
  bool atCaret_ = false;
  QString heldPhase_ = QStringLiteral("idle");
};

}  // namespace quillory
