/*
 * Hosts the QML panel in a widget of fixed width whose height follows the content. The two models
 * are made first, then the QML is loaded and given them as properties.
 */
#include "app/shell/tray/MenuBarPanelWidget.h"

#include <QQuickItem>
#include <cmath>

#include "app/ui-kit/MenuBarPanelModel.h"
#include "app/ui-kit/MenuBarStatusModel.h"
#include "app/ui-kit/Tokens.h"

namespace quillory {

MenuBarPanelWidget::MenuBarPanelWidget(HistoryStore& notes, DictationStatus& status, PanelHost& host,
                                       const Clock& clock, QWidget* parent)
    : QQuickWidget(parent) {
  registerUiKit();
  panel_ = new MenuBarPanelModel(notes, status, host, clock, this);
  statusRow_ = new MenuBarStatusModel(status, this);
  setResizeMode(QQuickWidget::SizeViewToRootObject);
  setFocusPolicy(Qt::StrongFocus);
  setSource(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Quillory/UiKit/MenuBarPanel.qml")));
  setFixedWidth(380);
  // The root is null when the QML fails to load.
  if (QQuickItem* root = rootObject()) {
    root->setProperty("panel", QVariant::fromValue<QObject*>(panel_));
    root->setProperty("statusRow", QVariant::fromValue<QObject*>(statusRow_));
    auto follow = [this, root] {
      // Rounded up so that no content is cut off: 412.3 becomes 413.
      setFixedHeight(int(std::ceil(root->height())));
      if (QWidget* window = this->window(); window != this) window->adjustSize();
    };
    connect(root, &QQuickItem::heightChanged, this, follow);
    // The height set during loading raised no signal here, so it is applied once by hand.
    follow();
  }
}

MenuBarPanelWidget::~MenuBarPanelWidget() {
  // The view goes before the models it reads.
  setSource(QUrl());
}

}  // namespace quillory
