/*
 * Returns the addresses of two QML views, registering on the first call the resources and the UI
 * kit that loading them needs.
 */
#include "app/command-bar/qml/CommandBarViews.h"

#include <QtGlobal>

#include "app/ui-kit/UiKitModule.h"

// Stands outside the namespaces: Q_INIT_RESOURCE declares a function that would not link from
// inside one.
static void initCommandBarQmlResources() {
  Q_INIT_RESOURCE(command_bar_qml);
  Q_INIT_RESOURCE(command_bar_qml_compiled);
}

namespace quillory {
namespace {

void prepare() {
  static const bool initialised = [] {
    initCommandBarQmlResources();
    registerUiKit();
    return true;
  }();
  (void)initialised;
}

}  // namespace

QUrl commandBarViewUrl() {
  prepare();
  return QUrl(QStringLiteral("qrc:/command-bar/CommandBarView.qml"));
}

QUrl actionPaletteViewUrl() {
  prepare();
  return QUrl(QStringLiteral("qrc:/command-bar/ActionPaletteView.qml"));
}

}  // namespace quillory
