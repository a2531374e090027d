/*
 * Checks the desktop harness's environment, keeps Qt's event loop turning while a test waits, and
 * runs the editor and terminal programs that tests type into. Each program gets a unique state
 * file in the temp folder as its last argument; the tests read back what the program wrote there.
 * The editor also takes commands as lines on its standard input and answers each with a line on
 * its standard output. Call start() and check its answer before sending commands, since it
 * consumes the first line, the "ready" one.
 */
#include "tests/desktop/DesktopSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <QUuid>
#include <cstdlib>
#include <iostream>

namespace quillory::testing {

// The checks go from the general to the particular: without the harness variable the other two
// would say little, so the first one missing is the one reported.
std::string desktopProblem() {
  // A variable set to an empty string counts as missing, just like an unset one.
  auto empty = [](const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr || value[0] == '\0';
  };
  if (empty("QUILLORY_DESKTOP_HARNESS")) {
    // Typing keys and taking the clipboard on the user's own desktop would disturb their work.
    return "the desktop harness is not running: run the desktop tests through "
           "scripts/with-test-services (scripts/services.d/desktop.sh starts Xvfb, a session bus and "
           "the accessibility bus)";
  }
  if (empty("DISPLAY")) {
    return "DISPLAY is not set: the desktop harness (scripts/services.d/desktop.sh, run by "
           "scripts/with-test-services) did not start an X server";
  }
  if (empty("DBUS_SESSION_BUS_ADDRESS")) {
    return "DBUS_SESSION_BUS_ADDRESS is not set: the desktop harness did not start a session bus";
  }
  return {};
}

void pumpEvents(double seconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < seconds * 1000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // As the program's event loop does: what was deleted later goes now, while what it refers
    // to still lives, not in a later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(5);
  }
}

// The condition runs once per turn, roughly every 10 ms or more, so it must be cheap and safe to
// repeat. It is asked one last time after the deadline, so even 0 seconds checks it once, and a
// condition that came true during the last sleep still counts.
bool waitUntil(const std::function<bool()>& condition, double seconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < seconds * 1000) {
    if (condition()) return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(10);
  }
  return condition();
}

namespace {

QString uniqueTempPath(const QString& prefix) {
  return QDir::temp().filePath(prefix + QUuid::createUuid().toString(QUuid::Id128));
}

// A file that does not exist yet reads as empty, so tests can poll it before the program has first
// written it.
std::string contents(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// Closing the standard input lets the program end by itself; it is killed if it is still running
// after 2 seconds. Nothing happens if it never started.
void stop(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.closeWriteChannel();
  if (!process.waitForFinished(2000)) {
    process.kill();
    process.waitForFinished(2000);
  }
}

}  // namespace

EditorProgram EditorProgram::qt() { return {QStringLiteral(QUILLORY_TEST_EDITOR), {}}; }

EditorProgram EditorProgram::kwriteLike() {
  return {QStringLiteral(QUILLORY_TEST_EDITOR), {QStringLiteral("--kwrite-like")}};
}

EditorProgram EditorProgram::focusWriterLike() {
  return {QStringLiteral(QUILLORY_TEST_EDITOR), {QStringLiteral("--focuswriter-like")}};
}

EditorProgram EditorProgram::gtk4() {
  return {QStringLiteral("/usr/bin/python3"), {QStringLiteral(QUILLORY_GTK_TEST_EDITOR)}};
}

TestEditor::TestEditor(EditorProgram program)
    : program_(std::move(program)), stateFile_(uniqueTempPath("quillory-editor-")) {}

// The process is stopped before its errors are read, so that its last messages are included, and
// before the files are removed, so that it cannot write them again.
TestEditor::~TestEditor() {
  stop(process_);
  std::cerr << errorOutput();  // kept in the test's log
  QFile::remove(stateFile_);
  QFile::remove(stateFile_ + QStringLiteral(".password"));
  QFile::remove(stateFile_ + QStringLiteral(".active"));
}

bool TestEditor::start(std::string& problem) {
  process_.setProcessChannelMode(QProcess::SeparateChannels);
  process_.start(program_.program, program_.arguments + QStringList{stateFile_});
  if (!process_.waitForStarted(5000)) {
    problem = "the test editor did not start: " + process_.errorString().toStdString();
    return false;
  }
  // waitForReadyRead gives QProcess up to 10 ms to fetch output on each turn, while waitUntil
  // keeps this process's own events moving. The line is read only once it is complete.
  if (!waitUntil([&] { return process_.canReadLine() || process_.waitForReadyRead(10); }, 10) ||
      !process_.readLine().startsWith("ready")) {
    problem = "the test editor did not show its window";
    return false;
  }
  return true;
}

// Reading drains the process's buffer, so the pieces are gathered in errors_; a later call still
// returns the earlier output.
std::string TestEditor::errorOutput() {
  errors_ += process_.readAllStandardError().toStdString();
  return errors_;
}

std::string TestEditor::text() const { return contents(stateFile_); }
std::string TestEditor::passwordText() const { return contents(stateFile_ + QStringLiteral(".password")); }
bool TestEditor::isActive() const { return contents(stateFile_ + QStringLiteral(".active")) == "1"; }

// Waits up to 5 seconds for the answer line and discards it. Reading it keeps the answers in step
// with the commands: a line left behind would be taken for the answer to the next command.
void TestEditor::command(const QByteArray& line) {
  process_.write(line + "\n");
  process_.waitForBytesWritten(1000);
  waitUntil([&] { return process_.canReadLine() || process_.waitForReadyRead(10); }, 5);
  process_.readLine();
}

// JSON escaping keeps a text with line breaks on the single line the protocol needs. QJsonDocument
// holds an array or an object, not a bare string, so the text goes in as a one-element array and
// the brackets are cut off: ["a\nb"] is sent as "a\nb", quotes included.
void TestEditor::setText(const std::string& text) {
  const QByteArray encoded = QJsonDocument(QJsonArray{QString::fromStdString(text)}).toJson(QJsonDocument::Compact);
  command("text " + encoded.mid(1, encoded.size() - 2));
}

void TestEditor::select(int start, int end) {
  command("select " + QByteArray::number(start) + " " + QByteArray::number(end));
}

void TestEditor::focus() { command("focus"); }

TestTerminal::TestTerminal(Program program) : program_(program), stateFile_(uniqueTempPath("quillory-terminal-")) {}

// The terminal gets no commands on its standard input, so it is asked to end with terminate() and
// killed after 2 seconds.
TestTerminal::~TestTerminal() {
  if (process_.state() != QProcess::NotRunning) {
    process_.terminate();
    if (!process_.waitForFinished(2000)) {
      process_.kill();
      process_.waitForFinished(2000);
    }
  }
  QFile::remove(stateFile_);
}

bool TestTerminal::start(std::string& problem) {
  process_.setProcessChannelMode(QProcess::ForwardedChannels);
  const QString name = program_ == Program::foot ? QStringLiteral("foot") : QStringLiteral("xterm");
  QStringList arguments{QStringLiteral("/usr/bin/python3"), QStringLiteral(QUILLORY_TERMINAL_READER), stateFile_};
  // xterm needs -e ahead of the command to run; foot takes the command as its plain arguments.
  if (program_ == Program::xterm) arguments.prepend(QStringLiteral("-e"));
  process_.start(name, arguments);
  if (!process_.waitForStarted(5000)) {
    problem = name.toStdString() + " did not start (scripts/setup installs it): " + process_.errorString().toStdString();
    return false;
  }
  // The program inside creates the file once the terminal is in raw mode.
  if (!waitUntil([&] { return QFile::exists(stateFile_); }, 10)) {
    problem = "the program inside " + name.toStdString() + " did not start";
    return false;
  }
  return true;
}

std::string TestTerminal::received() const { return contents(stateFile_); }

}  // namespace quillory::testing
