/*
 * Forwards calls to real windows that the kit makes on demand. Every constructor hands LazyWindow
 * a function that makes the window; methods that go through get() may run it, and methods that go
 * through made() act only on a window that exists. When get() gives null the call is dropped, and
 * the next one through get() asks the module again. The update and first-run windows have rules of
 * order besides: the first must stay the controller's window, the second needs services that are
 * set later.
 */
#include "app/window-kit/LazyWindows.h"

namespace quillory {

LazySettingsWindow::LazySettingsWindow(WindowModule& module, SettingsContext context, WindowKit::Hooks hooks)
    : window_(module, [context = std::move(context), hooks = std::move(hooks)](WindowKit& kit) {
        // The function holds its own copies, because it may run long after the constructor's
        // arguments are gone.
        return kit.makeSettingsWindow(context, hooks);
      }) {}

void LazySettingsWindow::show() {
  if (SettingsWindow* window = window_.get()) window->show();
}

void LazySettingsWindow::showPage(SettingsSection section, const SettingsPage& page) {
  if (SettingsWindow* window = window_.get()) window->showPage(section, page);
}

void LazySettingsWindow::close() {
  if (SettingsWindow* window = window_.made()) window->close();
}

LazyNotesWindow::LazyNotesWindow(WindowModule& module, NotesWindow::Services services)
    : window_(module, [services = std::move(services)](WindowKit& kit) { return kit.makeNotesWindow(services); }) {}

void LazyNotesWindow::show(const std::optional<Uuid>& note) {
  if (NotesWindow* window = window_.get()) window->show(note);
}

void LazyNotesWindow::close() {
  if (NotesWindow* window = window_.made()) window->close();
}

LazyOnboardingWindow::LazyOnboardingWindow(WindowModule& module, WindowKit::Hooks hooks)
    : window_(module, [this, hooks = std::move(hooks)](WindowKit& kit) {
        // services_ is read when the window is made, not when this object is built; show() has
        // checked by then that it is set.
        return kit.makeOnboardingWindow(hooks, *services_);
      }) {}

void LazyOnboardingWindow::setServices(OnboardingModel::Services services) { services_.emplace(services); }

void LazyOnboardingWindow::show() {
  if (!services_) return;
  if (OnboardingWindow* window = window_.get()) window->show();
}

void LazyOnboardingWindow::close() {
  if (OnboardingWindow* window = window_.made()) window->close();
}

void LazyOnboardingWindow::shutdown() {
  // The window goes before the services its model works with. With services_ empty show() returns
  // early, so no window is made again unless setServices() is called.
  window_.reset();
  services_.reset();
}

LazyUpdateWindow::LazyUpdateWindow(WindowModule& module, UpdateController& updates, WindowKit::Hooks hooks)
    : updates_(updates), window_(module, [this, hooks = std::move(hooks)](WindowKit& kit) {
        auto window = kit.makeUpdateWindow(updates_, hooks);
        // The real window took the controller's place: this one stays in front of it.
        updates_.setWindow(this);
        return window;
      }) {
  updates_.setWindow(this);
}

LazyUpdateWindow::~LazyUpdateWindow() {
  // The real window goes first, so whatever its end does to the controller's window, the
  // controller is left with null and no pointer to this object.
  window_.reset();
  updates_.setWindow(nullptr);
}

void LazyUpdateWindow::show() {
  if (UpdateController::Window* window = window_.get()) window->show();
}

void LazyUpdateWindow::close() {
  if (UpdateController::Window* window = window_.made()) window->close();
}

bool LazyUpdateWindow::isVisible() const {
  const UpdateController::Window* window = window_.made();
  return window != nullptr && window->isVisible();
}

LazyCommandBar::LazyCommandBar(WindowModule& module, CommandBarWindowParts parts)
    : window_(module, [parts = std::move(parts)](WindowKit& kit) { return kit.makeCommandBar(parts); }) {}

bool LazyCommandBar::isShown() const {
  const CommandBar* bar = window_.made();
  return bar != nullptr && bar->isShown();
}

void LazyCommandBar::toggleFromShortcut() {
  if (CommandBar* bar = window_.made()) bar->toggleFromShortcut();
}

void LazyCommandBar::show(CommandBarOpening opening, std::optional<std::uint16_t> holdKeyCode,
                          std::optional<Rect> anchor) {
  if (CommandBar* bar = window_.get()) bar->show(std::move(opening), holdKeyCode, anchor);
}

void LazyCommandBar::runInstruction(const std::string& instruction) {
  if (CommandBar* bar = window_.made()) bar->runInstruction(instruction);
}

LazyActionPalette::LazyActionPalette(WindowModule& module, ActionPaletteWindowParts parts)
    : window_(module, [parts = std::move(parts)](WindowKit& kit) { return kit.makeActionPalette(parts); }) {}

void LazyActionPalette::show(PaletteSession session) {
  // The session is moved only when there is a palette; otherwise the call ends here and the
  // session is dropped.
  if (ActionPalette* palette = window_.get()) palette->show(std::move(session));
}

void LazyActionPalette::dismiss(bool runHook) {
  if (ActionPalette* palette = window_.made()) palette->dismiss(runHook);
}

void LazyActionPalette::resignKey() {
  if (ActionPalette* palette = window_.made()) palette->resignKey();
}

}  // namespace quillory
