/*
 * Queues work for the thread of the Qt application object, even when posted from that thread.
 */
#include "app/audio/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace quillory {

PostToMain qtMainThread() {
  return [](std::function<void()> work) {
    // The application object is looked up at each post, so it must exist by then.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
  };
}

}  // namespace quillory
