#pragma once
// The desktop harness of the tests: checks that the session started by
// scripts/services.d/desktop.sh is there (X server, session bus, accessibility bus) and drives
// the test editor, a program of ours with one accessible text field.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace quillory::testing {

// Empty when the desktop session is usable; otherwise what is missing, for the test's failure.
std::string desktopProblem();

// The main() of a desktop test program: without the harness there is no display to open, so it
// says why instead of aborting inside Qt; otherwise it makes the Qt application and runs the tests.
template <typename Application>
int runDesktopTests(int argc, char** argv) {
  if (const std::string problem = desktopProblem(); !problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  Application app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// Runs the Qt event loop until `condition` holds or `seconds` have passed; answers the condition.
bool waitUntil(const std::function<bool()>& condition, double seconds = 5.0);
// Runs the Qt event loop for this long.
void pumpEvents(double seconds);

// An editor program that speaks the test editor's protocol (see tests/desktop/editor/main.cpp).
struct EditorProgram {
  QString program;
  QStringList arguments;
  // The small Qt editor of our own.
  static EditorProgram qt();
  // Our Qt editor with its field in containers that also say they have the focus, ahead of the
  // field in the tree, as KWrite's panes do.
  static EditorProgram kwriteLike();
  // Our Qt editor with a page tab beside the field that says it has the focus, ahead of the field,
  // and no container above them that says so, as FocusWriter's document tab does.
  static EditorProgram focusWriterLike();
  // The same editor built with GTK 4 (tests/desktop/gtk-editor), its text view nested in a box
  // and a scrolled window, with a button below; "button" gives the button the focus.
  static EditorProgram gtk4();
};

class TestEditor {
 public:
  explicit TestEditor(EditorProgram program = EditorProgram::qt());
  ~TestEditor();
  // Starts the editor and waits until its window is shown; answers false with a message on failure.
  bool start(std::string& problem);
  // The editor's text as it last saved it.
  std::string text() const;
  // What the GTK editor's password entry holds (command "password" gives it the focus).
  std::string passwordText() const;
  // Whether the GTK editor's window is the active one, as it last heard from the compositor.
  bool isActive() const;
  void setText(const std::string& text);
  void select(int start, int end);
  void focus();
  // Sends a command of the protocol and waits for its answer.
  void command(const QByteArray& line);
  qint64 pid() const { return process_.processId(); }
  // What the editor has written to its standard error so far (Qt's warnings, among them those of
  // its accessibility bridge answering a caller).
  std::string errorOutput();

 private:
  EditorProgram program_;
  QProcess process_;
  QString stateFile_;
  std::string errors_;
};

// A terminal running a program that puts the terminal in raw mode and records every byte it reads
// (tests/desktop/terminal), as a shell in the terminal would receive them: xterm on the X server,
// or foot, a Wayland terminal that says nothing on the accessibility bus.
class TestTerminal {
 public:
  enum class Program { xterm, foot };
  explicit TestTerminal(Program program = Program::xterm);
  ~TestTerminal();
  // Starts the terminal and waits until the program inside runs; false with a message on failure.
  bool start(std::string& problem);
  // The bytes the program inside has read so far.
  std::string received() const;

 private:
  Program program_;
  QProcess process_;
  QString stateFile_;
};

}  // namespace quillory::testing
