#pragma once
// The program's fixed-size windows built from a QML page (settings, first run): made with their
// title, size and page on the kit's canvas colour, and brought to the front on the main screen.
#include <QQuickView>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>

namespace quillory {

// The object name of the first-run window, by which the action palette finds it to keep clear of it.
inline constexpr char kFirstRunWindowName[] = "firstRun";

// A new window holding `page` with its initial properties, `size` and not resizable. A page that
// fails to load is logged under `logArea`.
QQuickView* makeFixedWindow(const QString& title, QSize size, const QUrl& page, const QVariantMap& properties,
                            const char* logArea);

// Fills the window with the kit's canvas colour of its engine's tokens, now and whenever the
// desktop turns light or dark.
void paintWithCanvas(QQuickView& window);

// Places the window on the main screen, shows, raises and activates it, then closes the menu-bar
// panel (`closeMenuBarPanel`, when given) on a later turn of the main loop through `post`, or at
// once without it.
void presentWindow(QWindow& window, const std::function<void()>& closeMenuBarPanel,
                   const std::function<void(std::function<void()>)>& post);

}  // namespace quillory
