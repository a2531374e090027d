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
#include <optional>
#include <string>
#include <vector>

#include "app/shell/DesktopDeliveryRig.h"
#include "platform/input/KeyCodes.h"
#include "platform/text/Unicode.h"
#include "speech/audio/TestAudio.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/support/TestEnvironment.h"

namespace quillory::testing {

// Starts the program and waits for its bus name; empty, or what went wrong. The program plays its
// sounds on the test services' loudspeaker sink, which the recorded source does not hear: its start
// cue (a sweep through 1200 Hz) would otherwise be part of every take.
inline std::string startProgram(QProcess& program) {
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QProcessEnvironment environment = program.processEnvironment();
  if (environment.isEmpty()) environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("PULSE_SINK"), QStringLiteral("quillory_speakers"));
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(QUILLORY_PROGRAM), {});
  if (!program.waitForStarted(5000)) return "the program did not start";
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!waitUntil([&] { return bus.interface()->isServiceRegistered("com.brindle.Quillory").value(); }, 15)) {
    return "the program never registered its bus name";
  }
  // The name is owned first of all; the program answers once it has started its loop, with its
  // shortcuts in place.
  const QDBusMessage answer = bus.call(
      QDBusMessage::createMethodCall("com.brindle.Quillory", "/com/brindle/Quillory", "com.brindle.Quillory.Shortcuts",
                                     "GetLatestNote"),
      QDBus::Block, 15000);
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
