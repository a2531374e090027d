#pragma once
// Puts the program on the accessibility bus as soon as the desktop's accessibility comes on. Qt's
// bridge to the bus reads the desktop's org.a11y.Status once, when it is made (as the main loop
// starts), and joins the bus only if accessibility was on then: turned on later, from the
// first-run window or in the desktop's settings, it would reach the program only after a restart,
// so a screen reader could not read the window that offered it. Made right before the main loop
// runs, this makes Qt's bridge itself, noting the object Qt makes to read the status (through
// Qt's object hooks for tools, `qtHookData`), and has that object read the status again whenever
// the launcher of the accessibility bus says it changed (PropertiesChanged of org.a11y.Status).
// Where Qt makes no such object (another Qt, a bridge made earlier, no session bus), nothing
// follows the status. Main thread.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

namespace quillory {

class AccessibilityRegistration final : public QObject {
  Q_OBJECT
 public:
  explicit AccessibilityRegistration(QObject* parent = nullptr);

  // Whether the object that reads the status was found: the program follows it.
  bool follows() const { return !statusReader_.isNull(); }

 private slots:
  void statusChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

 private:
  QPointer<QObject> statusReader_;
};

}  // namespace quillory
