#pragma once
// Test support: the program itself under the desktop harness. It is started with the test's
// environment, waited for until it serves its bus name, and dictates a sound file played into the
// sound server between two presses of the record shortcut.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/audio/SpeechFixtures.h"
#include "app/shell/DesktopDeliveryRig.h"
#include "platform/files/Paths.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/portal/PortalKeyboard.h"
#include "platform/text/Unicode.h"
#include "speech/audio/TestAudio.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/support/TestEnvironment.h"

namespace quillory::testing {

// Starts the program and waits for its bus name on `bus` (the session bus it was given); empty, or
// what went wrong. The program plays its sounds on the test services' loudspeaker sink, which the
// recorded source does not hear: its start cue (a sweep through 1200 Hz) would otherwise be part of
// every take.
inline std::string startProgram(QProcess& program, QDBusConnection bus = QDBusConnection::sessionBus()) {
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QProcessEnvironment environment = program.processEnvironment();
  if (environment.isEmpty()) environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("PULSE_SINK"), QStringLiteral("quillory_speakers"));
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(QUILLORY_PROGRAM), {});
  if (!program.waitForStarted(5000)) return "the program did not start";
  if (!waitUntil([&] { return bus.interface()->isServiceRegistered("com.brindle.Quillory").value(); }, 15)) {
    return "the program never registered its bus name";
  }
  // The name is owned first of all; the program answers once it has started its loop, with its
  // shortcuts in place. This process keeps answering while it waits: where a test of this program
  // has shown a window of its own, it is an application on the accessibility bus, and a program
  // starting on Wayland reads every application's windows there before it answers.
  const QDBusMessage answer = bus.call(
      QDBusMessage::createMethodCall("com.brindle.Quillory", "/com/brindle/Quillory", "com.brindle.Quillory.Shortcuts",
                                     "GetLatestNote"),
      QDBus::BlockWithGui, 15000);
  if (answer.type() == QDBusMessage::ErrorMessage) return "the program did not answer: " + answer.errorMessage().toStdString();
  pumpEvents(0.3);
  return {};
}

// With the editor focused: the record shortcut, `take` played into the sound server, the shortcut
// again: once the take has played, or `stopAfter` seconds into it while it still plays (and the
// rest is not played). Empty, or what went wrong.
inline std::string dictateThroughTheSoundServer(DesktopDeliveryRig& rig, const std::filesystem::path& take,
                                                std::optional<double> stopAfter = std::nullopt) {
  rig.editor.focus();
  pumpEvents(0.5);
  if (!rig.keys.postKey(keys::kSpace, keys::Control | keys::Option)) return "the record shortcut could not be pressed";
  pumpEvents(1.5);  // the take starts
  QProcess play;
  play.start("paplay", {QString::fromStdString(take.string())});
  if (stopAfter) {
    if (!play.waitForStarted(5000)) return "paplay did not start";
    pumpEvents(*stopAfter);
  } else {
    if (!play.waitForFinished(20000)) return "paplay did not finish";
    pumpEvents(0.5);
  }
  if (!rig.keys.postKey(keys::kSpace, keys::Control | keys::Option)) return "the record shortcut could not be pressed again";
  if (stopAfter) {
    play.kill();  // the rest of the file is not wanted
    play.waitForFinished(5000);
  }
  return {};
}

// What a command prints, the event loop running meanwhile (the program may serve the clipboard).
inline QByteArray runCommand(const QString& command, const QStringList& arguments, const QByteArray& input = {}) {
  QProcess process;
  process.start(command, arguments);
  if (!process.waitForStarted(5000)) return {};
  process.write(input);
  process.closeWriteChannel();
  waitUntil([&] { return process.state() == QProcess::NotRunning; }, 20);
  return process.readAllStandardOutput();
}

// Whether `quillory start-dictation` was answered by the running program (the command gives up
// when the program does not answer in time), the event loop running meanwhile.
inline bool startDictationAnswered() {
  QProcess command;
  command.start(QStringLiteral(QUILLORY_PROGRAM), {QStringLiteral("start-dictation")});
  if (!command.waitForStarted(5000)) return false;
  waitUntil([&] { return command.state() == QProcess::NotRunning; }, 20);
  return command.state() == QProcess::NotRunning && command.exitStatus() == QProcess::NormalExit &&
         command.exitCode() == 0;
}

// The record shortcut, Ctrl+Alt+Space, going down (or up) on a compositor's keyboard as a user
// types it, through a portal keyboard session: each key after the one before.
inline bool recordShortcutKeys(portal::PortalKeyboard& keyboard, bool pressed) {
  constexpr unsigned long kKeys[] = {0xffe3 /* Control_L */, 0xffe9 /* Alt_L */, 0x20 /* space */};
  for (int i = 0; i < 3; ++i) {
    if (!keyboard.sendKeysym(kKeys[pressed ? i : 2 - i], pressed)) return false;
  }
  return true;
}

// The record shortcut pressed and released through a portal keyboard session.
inline bool pressRecordShortcut(portal::PortalKeyboard& keyboard) {
  if (!recordShortcutKeys(keyboard, true)) return false;
  pumpEvents(0.1);
  return recordShortcutKeys(keyboard, false);
}

// What a dictation into a native Wayland editor starts from: the spoken take (`spoken` says whether
// espeak-ng made it) and a home of the test's own whose settings dictate locally in English and
// give the clipboard back.
struct WaylandDictationSetup {
  files::PrivateTempDir dir{"quillory-wayland-dictation"};
  ScopedHome home;
  bool spoken = false;

  WaylandDictationSetup() {
    spoken = speak("hello world this is a dictation test", take());
    std::filesystem::create_directories(paths::appConfigDir());
    std::ofstream(paths::appConfigDir() / "settings.json")
        << R"({"transcriptionRoute": "local", "language": "en", "hasCompletedOnboarding": true,)"
           R"( "restoreClipboard": true})";
  }
  std::filesystem::path take() const { return dir.path() / "speech.wav"; }
};

// The program's notes file as it stands.
inline std::string notesFile() {
  std::ifstream file(paths::appDataDir() / "history.json");
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The notes file once it holds `text` (waited for up to five seconds), else as it then is.
inline std::string notesOnceTheyHold(const std::string& text) {
  std::string notes;
  waitUntil([&] {
    notes = notesFile();
    return notes.find(text) != std::string::npos;
  }, 5);
  return notes;
}

// After a dictation into a native Wayland editor: the text arrived and is the program's latest
// note, the note records the verdict of the read-back, the clipboard holds `earlier` again byte
// for byte (as wl-paste reads it); then the program is ended.
inline void expectAVerifiedWaylandDictation(QProcess& program, const TestEditor& editor, const QByteArray& earlier) {
  EXPECT_TRUE(waitUntil([&] { return !text::trimmed(editor.text()).empty(); }, 40)) << "nothing arrived in the editor";
  const QByteArray note = runCommand(QStringLiteral(QUILLORY_PROGRAM), {QStringLiteral("latest-note")});
  EXPECT_EQ(text::trimmed(note.toStdString()), text::trimmed(editor.text()));
  EXPECT_NE(notesOnceTheyHold("\"checked\"").find("\"checked\""), std::string::npos) << "the paste was not read back";
  EXPECT_TRUE(
      waitUntil([&] { return runCommand(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")}) == earlier; }, 5));
  program.terminate();
  EXPECT_TRUE(waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10));
}

struct ProgramTake {
  std::string problem;  // empty, or the step that went wrong
  std::string text;     // what arrived in the editor, trimmed; empty when nothing did in 40 s
};

// One take through the program with the model folder already in its place: `samples` (16 kHz
// mono) written to `take`, the program started with nothing to fetch from a registry, the take
// dictated (stopped as dictateThroughTheSoundServer says), the text that arrives waited for, and
// the program ended.
inline ProgramTake dictateWithTheProgram(DesktopDeliveryRig& rig, const std::vector<float>& samples,
                                         const std::filesystem::path& take,
                                         std::optional<double> stopAfter = std::nullopt) {
  std::vector<std::int16_t> pcm;
  for (float s : samples) pcm.push_back(static_cast<std::int16_t>(s * 32767));
  sonwick::testaudio::writeWav(take, 16000, 1, pcm);
  ScopedEnv registry{"REGISTRY_URL", "http://127.0.0.1:9"};
  QProcess program;
  ProgramTake result;
  result.problem = startProgram(program);
  if (result.problem.empty()) result.problem = dictateThroughTheSoundServer(rig, take, stopAfter);
  if (result.problem.empty()) {
    waitUntil([&] { return !text::trimmed(rig.editor.text()).empty(); }, 40);
    result.text = text::trimmed(rig.editor.text());
  }
  program.terminate();
  if (!waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10) && result.problem.empty()) {
    result.problem = "the program did not end";
  }
  return result;
}

}  // namespace quillory::testing
