// The baseline of the windows' memory benchmark: a bare Qt program that owns a name on the session
// bus, as the start benchmark's does, and opens windows as the program does: Qt Quick loaded at the
// first one, each a view of its own engine showing Qt Quick Controls (a list of rows, fields and
// buttons, about what a settings page shows), deleted when closed, and after the last one the
// same trim the program makes (its pixmap cache emptied, the heap's free pages handed back), drawn
// by the renderer the program would choose. Its windows open and close when told ("Open" and
// "Close" lines on its standard input).
#include <malloc.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDir>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QQmlEngine>
#include <QQuickView>
#include <QSocketNotifier>
#include <QTemporaryFile>
#include <QTimer>
#include <cstring>
#include <memory>

#include "bench/support/ProgramRenderer.h"

namespace {

constexpr const char* kPage = R"(import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
Rectangle {
    color: "white"
    RowLayout {
        anchors.fill: parent
        anchors.margins: 16
        ListView {
            Layout.fillHeight: true
            Layout.preferredWidth: 240
            model: 40
            delegate: ItemDelegate { width: 240; text: "Row " + index }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Label { text: "A heading"; font.pixelSize: 24; font.bold: true }
            TextField { Layout.fillWidth: true; placeholderText: "Search" }
            Switch { text: "Open at login" }
            CheckBox { text: "Check for updates automatically" }
            Button { text: "Continue" }
            Item { Layout.fillHeight: true }
        }
    }
}
)";

class Windows final : public QObject {
 public:
  Windows() {
    page_.open();
    page_.write(kPage);
    page_.flush();
    trim_.setSingleShot(true);
    trim_.setInterval(1500);
    connect(&trim_, &QTimer::timeout, [] {
      QPixmapCache::clear();
      ::malloc_trim(0);
    });
  }

  void Open() {
    if (view_) return;
    view_ = std::make_unique<QQuickView>();
    view_->setResizeMode(QQuickView::SizeRootObjectToView);
    view_->setSource(QUrl::fromLocalFile(page_.fileName()));
    view_->resize(940, 680);
    view_->show();
  }
  void Close() {
    if (!view_) return;
    view_->close();
    view_.release()->deleteLater();
    trim_.start();
  }

 private:
  QTemporaryFile page_{QDir::tempPath() + QStringLiteral("/bare-quick-XXXXXX.qml")};
  std::unique_ptr<QQuickView> view_;
  QTimer trim_;
};

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QGuiApplication::setQuitOnLastWindowClosed(false);
  // The renderer the program chooses on the same display.
  if (const auto probed = quillory::bench::useTheProgramsRenderer(argc, argv)) return *probed;
  Windows windows;
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&windows, &input] {
    char line[64] = {};
    const ssize_t got = ::read(STDIN_FILENO, line, sizeof line - 1);
    if (got <= 0) {
      input.setEnabled(false);
      return;
    }
    if (std::strncmp(line, "Open", 4) == 0) windows.Open();
    if (std::strncmp(line, "Close", 5) == 0) windows.Close();
  });
  if (argc < 2 || !QDBusConnection::sessionBus().registerService(QString::fromLocal8Bit(argv[1]))) return 1;
  return QGuiApplication::exec();
}
