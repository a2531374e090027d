// A small text editor for the desktop tests: one text field with accessibility on. It writes its
// text to the state file after every change and takes commands, one per line, on standard input:
//   text <JSON string>    replace the whole text (caret at the end)
//   select <start> <end>  select a range (UTF-16 offsets)
//   focus                 take the keyboard focus again
// Each command is answered with "ok" on standard output.
//
// With "--kwrite-like" first, the field sits in panes that say they have the focus whenever it
// does, beside a tab that says so too, ahead of it, as KDE's text editor (KWrite, Kate) marks the
// panes around its text view and the document's tab: the first elements marked focused in the
// tree are then a pane and a tab without text. With "--focuswriter-like" first, only the tab says
// so, beside the field, as FocusWriter marks its document's page tab: no container above them says
// it has the focus.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QVBoxLayout>
#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTextCursor>
#include <cstdio>
#include <unistd.h>

namespace {

// A pane (or a tab) that says it has the focus while the focus is inside it (or its window).
class FocusPaneAccessible final : public QAccessibleWidget {
 public:
  FocusPaneAccessible(QWidget* pane, QAccessible::Role role) : QAccessibleWidget(pane, role) {}
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* holder = role() == QAccessible::PageTab ? widget()->window() : widget();
    state.focused = focus != nullptr && holder->isAncestorOf(focus);
    return state;
  }
};

QAccessibleInterface* focusPaneFactory(const QString&, QObject* object) {
  if (!object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (object->objectName() == QLatin1String("focus-pane")) return new FocusPaneAccessible(widget, QAccessible::Pane);
  if (object->objectName() == QLatin1String("focus-tab")) return new FocusPaneAccessible(widget, QAccessible::PageTab);
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  QApplication app(argc, argv);
  QApplication::setApplicationName("quillory-test-editor");
  QApplication::setDesktopFileName("quillory-test-editor");
  const bool kwriteLike = argc > 1 && QByteArray(argv[1]) == "--kwrite-like";
  const bool focusWriterLike = argc > 1 && QByteArray(argv[1]) == "--focuswriter-like";
  const bool nested = kwriteLike || focusWriterLike;
  const int stateArgument = nested ? 2 : 1;
  const QString stateFile = argc > stateArgument ? QString::fromLocal8Bit(argv[stateArgument]) : QString();

  QAccessible::installFactory(focusPaneFactory);
  // outer pane > a plain box > (the tab, an inner pane > the field)
  QWidget outer;
  if (kwriteLike) outer.setObjectName(QStringLiteral("focus-pane"));
  auto* box = new QWidget(&outer);
  (new QVBoxLayout(&outer))->addWidget(box);
  auto* tab = new QWidget(box);
  tab->setObjectName(QStringLiteral("focus-tab"));
  tab->setMinimumHeight(8);
  auto* inner = new QWidget(box);
  if (kwriteLike) inner->setObjectName(QStringLiteral("focus-pane"));
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->addWidget(tab);
  boxLayout->addWidget(inner);
  auto* innerLayout = new QVBoxLayout(inner);
  QPlainTextEdit editor;
  QWidget& window = nested ? static_cast<QWidget&>(outer) : editor;
  if (nested) innerLayout->addWidget(&editor);
  window.setWindowTitle("Quillory Test Editor");
  window.resize(500, 300);
  auto save = [&] {
    if (stateFile.isEmpty()) return;
    QSaveFile file(stateFile);
    if (file.open(QIODevice::WriteOnly)) {
      file.write(editor.toPlainText().toUtf8());
      file.commit();
    }
  };
  QObject::connect(&editor, &QPlainTextEdit::textChanged, save);
  save();

  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QByteArray pending;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[4096];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
      QApplication::quit();
      return;
    }
    pending.append(buffer, n);
    int end;
    while ((end = pending.indexOf('\n')) >= 0) {
      const QByteArray line = pending.left(end);
      pending.remove(0, end + 1);
      if (line.startsWith("text ")) {
        const auto doc = QJsonDocument::fromJson("[" + line.mid(5) + "]");
        editor.setPlainText(doc.array().at(0).toString());
        editor.moveCursor(QTextCursor::End);
      } else if (line.startsWith("select ")) {
        const QList<QByteArray> parts = line.split(' ');
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(parts.value(1).toInt());
        cursor.setPosition(parts.value(2).toInt(), QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
      } else if (line == "focus") {
        window.activateWindow();
        editor.setFocus();
      }
      std::printf("ok\n");
      std::fflush(stdout);
    }
  });

  window.show();
  window.activateWindow();
  editor.setFocus();
  std::printf("ready\n");
  std::fflush(stdout);
  return QApplication::exec();
}
