/*
 * Builds the notes window with its models on the first show, reuses them while it is open, and
 * takes them down when it is hidden. Window and models live and go together: build makes them all,
 * closed releases them all, so a set window_ means that workspace_ is set too. The view holds bare
 * pointers to the models, which is why each way of ending destroys the view first and the models
 * after it.
 */
#include "app/notes-window/HistoryWindowController.h"


#include "app/audio/qml/ImportCard.h"
#include "app/i18n/Localized.h"
#include "app/ui-kit/FitWindowOnScreen.h"
#include "app/ui-kit/FixedWindow.h"
#include "app/ui-kit/UiKitModule.h"
#include "platform/log/Logger.h"

// Stays outside the namespace because Q_INIT_RESOURCE declares a function that must be found at
// global scope.
static void initNotesWindowQml() {
  Q_INIT_RESOURCE(notes_window_qml);
  Q_INIT_RESOURCE(notes_window_qml_compiled);
}

namespace quillory {

void registerNotesWindowViews() {
  registerUiKit();
  initNotesWindowQml();
}

HistoryWindowController::HistoryWindowController(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), frame_(services_.defaults, QStringLiteral("NotesWindow")) {}

HistoryWindowController::~HistoryWindowController() {
  // ask_ is null when the window was never shown or is already closed; otherwise a running
  // question is stopped while its model still exists.
  if (ask_) ask_->cancel();
  if (window_) {
    // Cut first, so that hiding the window during its destruction can't call closed() on a
    // controller that is half gone.
    disconnect(window_.get(), nullptr, this, nullptr);
    window_.reset();
  }
  // Deletes still waiting for their undo are carried out now, as no undo can come after this.
  if (workspace_) workspace_->flushPendingDeletes();
}

void HistoryWindowController::show(const std::optional<Uuid>& note) {
  if (window_) {
    // The open window keeps its models and its place; the workspace is only pointed at the given
    // note.
    workspace_->attach(note);
  } else {
    build(note);
  }
  window_->show();
  window_->raise();
  window_->requestActivate();
  if (services_.closeMenuBarPanel) {
    // With a post service the panel is closed in a later call, after this show has returned;
    // without one it is closed right here.
    if (services_.post) {
      services_.post(services_.closeMenuBarPanel);
    } else {
      services_.closeMenuBarPanel();
    }
  }
}

void HistoryWindowController::close() {
  if (window_) window_->close();
}

void HistoryWindowController::build(const std::optional<Uuid>& note) {
  registerNotesWindowViews();
  workspace_ = std::make_unique<NotesWorkspace>(NotesWorkspace::Services{
      .notes = services_.notes,
      .scheduler = services_.scheduler,
      .host = &services_.host,
      .makeImport = services_.makeImport});
  // The list is made on the workspace's thread while the models and the view are made here; its
  // rows come back as a queued call, after the view.
  workspace_->attach(note);
  detail_ = std::make_unique<NoteDetailModel>(*workspace_, services_.notes, &services_.host);
  insights_ = std::make_unique<InsightsModel>(services_.notes, services_.scheduler);
  ask_ = std::make_unique<AskNotesModel>(*workspace_, services_.notes, &services_.host, services_.scheduler);
  commandMenu_ = std::make_unique<NotesCommandMenuModel>(*workspace_, services_.notes, *ask_, &services_.host);
  fonts_ = std::make_unique<AppFontsLease>();
  window_ = std::make_unique<QQuickView>();
  QQuickView* window = window_.get();
  window->setTitle(localizedQ("Quillory"));
  window->setResizeMode(QQuickView::SizeRootObjectToView);
  window->setMinimumSize({kMinimumWidth, kMinimumHeight});
  window->resize(kWidth, kHeight);
  // Must come before setSource, which creates the root object: initial properties are applied only
  // at that creation.
  window->setInitialProperties({{"workspace", QVariant::fromValue<QObject*>(workspace_.get())},
                                {"detail", QVariant::fromValue<QObject*>(detail_.get())},
                                {"insights", QVariant::fromValue<QObject*>(insights_.get())},
                                {"ask", QVariant::fromValue<QObject*>(ask_.get())},
                                {"commandMenu", QVariant::fromValue<QObject*>(commandMenu_.get())},
                                {"host", QVariant::fromValue<QObject*>(&services_.host)},
                                {"importCardUrl", importCardUrl()}});
  window->setSource(QUrl(QStringLiteral("qrc:/notes-window/NotesWindowView.qml")));
  // A failed load is logged error by error and the build goes on, so window_ is set either way.
  if (window->status() == QQuickView::Error) {
    for (const QQmlError& error : window->errors()) {
      Logger("com.brindle", "notes").error("notes window: " + error.toString().toStdString());
    }
  }
  paintWithCanvas(*window);
  if (frame_.restore(*window)) {
    keepWindowOnScreen(*window);
  } else {
    fitWindowOnScreen(*window);
  }
  // Follows only after the frame is restored or fitted, so the window is already in its place.
  frame_.follow(*window);
  // Hiding is what counts as closing. The comparison ignores a window that the controller has
  // already let go of.
  connect(window, &QWindow::visibleChanged, this, [this, window](bool visible) {
    if (!visible && window == window_.get()) closed();
  });
}

void HistoryWindowController::closed() {
  workspace_->flushPendingDeletes();
  // The next show builds a new window and workspace; the view goes first, later in the loop.
  QQuickView* window = window_.release();
  disconnect(window, nullptr, this, nullptr);
  window->deleteLater();
  NotesWorkspace* workspace = workspace_.release();
  NoteDetailModel* detail = detail_.release();
  InsightsModel* insights = insights_.release();
  AskNotesModel* ask = ask_.release();
  NotesCommandMenuModel* commandMenu = commandMenu_.release();
  AppFontsLease* fonts = fonts_.release();
  // destroyed is emitted from the QObject destructor, when the QQuickView part and its QML objects
  // are gone, so nothing on screen reads the models any more. The lambda captures the pointers,
  // not the controller, and so works even if the controller has gone by then.
  QObject::connect(window, &QObject::destroyed, [workspace, detail, insights, ask, commandMenu, fonts] {
    delete fonts;
    // The reverse of the order in build: the command menu refers to ask and workspace, and the
    // detail model to the workspace, which therefore goes last.
    delete commandMenu;
    delete ask;
    delete insights;
    delete detail;
    delete workspace;
  });
}

}  // namespace quillory

// The meta-object code stays in this object: only the windows' module links it, never the program.
#include "moc_HistoryWindowController.cpp"
