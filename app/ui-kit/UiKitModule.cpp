#include "app/ui-kit/UiKitModule.h"

#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include "app/ui-kit/ApplicationIcon.h"
#include "app/ui-kit/CapsuleMask.h"
#include "app/ui-kit/CardShadow.h"
#include "app/ui-kit/DeleteConfirmation.h"
#include "app/ui-kit/KitFormat.h"
#include "app/ui-kit/PortalFileChooser.h"
#include "app/ui-kit/RollingBars.h"
#include "app/ui-kit/TextInputAccessible.h"
#include "app/ui-kit/ToastCenter.h"
#include "app/ui-kit/Tokens.h"
#include "app/ui-kit/WindowDragArea.h"

static void initUiKitResources() {
  Q_INIT_RESOURCE(ui_kit);
  Q_INIT_RESOURCE(ui_kit_compiled);
  Q_INIT_RESOURCE(ui_kit_fonts);
}

namespace quillory {

void registerUiKit() {
  static const bool registered = [] {
    initUiKitResources();
    // Text drawn by the platform's own rasteriser (FreeType, hinted), as the desktop's other
    // applications draw theirs: crisper at the small sizes of these windows on screens of ordinary
    // density, and cheaper to draw where OpenGL runs in software (no GPU), which sets how soon a
    // window's first frame is on the screen.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    // The kit draws its controls itself and gives them its colours: the plain style underneath
    // is enough, and a platform look on top of it would only load a second style's code and types
    // into every window's process. The kit's own style over it (`style/`) draws what a control
    // shows through an attached property, which no view can restyle: the tool tip.
    QQuickStyle::setStyle(QStringLiteral("Quillory.Style"));
    TextInputAccessible::install();
    qmlRegisterSingletonType<Tokens>("Quillory.UiKit", 1, 0, "Tokens",
                                     [](QQmlEngine*, QJSEngine*) -> QObject* { return new Tokens; });
    qmlRegisterSingletonType<KitFormat>("Quillory.UiKit", 1, 0, "KitFormat",
                                        [](QQmlEngine*, QJSEngine*) -> QObject* { return new KitFormat; });
    qmlRegisterType<RollingBars>("Quillory.UiKit", 1, 0, "RollingBars");
    qmlRegisterType<CapsuleMask>("Quillory.UiKit", 1, 0, "CapsuleMask");
    qmlRegisterType<CardShadow>("Quillory.UiKit", 1, 0, "CardShadow");
    qmlRegisterType<ApplicationIcon>("Quillory.UiKit", 1, 0, "ApplicationIcon");
    qmlRegisterType<WindowDragArea>("Quillory.UiKit", 1, 0, "WindowDragArea");
    qmlRegisterType<PortalFileChooser>("Quillory.UiKit", 1, 0, "PortalFileChooser");
    qmlRegisterUncreatableType<ToastCenter>("Quillory.UiKit", 1, 0, "ToastCenter", "made by its window");
    qmlRegisterUncreatableType<DeleteConfirmation>("Quillory.UiKit", 1, 0, "DeleteConfirmation",
                                                   "made by its pane");
    return true;
  }();
  (void)registered;
}

void useSoftwareSceneGraph() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

}  // namespace quillory
