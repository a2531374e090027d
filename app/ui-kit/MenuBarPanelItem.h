#pragma once
// Makes the kit's menu-bar panel for one showing of its window: the QML panel over its two view
// models, which live as long as the panel item.
#include <QQmlEngine>
#include <QQuickItem>

#include "app/notes-model/HistoryStore.h"
#include "app/ui-kit/DictationStatus.h"
#include "app/ui-kit/PanelHost.h"
#include "platform/clock/Clock.h"

namespace quillory {

// The panel as a child of `parent`, or null when the view could not be made (logged by QML).
QQuickItem* makeMenuBarPanel(QQmlEngine& engine, QQuickItem* parent, HistoryStore& notes, DictationStatus& status,
                             PanelHost& host, const Clock& clock);

}  // namespace quillory
