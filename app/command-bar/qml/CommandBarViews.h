#pragma once
// The command bar's and the action palette's QML views, compiled into the program's resources.
// The bar takes its CommandBarSession as the required property "session", the palette its
// ActionPaletteModel as "model".
#include <QUrl>

namespace quillory {

// Make the views' resources and the design kit available (once) and return the view's address.
QUrl commandBarViewUrl();
QUrl actionPaletteViewUrl();

}  // namespace quillory
