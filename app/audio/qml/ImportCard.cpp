/*
 * Registers the card's resources and the UI kit on the first request for its URL, then returns
 * that fixed qrc address.
 */
#include "app/audio/qml/ImportCard.h"

#include <QtGlobal>

#include "app/ui-kit/UiKitModule.h"

// Stands outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initAudioQmlResources() {
  Q_INIT_RESOURCE(audio_qml);
  Q_INIT_RESOURCE(audio_qml_compiled);
}

namespace quillory {

QUrl importCardUrl() {
  static const bool initialised = [] {
    initAudioQmlResources();
    registerUiKit();
    return true;
  }();
  (void)initialised;
  return QUrl(QStringLiteral("qrc:/audio/ImportCard.qml"));
}

}  // namespace quillory
