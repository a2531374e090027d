// The notes window on the desktop harness over the controller and the mock servers: a question
// typed into the command menu through XTest is answered by the mock chat endpoint, streamed in
// with the note it cites; an audio file dropped on the window through XDND (a drag source of the
// test's own on the X server) becomes a note transcribed by the mock endpoint, opened in the
// window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QNetworkAccessManager>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include "app/audio/ImportJob.h"
#include "app/cloud/NetworkSession.h"
#include "app/cloud/SecretStore.h"
#include "app/dictation/AppModel.h"
#include "app/dictation/ControllerDoubles.h"
#include "app/dictation/ModelImportHost.h"
#include "app/main/ProgramServices.h"
#include "app/notes-model/RequestLog.h"
#include "app/notes-model/UsageStatistics.h"
#include "app/notes-window/AskNotesModel.h"
#include "app/notes-window/HistoryWindowController.h"
#include "app/shell/DesktopDeliveryRig.h"
#include "app/ui-kit/TestWav.h"
#include "app/windows/AppModelNotesWindowHost.h"
#include "platform/defaults/MemorySettingsStore.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/input/KeyCodes.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/desktop/XdndDrag.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/mock-servers/MockServers.h"

#include <X11/keysym.h>

namespace quillory {
namespace {

class NotesWindowDesktopTest : public ::testing::Test, public testing::DesktopDeliveryRig {
 protected:
  void SetUp() override {
    ASSERT_EQ(start(), "");
    defaults.set("transcriptionRoute", std::string("cloud"));
    defaults.set("baseURL", servers.openAIBase().toStdString());
    defaults.set("language", std::string("en"));
    keychain.items["openai-api-key"] = "sk-test";
    hosts.openAIHost = servers.hostAndPort().toStdString();
    hosts.openRouterHost = servers.hostAndPort().toStdString();
    model = std::make_unique<AppModel>(AppModel::Services{.defaults = defaults,
                                                          .keychain = keychain,
                                                          .scheduler = scheduler,
                                                          .recorder = recorder,
                                                          .audio = audio,
                                                          .history = history,
                                                          .usage = usage,
                                                          .requestLog = log,
                                                          .cloud = cloud,
                                                          .onDevice = onDevice,
                                                          .desktop = desktop});
    host = std::make_unique<AppModelNotesWindowHost>(*model, cloud, nullptr, audio, nullptr, [] {});
    importHost = std::make_shared<ModelImportHost>(*model, history, audio);
    notesWindow = std::make_unique<HistoryWindowController>(HistoryWindowController::Services{
        .notes = history,
        .scheduler = scheduler,
        .defaults = defaults,
        .host = *host,
        .makeImport = [this](const std::filesystem::path& file, std::function<void(ImportJob&)> finished) {
          return std::make_unique<ImportJob>(file, importHost, qtMainThread(), std::move(finished));
        }});
  }
  void TearDown() override {
    // A window closed in the test is deleted later, with the models that use the host and model.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    notesWindow.reset();
    host.reset();
    model.reset();
  }

  // Shows the window and waits until it has the keyboard.
  QQuickView& showWindow() {
    notesWindow->show();
    QQuickView& window = *notesWindow->window();
    testing::waitUntil([&] { return window.isExposed() && window.isActive(); }, 10);
    testing::pumpEvents(0.3);
    return window;
  }

  void type(const std::string& text, std::int64_t modifiers = 0) {
    for (const char c : text) {
      const auto code = keys::keyCodeForKeysym(static_cast<unsigned long>(c));
      ASSERT_TRUE(code) << c;
      ASSERT_TRUE(keys.postKey(*code, modifiers));
      testing::pumpEvents(0.02);
    }
  }
  void press(unsigned long keysym, std::int64_t modifiers = 0) {
    const auto code = keys::keyCodeForKeysym(keysym);
    ASSERT_TRUE(code);
    ASSERT_TRUE(keys.postKey(*code, modifiers));
    testing::pumpEvents(0.05);
  }

  files::PrivateTempDir dir{"quillory-notes-window-desktop"};
  testing::MockServers servers;
  MemorySettingsStore defaults;
  MemorySecretStore keychain;
  QNetworkAccessManager manager;
  NetworkSession session{manager, scheduler};
  ServiceHosts hosts;
  OpenAIClient client{session, hosts};
  OpenAIClientService cloud{client};
  testing::FakeRecorder recorder{scheduler, dir.path()};
  testing::FakeOnDevice onDevice{scheduler};
  AudioStore audio{dir.path() / "store"};
  HistoryStore history{[this] {
    HistoryStore::Options options;
    options.file = dir.path() / "notes.json";
    return options;
  }()};
  UsageStatistics usage{defaults, scheduler};
  RequestLog log{defaults};
  ShellDesktop desktop{access, inserter, writer};
  std::unique_ptr<AppModel> model;
  std::unique_ptr<AppModelNotesWindowHost> host;
  std::shared_ptr<ModelImportHost> importHost;
  std::unique_ptr<HistoryWindowController> notesWindow;
};

// Ctrl+K, a question typed into the menu, Ctrl+Return: the answer streams in from the mock chat
// endpoint and the note it cites is listed under it.
TEST_F(NotesWindowDesktopTest, AQuestionIsAnsweredFromTheNotesWithItsCitation) {
  history.add(Transcript::make("Groceries: lemons, oat milk and bread", std::chrono::system_clock::now(), 2, "m"));
  history.add(Transcript::make("The launch moves to March; Priya owns the checklist", std::chrono::system_clock::now(), 2, "m"));
  servers.chatReply = QStringLiteral("The launch moves to March [1].");
  QQuickView& window = showWindow();
  auto* ask = qobject_cast<AskNotesModel*>(window.rootObject()->property("ask").value<QObject*>());
  ASSERT_NE(ask, nullptr);

  press(XK_k, keys::Control);
  ASSERT_TRUE(testing::waitUntil([&] { return notesWindow->workspace()->isCommandMenuOpen(); }, 5))
      << "Ctrl+K did not open the command menu";
  type("when is the launch");
  press(XK_Return, keys::Control);
  ASSERT_TRUE(testing::waitUntil([&] { return !ask->isAsking() && !ask->question().isEmpty(); }, 20))
      << "no answer came";
  EXPECT_EQ(ask->error(), "");
  EXPECT_EQ(ask->question(), "when is the launch");
  EXPECT_EQ(ask->answer(), "The launch moves to March [1].");
  ASSERT_EQ(ask->citedSources().size(), 1);
  EXPECT_EQ(ask->citedSources()[0].toMap()["title"].toString().left(15), "The launch move");

  // Escape closes the menu.
  press(XK_Escape);
  EXPECT_TRUE(testing::waitUntil([&] { return !notesWindow->workspace()->isCommandMenuOpen(); }, 5));
}

// A rewrite of the selected note goes to the mock chat endpoint; its review compares the words,
// and Escape on the window puts the text back.
TEST_F(NotesWindowDesktopTest, ARewriteIsReviewedComparedAndUndoneWithEscape) {
  const Transcript note = Transcript::make("buy lemons and milk", std::chrono::system_clock::now(), 2, "m");
  history.add(note);
  servers.chatReply = QStringLiteral("Buy lemons and oat milk.");
  showWindow();
  NotesWorkspace& workspace = *notesWindow->workspace();
  ASSERT_EQ(workspace.selection(), std::optional(note.id));
  workspace.rewrite(QString::fromStdString(note.id.string()), QStringLiteral("tidy"));
  ASSERT_TRUE(testing::waitUntil([&] { return !workspace.reviewNoteId().isEmpty(); }, 20))
      << "no review opened: " << model->phase().message << " / " << history.find(note.id)->text;
  EXPECT_EQ(history.find(note.id)->text, "Buy lemons and oat milk.");
  workspace.toggleComparing();
  auto* detail = qobject_cast<NoteDetailModel*>(notesWindow->window()->rootObject()->property("detail").value<QObject*>());
  ASSERT_NE(detail, nullptr);
  const QVariantList words = detail->comparison(workspace.reviewBeforeText());
  EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const QVariant& word) {
    return word.toMap()["kind"] == "added" && word.toMap()["word"] == "oat";
  }));

  press(XK_Escape);
  EXPECT_TRUE(testing::waitUntil([&] { return workspace.reviewNoteId().isEmpty(); }, 5)) << "Escape left the review open";
  EXPECT_EQ(history.find(note.id)->text, "buy lemons and milk");
}

// A sound file dragged from another X client onto the window becomes a note: transcribed by the
// mock endpoint, stored and opened in the window.
TEST_F(NotesWindowDesktopTest, AnAudioFileDroppedOnTheWindowBecomesANote) {
  const std::filesystem::path file = dir.path() / "Interview.wav";
  testing::writeWav(file, 1, 16000 * 2, [](int f, int) { return 0.5 * std::sin(f / 20.0); });
  QQuickView& window = showWindow();
  testing::XdndDrag drag;
  EXPECT_EQ(drag.drop(window.winId(), QUrl::fromLocalFile(QString::fromStdString(file.string())).toString() + "\r\n",
                      window.width() / 2, window.height() / 2),
            "");
  const auto stage = [&] {
    std::string stages;
    for (const auto& job : notesWindow->workspace()->importJobs()) {
      stages += std::to_string(int(job->stage().kind)) + " " + job->stage().message + "; ";
    }
    return stages;
  };
  ASSERT_TRUE(testing::waitUntil([&] { return history.count() == 1; }, 30)) << "no note was made of the file: " << stage();
  ASSERT_FALSE(history.items().empty());
  EXPECT_EQ(history.items().front().text, "Hello from the mock.");
  EXPECT_TRUE(testing::waitUntil(
      [&] { return notesWindow->workspace()->selection() == std::optional(history.items().front().id); }, 5))
      << "the new note was not opened";
}

}  // namespace
}  // namespace quillory

