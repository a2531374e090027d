// How long the program takes to end after SIGTERM, on the desktop harness (run it under
// scripts/with-test-services), against a bare Qt program's end in the same rounds: on the bare
// harness, with a tray host (a StatusNotifierWatcher that takes the tray icon), a GNOME Keyring
// on the session bus (unlocked, or locked with its prompt unanswered) and a configured profile, and
// after a take transcribed on the device (speech made with espeak-ng played into the sound server).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

#include "bench/shell/ProgramHarness.h"
#include "bench/support/PairedRuns.h"
#include "tests/desktop/TrayHost.h"

namespace {

using quillory::bench::serving;
using quillory::bench::waitUntil;

// A profile as a user's is: a few notes, a local model chosen with the cloud after it.
void configure(const std::filesystem::path& home) {
  std::ofstream(home / "config" / "Quillory" / "settings.json")
      << R"({"hasCompletedOnboarding": true, "transcriptionRoute": "hybrid", "localModelID": "whisper-tiny"})";
  std::filesystem::create_directories(home / "data" / "Brindle");
  std::ofstream notes(home / "data" / "Brindle" / "history.json");
  notes << R"({"items":[)";
  for (int i = 0; i < 5; ++i) {
    notes << (i > 0 ? "," : "") << R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964F)" << i
          << R"(","text":"Note )" << i << R"(.","createdAt":"2024-05-01T10:00:00Z","duration":2.5,"model":"whisper-1",)"
          << R"("isStarred":false,"versions":[],"audioFiles":[]})";
  }
  notes << R"(],"deleted":[],"updatedAt":"2024-05-01T10:00:02Z"})";
}

// The program's notes file, as far as it is written.
std::string notesOf(const std::filesystem::path& home) {
  std::ifstream file(home / "data" / "Brindle" / "history.json");
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// One take through the program's own verb, transcribed on the device: false when no note came of it.
bool takeOnTheDevice(const std::filesystem::path& home) {
  const auto verb = [] { return QProcess::execute(QStringLiteral(QUILLORY_PROGRAM), {QStringLiteral("start-dictation")}) == 0; };
  const std::string before = notesOf(home);
  if (!verb()) return false;
  waitUntil([] { return false; }, 1.0);  // the take starts
  QProcess play;
  play.start(QStringLiteral("paplay"), {QString::fromStdString((home / "speech.wav").string())});
  if (!waitUntil([&] { return play.state() == QProcess::NotRunning; }, 20) || !verb()) return false;
  return waitUntil([&] { return notesOf(home) != before; }, 30);
}

// Milliseconds from SIGTERM to the end of a program started with `arguments`, once it serves
// `name` (and, with `icons`, has shown one more tray icon, and with `before`, that has been done);
// negative when it did not come up or end (with `graceful`, end well: status 0, not killed by the
// signal as the bare program is).
double quitMs(const QString& program, const QStringList& arguments, const char* name,
              const quillory::testing::TrayHost* icons, bool graceful, const std::function<bool()>& before = {}) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const int shown = icons != nullptr ? icons->registered.size() : 0;
  process.start(program, arguments);
  const bool up = process.waitForStarted(5000) && waitUntil([name] { return serving(name); }, 15) &&
                  (icons == nullptr || waitUntil([&] { return icons->registered.size() > shown; }, 15));
  if (up) waitUntil([] { return false; }, 1.0);  // settles: keys read, icon shown
  const bool done = up && (!before || before());
  if (before) waitUntil([] { return false; }, 0.5);  // the take's cues and palette are over
  QElapsedTimer timer;
  timer.start();
  process.terminate();
  // Serves the tray host meanwhile: the program may talk to it on the way out.
  const bool ended = waitUntil([&] { return process.state() == QProcess::NotRunning; }, 20);
  const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  if (!ended) {
    process.kill();
    process.waitForFinished();
  }
  const bool well = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  return up && done && ended && (well || !graceful) ? ms : -1;
}

// The program's quit after SIGTERM against a bare Qt program's that owns a bus name: on the bare
// harness (0); with a tray host, an unlocked GNOME Keyring holding the OpenAI key and a configured
// profile (1); the same with the keyring locked again (2), whose unlock prompt nobody answers; and
// on the bare harness after a take transcribed on the device, its decoder loaded (3); the same
// with the settings window opened before the take and left open, as after a longer run (4).
void BM_QuitAfterSigterm(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr || std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    state.SkipWithError("run under scripts/with-test-services");
    return;
  }
  const int form = static_cast<int>(state.range(0));
  quillory::bench::ScratchHome home("quillory-quit-bench");
  quillory::testing::TrayHost host;
  QDBusConnection bus = QDBusConnection::sessionBus();
  pid_t keyring = 0;
  if (form >= 3) {
    std::ofstream(home.folder.path() / "config" / "Quillory" / "settings.json")
        << R"({"hasCompletedOnboarding": true, "transcriptionRoute": "local", "language": "en"})";
    const std::string speech = (home.folder.path() / "speech.wav").string();
    if (std::system(("espeak-ng -w '" + speech + "' 'hello world this is a quit test'").c_str()) != 0) {
      state.SkipWithError("espeak-ng is needed");
      return;
    }
  }
  if (form == 1 || form == 2) {
    configure(home.folder.path());
    // A keyring the bus started for an earlier form's program (service activation) has no login
    // keyring of this home: it goes first.
    if (serving("org.freedesktop.secrets")) {
      ::kill(static_cast<pid_t>(bus.interface()->servicePid("org.freedesktop.secrets").value()), SIGTERM);
      waitUntil([] { return !serving("org.freedesktop.secrets"); }, 5);
    }
    if (std::system("printf 'bench' | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1") != 0 ||
        std::system("gdbus wait --session --timeout 20 org.freedesktop.secrets") != 0 ||
        std::system("printf 'sk-bench' | secret-tool store --label=key service com.brindle.app account "
                    "openai-api-key") != 0) {
      state.SkipWithError("gnome-keyring-daemon did not start");
      return;
    }
    if (form == 2 && std::system("dbus-send --session --print-reply --dest=org.freedesktop.secrets "
                                 "/org/freedesktop/secrets org.freedesktop.Secret.Service.Lock "
                                 "array:objpath:/org/freedesktop/secrets/collection/login >/dev/null") != 0) {
      state.SkipWithError("the keyring could not be locked");
      return;
    }
    keyring = static_cast<pid_t>(bus.interface()->servicePid("org.freedesktop.secrets").value());
    bus.registerObject("/StatusNotifierWatcher", &host,
                       QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
    bus.registerService("org.kde.StatusNotifierWatcher");
  }
  for (auto _ : state) {
    const auto result = quillory::bench::pairedMeasures(
        7,
        [] {
          return quitMs(QStringLiteral(QUILLORY_BARE_PROGRAM), {QStringLiteral("com.brindle.QuitBaseline")},
                        "com.brindle.QuitBaseline", nullptr, false);
        },
        [&] {
          const auto take = [&] {
            if (form == 4) {
              if (QProcess::execute(QStringLiteral(QUILLORY_PROGRAM), {}) != 0) return false;
              waitUntil([] { return false; }, 3.0);  // the window is made and its pages ahead of use
            }
            return takeOnTheDevice(home.folder.path());
          };
          return quitMs(QStringLiteral(QUILLORY_PROGRAM), {}, "com.brindle.Quillory",
                        form == 1 || form == 2 ? &host : nullptr, true, form >= 3 ? std::function<bool()>(take) : nullptr);
        });
    if (result.rounds == 0) {
      state.SkipWithError("a program did not come up or did not end well");
      break;
    }
    state.SetIterationTime(result.caseMs / 1000);
    static const char* const kForms[] = {"bare harness", "tray, keyring, configured profile",
                                         "tray, locked keyring, configured profile", "after a take on the device",
                                         "after the settings window and a take"};
    // Once its note is written, nothing of a run is taken down object by object: the windows and
    // the loaded model end with the process, inside the 0.3 s a quit may take at any length of run.
    quillory::bench::reportPaired(state, result,
                                  std::string("quit after SIGTERM (") + kForms[form] +
                                      "), time vs a bare Qt program's owning a bus name <= " + (form >= 3 ? "60" : "15"),
                                  "bare program");
  }
  if (form == 1 || form == 2) {
    bus.unregisterService("org.kde.StatusNotifierWatcher");
    bus.unregisterObject("/StatusNotifierWatcher");
    if (keyring > 0) ::kill(keyring, SIGTERM);
  }
}
BENCHMARK(BM_QuitAfterSigterm)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

