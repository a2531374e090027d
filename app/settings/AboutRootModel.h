#pragma once
// The About section's page: the software-update card, bound to the program's update controller
// (its two switches, the running version and the check by hand). Without a controller (a window
// built for tests) the card is not shown.
#include <QObject>
#include <QString>

namespace quillory {

class UpdateController;

class AboutRootModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* updates READ updates CONSTANT)
  Q_PROPERTY(QString checkSubtitle READ checkSubtitle CONSTANT)
  Q_PROPERTY(QString versionSubtitle READ versionSubtitle CONSTANT)

 public:
  explicit AboutRootModel(UpdateController* updates, QObject* parent = nullptr);

  QObject* updates() const;
  // "Once a day, from" the feed's host; when this copy cannot update itself, the reason.
  QString checkSubtitle() const;
  QString versionSubtitle() const;
  // "Check for Updates…": a check the user asked for, which shows the Software Update window.
  Q_INVOKABLE void checkNow();

 private:
  UpdateController* updates_;
};

}  // namespace quillory
