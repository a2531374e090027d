/*
 * Builds fixed-size QML windows, painted in the tokens' canvas colour as they are made, and leaves
 * showing them to a separate presentWindow call.
 */
#include "app/ui-kit/FixedWindow.h"

#include <QQmlEngine>

#include "app/ui-kit/FitWindowOnScreen.h"
#include "app/ui-kit/PacedIncubation.h"
#include "app/ui-kit/Tokens.h"
#include "platform/log/Logger.h"

namespace quillory {

QQuickView* makeFixedWindow(const QString& title, QSize size, const QUrl& page, const QVariantMap& properties,
                            const char* logArea) {
  auto* window = new QQuickView();
  window->setTitle(title);
  window->setResizeMode(QQuickView::SizeRootObjectToView);
  window->setMinimumSize(size);
  window->setMaximumSize(size);
  window->resize(size);
  PacedIncubation::install(*window, *window->engine());
  // Has to come before setSource, which creates the root object with these properties.
  window->setInitialProperties(properties);
  window->setSource(page);
  // A page that fails is only logged: the caller still gets a window, and one with no parent to
  // delete it.
  if (window->status() == QQuickView::Error) {
    for (const QQmlError& error : window->errors()) {
      Logger("com.brindle", logArea).error(std::string(logArea) + " window: " + error.toString().toStdString());
    }
  }
  paintWithCanvas(*window);
  return window;
}

void paintWithCanvas(QQuickView& window) {
  auto* tokens = window.engine()->singletonInstance<Tokens*>(qmlTypeId("Quillory.UiKit", 1, 0, "Tokens"));
  if (tokens == nullptr) return;
  window.setColor(tokens->canvas());
  // With the window as context the connection ends when it is destroyed, so the lambda's reference
  // to it cannot dangle.
  QObject::connect(tokens, &Tokens::changed, &window, [&window, tokens] { window.setColor(tokens->canvas()); });
}

void presentWindow(QWindow& window, const std::function<void()>& closeMenuBarPanel,
                   const std::function<void(std::function<void()>)>& post) {
  fitWindowOnScreen(window);
  window.show();
  window.raise();
  window.requestActivate();
  if (!closeMenuBarPanel) return;
  if (post) {
    post(closeMenuBarPanel);
  } else {
    closeMenuBarPanel();
  }
}

}  // namespace quillory
