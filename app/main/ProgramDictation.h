#pragma once
// Test support: the program itself under the desktop harness. It is started with the test's
// environment, waited for until it serves its bus name, and dictates a sound file played into the
// sound server between two presses of the record shortcut.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <filesystem>
#include <string>

#include "app/shell/DesktopDeliveryRig.h"
#include "platform/input/KeyCodes.h"
#include "tests/desktop/DesktopSession.h"

namespace quillory::testing {

// Starts the program and waits for its bus name; empty, or what went wrong.
inline std::string startProgram(QProcess& program) {
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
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
// again. Empty, or what went wrong.
inline std::string dictateThroughTheSoundServer(DesktopDeliveryRig& rig, const std::filesystem::path& take) {
  rig.editor.focus();
  pumpEvents(0.5);
  if (!rig.keys.postKey(keys::kSpace, keys::Control | keys::Option)) return "the record shortcut could not be pressed";
  pumpEvents(1.5);  // the take starts
  QProcess play;
  play.start("paplay", {QString::fromStdString(take.string())});
  if (!play.waitForFinished(20000)) return "paplay did not finish";
  pumpEvents(0.5);
  if (!rig.keys.postKey(keys::kSpace, keys::Control | keys::Option)) return "the record shortcut could not be pressed again";
  return {};
}

}  // namespace quillory::testing
