// A small text editor for the desktop tests: one text field with accessibility on. It writes its
// text to the state file after every change and takes commands, one per line, on standard input:
//   text <JSON string>    replace the whole text (caret at the end)
//   select <start> <end>  select a range (UTF-16 offsets)
//   focus                 take the keyboard focus again
// Each command is answered with "ok" on standard output.
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTextCursor>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
  qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  QApplication app(argc, argv);
  QApplication::setApplicationName("quillory-test-editor");
  QApplication::setDesktopFileName("quillory-test-editor");
  const QString stateFile = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

  QPlainTextEdit editor;
  editor.setWindowTitle("Quillory Test Editor");
  editor.resize(500, 300);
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
        editor.activateWindow();
        editor.setFocus();
      }
      std::printf("ok\n");
      std::fflush(stdout);
    }
  });

  editor.show();
  editor.activateWindow();
  editor.setFocus();
  std::printf("ready\n");
  std::fflush(stdout);
  return QApplication::exec();
}
