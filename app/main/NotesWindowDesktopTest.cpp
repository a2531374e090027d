// The notes window on the desktop harness over the controller and the mock servers: a question
// typed into the command menu through XTest is answered by the mock chat endpoint, streamed in
// with the note it cites; an audio file dropped on the window through XDND (a drag source of the
// test's own on the X server) becomes a note transcribed by the mock endpoint, opened in the
// window.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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
#include "tests/support/TestEnvironment.h"
#include "tests/support/mock-servers/MockServers.h"

// Last: the X headers define macros (None, Bool, Status...) that the headers above must not see.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace quillory {
namespace {

// A drag of one file from a window of the test's own X connection onto a window, by the XDND
// protocol (version 5): enter, position, the target's status, drop, the file's address handed
// over through the selection, and the target's finish. The target is this process's window, and
// Qt waits for the selection inside its loop: the drag runs on a thread of its own (touching
// only its own X connection) while the main thread runs the Qt loop.
class XdndDrag {
 public:
  XdndDrag() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    source_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
  }
  ~XdndDrag() {
    if (display_ == nullptr) return;
    XDestroyWindow(display_, source_);
    XCloseDisplay(display_);
  }

  // Empty when the target took the drop and finished; else what went wrong.
  std::string drop(unsigned long target, const QString& uriList, int x, int y) {
    std::string result;
    std::atomic<bool> done = false;
    std::thread dragging([&] {
      result = dragTo(target, uriList.toUtf8(), x, y);
      done = true;
    });
    testing::waitUntil([&] { return done.load(); }, 30);
    dragging.join();
    return result;
  }

 private:
  std::string dragTo(unsigned long target, const QByteArray& data, int x, int y) {
    if (display_ == nullptr) return "no X display";
    const Atom selection = atom("XdndSelection");
    const Atom uriType = atom("text/uri-list");
    XSetSelectionOwner(display_, selection, source_, CurrentTime);
    send(target, "XdndEnter", {long(source_), 5L << 24, long(uriType), 0, 0});
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display_, target, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
    send(target, "XdndPosition", {long(source_), 0, long((rootX << 16) | rootY), CurrentTime, long(atom("XdndActionCopy"))});
    bool accepted = false;
    if (!waitFor("XdndStatus", [&](const XClientMessageEvent& m) { accepted = (m.data.l[1] & 1) != 0; })) {
      return "the window never answered the drag";
    }
    if (!accepted) return "the window refused the drag";
    send(target, "XdndDrop", {long(source_), 0, CurrentTime, 0, 0});
    bool finished = false;
    poll([&] {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == SelectionRequest) answer(event.xselectionrequest, uriType, data);
        if (event.type == ClientMessage && event.xclient.message_type == atom("XdndFinished")) finished = true;
      }
      return finished;
    });
    return finished ? std::string() : "the window did not finish the drop";
  }

  // Checks `done` every 20 ms for up to 10 s.
  static bool poll(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  Atom atom(const char* name) { return XInternAtom(display_, name, False); }

  void send(unsigned long target, const char* type, std::array<long, 5> data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = atom(type);
    event.xclient.format = 32;
    for (std::size_t i = 0; i < data.size(); ++i) event.xclient.data.l[i] = data[i];
    XSendEvent(display_, target, False, NoEventMask, &event);
    XFlush(display_);
  }

  bool waitFor(const char* type, const std::function<void(const XClientMessageEvent&)>& seen) {
    bool found = false;
    poll([&] {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == ClientMessage && event.xclient.message_type == atom(type)) {
          seen(event.xclient);
          found = true;
        }
      }
      return found;
    });
    return found;
  }

  void answer(const XSelectionRequestEvent& request, Atom uriType, const QByteArray& data) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    if (request.target == uriType) {
      XChangeProperty(display_, request.requestor, request.property, uriType, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
      reply.xselection.property = request.property;
    }
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
  }

  Display* display_ = nullptr;
  Window source_ = 0;
};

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
  XdndDrag drag;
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
  EXPECT_EQ(history.items().front().text, "Hello from the mock.");
  EXPECT_TRUE(testing::waitUntil(
      [&] { return notesWindow->workspace()->selection() == std::optional(history.items().front().id); }, 5))
      << "the new note was not opened";
}

}  // namespace
}  // namespace quillory

