#pragma once
// The menu-bar panel inside the tray's popover window: the kit's QML panel over its two view
// models, made for one showing of the window and gone with it. Its height follows the panel.
#include <QQuickWidget>

#include "app/notes-model/HistoryStore.h"
#include "app/ui-kit/DictationStatus.h"
#include "app/ui-kit/PanelHost.h"
#include "platform/clock/Clock.h"

namespace quillory {

class MenuBarPanelModel;
class MenuBarStatusModel;

class MenuBarPanelWidget final : public QQuickWidget {
  Q_OBJECT
 public:
  MenuBarPanelWidget(HistoryStore& notes, DictationStatus& status, PanelHost& host, const Clock& clock,
                     QWidget* parent = nullptr);
  ~MenuBarPanelWidget() override;

  MenuBarPanelModel& panel() { return *panel_; }

 private:
  MenuBarPanelModel* panel_ = nullptr;
  MenuBarStatusModel* statusRow_ = nullptr;
};

}  // namespace quillory
