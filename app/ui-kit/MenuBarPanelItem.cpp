/*
 * Builds the panel's QML view over two newly made models and ties their life to the item's. The
 * models have no parent, so until the connections below stand they must be freed by hand.
 */
#include "app/ui-kit/MenuBarPanelItem.h"

#include <QQmlComponent>

#include "app/ui-kit/MenuBarPanelModel.h"
#include "app/ui-kit/MenuBarStatusModel.h"
#include "app/ui-kit/UiKitModule.h"

namespace quillory {

QQuickItem* makeMenuBarPanel(QQmlEngine& engine, QQuickItem* parent, HistoryStore& notes, DictationStatus& status,
                             PanelHost& host, const Clock& clock) {
  registerUiKit();
  auto* panel = new MenuBarPanelModel(notes, status, host, clock);
  auto* row = new MenuBarStatusModel(status);
  QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt-project.org/imports/Quillory/UiKit/MenuBarPanel.qml")));
  QObject* made = component.createWithInitialProperties(
      {{"panel", QVariant::fromValue<QObject*>(panel)}, {"statusRow", QVariant::fromValue<QObject*>(row)}});
  auto* item = qobject_cast<QQuickItem*>(made);
  if (item == nullptr) {
    // A made object that is not a quick item ends here too. It goes before the models it was
    // given.
    delete made;
    delete panel;
    delete row;
    return nullptr;
  }
  // The models go with the panel item, after it.
  QObject::connect(item, &QObject::destroyed, panel, &QObject::deleteLater);
  QObject::connect(item, &QObject::destroyed, row, &QObject::deleteLater);
  // This sets only the visual parent, not the QObject owner.
  item->setParentItem(parent);
  return item;
}

}  // namespace quillory
