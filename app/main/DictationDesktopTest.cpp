// One dictation on the desktop harness: the record shortcut pressed through XTest starts a take,
// a second press stops it, the take (speech made with espeak-ng) is transcribed on the device by
// PocketSphinx, the text is pasted into the test editor and read back, and the note is stored.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QNetworkAccessManager>
#include <cstdio>
#include <fstream>

#include "app/audio/LocalTranscriber.h"
#include "app/audio/MainThread.h"
#include "app/audio/SpeechFixtures.h"
#include "app/cloud/NetworkSession.h"
#include "app/dictation/ControllerDoubles.h"
#include "app/main/ProgramDictation.h"
#include "app/main/ProgramServices.h"
#include "app/shell/DesktopDeliveryRig.h"
#include "app/shell/HotKeyController.h"
#include "platform/defaults/MemorySettingsStore.h"
#include "platform/files/Paths.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/input/KeyCodes.h"
#include "platform/recognizer/pocketsphinx/PocketSphinxRecognizer.h"
#include "platform/text/Unicode.h"
#include "tests/desktop/AccessibleTree.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/mock-servers/MockServers.h"

namespace quillory {
namespace {

// The microphone stand-in: each take is the prepared speech file.
class SpeechFileRecorder final : public DictationRecorder {
 public:
  explicit SpeechFileRecorder(std::filesystem::path speech, std::filesystem::path folder)
      : speech_(std::move(speech)), folder_(std::move(folder)) {}
  std::optional<Failure> start(ChunkHandler, bool) override {
    recording_ = true;
    return std::nullopt;
  }
  void stop(std::function<void(Result<AudioStore::Pending>)> done) override {
    recording_ = false;
    const auto take = folder_ / ("take-" + std::to_string(++takes_) + ".wav");
    std::filesystem::copy_file(speech_, take, std::filesystem::copy_options::overwrite_existing);
    AudioStore::Pending recorded;
    recorded.file = take.string();
    recorded.duration = 3.0;
    done(recorded);
  }
  void cancel(std::function<void()> done) override {
    recording_ = false;
    done();
  }
  bool isRecording() const override { return recording_; }
  bool isPaused() const override { return false; }
  float level() const override { return 0; }

 private:
  std::filesystem::path speech_;
  std::filesystem::path folder_;
  bool recording_ = false;
  int takes_ = 0;
};

// A controller over stores of its own (notes and recordings named after `name` in `folder`) that
// records the spoken fixture and delivers into the test editor.
struct DesktopController {
  DesktopController(const std::filesystem::path& folder, const std::string& name, SettingsStore& defaults,
                    SecretStore& keychain, Scheduler& scheduler, CloudService& cloud, OnDeviceEngines& onDevice,
                    DeliveryDesktop& desktop)
      : history(historyOptions(folder / (name + "notes.json"))),
        audio(folder / (name + "store")),
        usage(defaults, scheduler),
        log(defaults),
        recorder(folder / "speech.wav", folder),
        model(AppModel::Services{.defaults = defaults,
                                 .keychain = keychain,
                                 .scheduler = scheduler,
                                 .recorder = recorder,
                                 .audio = audio,
                                 .history = history,
                                 .usage = usage,
                                 .requestLog = log,
                                 .cloud = cloud,
                                 .onDevice = onDevice,
                                 .desktop = desktop}) {}

  static HistoryStore::Options historyOptions(std::filesystem::path file) {
    HistoryStore::Options options;
    options.file = std::move(file);
    return options;
  }

  HistoryStore history;
  AudioStore audio;
  UsageStatistics usage;
  RequestLog log;
  SpeechFileRecorder recorder;
  AppModel model;
};

class DictationDesktopTest : public ::testing::Test, public testing::DesktopDeliveryRig {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::speak("hello world this is a dictation test", dir.path() / "speech.wav")) << "espeak-ng is needed";
    ASSERT_EQ(start(), "");
    editor.setText("");
    testing::pumpEvents(0.2);
  }

  files::PrivateTempDir dir{"quillory-dictation-desktop"};
  ShellDesktop desktop{access, inserter, writer};
  recognizer::PocketSphinxRecognizer recognizer;
  LocalTranscriber system{recognizer, qtMainThread()};
  DeviceRecognizers onDevice{system, nullptr};

  // A controller that dictates on the device in English, with no cloud.
  struct LocalDictation {
    explicit LocalDictation(DictationDesktopTest& test)
        : cloud(test.scheduler),
          controller(test.dir.path(), "", defaults, keychain, test.scheduler, cloud, test.onDevice, test.desktop) {}
    MemorySettingsStore defaults;
    // Set before the controller below reads them.
    bool routed = [this] {
      defaults.set("transcriptionRoute", std::string("local"));
      defaults.set("language", std::string("en"));
      return true;
    }();
    MemorySecretStore keychain;
    testing::FakeCloud cloud;
    DesktopController controller;
  };
};

TEST_F(DictationDesktopTest, TheRecordShortcutDictatesIntoTheEditorOnTheDevice) {
  LocalDictation local(*this);
  AppModel& model = local.controller.model;
  HistoryStore& history = local.controller.history;
  testing::FakeCloud& cloud = local.cloud;

  HotKeyController hotKey(keys, scheduler, 1);
  hotKey.action = [&] { model.toggleDictation(); };
  hotKey.registerShortcut(keys::Option, keys::kSpace);
  ASSERT_TRUE(hotKey.isRegistered());

  ASSERT_TRUE(keys.postKey(keys::kSpace, keys::Option));
  ASSERT_TRUE(testing::waitUntil([&] { return model.phase().is(Phase::Kind::recording); }));
  testing::pumpEvents(0.3);  // past the shortcut's echo window
  ASSERT_TRUE(keys.postKey(keys::kSpace, keys::Option));
  ASSERT_TRUE(testing::waitUntil([&] { return !history.items().empty(); }, 30)) << model.statusText();
  ASSERT_TRUE(testing::waitUntil([&] { return model.lastPasteCheck().has_value(); }, 5));
  hotKey.unregister();

  const Transcript& note = history.items().front();
  EXPECT_FALSE(text::trimmed(note.text).empty());  // what PocketSphinx makes of synthetic speech varies
  EXPECT_EQ(note.model, "apple");
  EXPECT_TRUE(note.latency);
  EXPECT_EQ(model.lastPasteCheck(), FieldChange::Landed);
  ASSERT_TRUE(note.delivery);
  EXPECT_EQ(note.delivery->result, Transcript::Delivery::Result::checked);
  EXPECT_EQ(editor.text(), note.text);
  EXPECT_TRUE(cloud.calls.empty());
  EXPECT_TRUE(model.pendingQueue().empty());
}

// xterm exposes nothing to accessibility: the dictation goes in with its paste key (Shift+Insert,
// from the primary selection), and the user and the note are told it could not be checked.
TEST_F(DictationDesktopTest, ADictationIntoXtermArrivesAndIsToldUnchecked) {
  testing::TestTerminal terminal;
  std::string problem;
  ASSERT_TRUE(terminal.start(problem)) << problem;
  ASSERT_TRUE(frontmost.bringToFront("XTerm"));
  LocalDictation local(*this);
  AppModel& model = local.controller.model;

  model.toggleDictation();
  ASSERT_TRUE(testing::waitUntil([&] { return model.phase().is(Phase::Kind::recording); }));
  testing::pumpEvents(0.3);
  model.toggleDictation();
  ASSERT_TRUE(testing::waitUntil([&] { return model.lastPasteCheck().has_value(); }, 30)) << model.statusText();

  const Transcript& note = local.controller.history.items().front();
  ASSERT_FALSE(text::trimmed(note.text).empty());
  EXPECT_TRUE(testing::waitUntil([&] { return terminal.received() == note.text; })) << terminal.received();
  EXPECT_EQ(model.statusDetail(), "Pasted into XTerm — couldn't check it arrived");
  ASSERT_TRUE(note.delivery);
  EXPECT_EQ(note.delivery->bundleID, "XTerm");
  EXPECT_EQ(note.delivery->result, Transcript::Delivery::Result::pasted);
}

// The cloud and hybrid routes against the mock servers: the take goes to the mock transcription
// endpoint (hybrid: after the device failed for a language it has no recogniser for), the
// text is cleaned up through the mock chat endpoint, pasted and read back. A first failure of
// the service leaves the take pending, and the retry delivers it.
TEST_F(DictationDesktopTest, CloudAndHybridRoutesDictateThroughTheMockServices) {
  testing::MockServers servers;
  QNetworkAccessManager manager;
  NetworkSession session(manager, scheduler);
  ServiceHosts hosts;
  hosts.openAIHost = servers.hostAndPort().toStdString();
  hosts.openRouterHost = servers.hostAndPort().toStdString();
  OpenAIClient client(session, hosts);
  OpenAIClientService cloud(client);

  for (const std::string route : {"cloud", "hybrid"}) {
    SCOPED_TRACE(route);
    editor.setText("");
    testing::pumpEvents(0.2);
    MemorySettingsStore defaults;
    defaults.set("transcriptionRoute", route);
    defaults.set("language", std::string("de"));  // no recogniser on the device for it
    defaults.set("baseURL", servers.openAIBase().toStdString());
    defaults.set("autoCleanup", true);
    defaults.set("activeModeID", std::string("tidy"));
    MemorySecretStore keychain;
    keychain.items["openai-api-key"] = "sk-test";
    DesktopController controller(dir.path(), route + "-", defaults, keychain, scheduler, cloud, onDevice, desktop);
    AppModel& model = controller.model;
    HistoryStore& history = controller.history;

    // The service fails the first take (streamed, then plain): it stays pending.
    testing::MockReply failure;
    failure.status = 500;
    failure.body = R"({"error":{"message":"The mock is down."}})";
    servers.http.once("POST", "/v1/audio/transcriptions", failure);
    servers.http.once("POST", "/v1/audio/transcriptions", failure);
    model.toggleDictation();
    ASSERT_TRUE(testing::waitUntil([&] { return model.phase().is(Phase::Kind::recording); }));
    model.toggleDictation();
    ASSERT_TRUE(testing::waitUntil([&] { return model.phase().is(Phase::Kind::failure); }, 20));
    EXPECT_EQ(model.pendingQueue().size(), 1u);
    EXPECT_TRUE(history.items().empty());

    model.retryPending();
    ASSERT_TRUE(testing::waitUntil([&] { return !history.items().empty(); }, 20)) << model.statusText();
    ASSERT_TRUE(testing::waitUntil([&] { return model.lastPasteCheck().has_value(); }, 5));
    const Transcript& note = history.items().front();
    EXPECT_EQ(note.text, "A tidy reply.");
    ASSERT_EQ(note.versions.size(), 1u);
    EXPECT_EQ(note.versions[0].text, "Hello from the mock.");
    EXPECT_EQ(note.delivery->result, Transcript::Delivery::Result::checked);
    EXPECT_EQ(editor.text(), "A tidy reply.");
    EXPECT_TRUE(model.pendingQueue().empty());
    EXPECT_FALSE(controller.log.entries().empty());
  }
}

// The program itself: started with on-device transcription, it takes the record shortcut from
// the keyboard, records speech played into the sound server, types the text into the editor and
// offers its action palette.
TEST_F(DictationDesktopTest, TheProgramDictatesIntoTheEditor) {
  testing::ScopedHome home;
  std::filesystem::create_directories(paths::appConfigDir());
  std::ofstream(paths::appConfigDir() / "settings.json")
      << R"({"transcriptionRoute": "local", "language": "en", "hasCompletedOnboarding": true})";
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");  // its palette, read back below
  program.setProcessEnvironment(environment);
  ASSERT_EQ(testing::startProgram(program), "");
  ASSERT_EQ(testing::dictateThroughTheSoundServer(*this, dir.path() / "speech.wav"), "");

  // The text arrives, and the action palette is offered beside it (for a moment: it closes by
  // itself when left alone).
  bool offered = false;
  const bool arrived = testing::waitUntil(
      [&] {
        offered = offered || testing::findInApp(program.processId(), [](const testing::Node& n) {
                               return n.role == "push button" && n.name == "More…";
                             }).has_value();
        return offered && !text::trimmed(editor.text()).empty();
      },
      40);
  EXPECT_TRUE(arrived) << (text::trimmed(editor.text()).empty() ? "nothing arrived in the editor" : "no palette");
  QProcess latest;
  latest.start(QStringLiteral(QUILLORY_PROGRAM), {"latest-note"});
  ASSERT_TRUE(testing::waitUntil([&] { return latest.state() == QProcess::NotRunning || latest.waitForFinished(10); }, 20));
  EXPECT_EQ(text::trimmed(latest.readAllStandardOutput().toStdString()), text::trimmed(editor.text()));

  program.terminate();
  EXPECT_TRUE(testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10));
}

}  // namespace
}  // namespace quillory

int main(int argc, char** argv) {
  if (const std::string problem = quillory::testing::desktopProblem(); !problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
