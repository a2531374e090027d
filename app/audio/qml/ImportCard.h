#pragma once
// The import progress card's QML view, compiled into the program's resources. The card takes its
// ImportCardModel as the required property "model".
#include <QUrl>

namespace quillory {

// Makes the card's resources and the design kit available (once) and returns the card's address.
QUrl importCardUrl();

}  // namespace quillory
