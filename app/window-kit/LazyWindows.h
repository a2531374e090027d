#pragma once
// The program's windows before they exist: each stands for one window behind its interface, keeps
// what the window is made with, and has the kit make the real one at the first call that needs
// it (a call that needs none, such as closing a window never shown, opens nothing). When the
// module cannot be opened the calls show nothing. Main thread.
#include <functional>
#include <memory>
#include <optional>

#include "app/window-kit/WindowKit.h"
#include "app/window-kit/WindowModule.h"

namespace quillory {

// One window, made by the kit when first asked for.
template <typename Window>
class LazyWindow {
 public:
  using Make = std::function<std::unique_ptr<Window>(WindowKit&)>;
  LazyWindow(WindowModule& module, Make make) : module_(module), make_(std::move(make)) {}

  // The window, made now when there is none yet; null when the module cannot be had.
  Window* get() {
    if (!window_) {
      if (WindowKit* kit = module_.kit()) window_ = make_(*kit);
    }
    return window_.get();
  }
  // The window when it was made, else null.
  Window* made() const { return window_.get(); }
  void reset() { window_.reset(); }

 private:
  WindowModule& module_;
  Make make_;
  std::unique_ptr<Window> window_;
};

class LazySettingsWindow final : public SettingsWindow {
 public:
  LazySettingsWindow(WindowModule& module, SettingsContext context, WindowKit::Hooks hooks);
  void show() override;
  void showPage(SettingsSection section, const SettingsPage& page) override;
  void close() override;

 private:
  LazyWindow<SettingsWindow> window_;
};

class LazyNotesWindow final : public NotesWindow {
 public:
  LazyNotesWindow(WindowModule& module, NotesWindow::Services services);
  void show(const std::optional<Uuid>& note) override;
  void close() override;

 private:
  LazyWindow<NotesWindow> window_;
};

class LazyOnboardingWindow final : public OnboardingWindow {
 public:
  LazyOnboardingWindow(WindowModule& module, WindowKit::Hooks hooks);
  // What the window's model works with; nothing shows before this is set. The controller's model
  // exists only after it got this object as its window.
  void setServices(OnboardingModel::Services services);
  void show() override;
  void close() override;
  // Destroys the window and its model at once and shows nothing more: before the objects the
  // model works with go, at the end of the program.
  void shutdown();

 private:
  std::optional<OnboardingModel::Services> services_;
  LazyWindow<OnboardingWindow> window_;
};

// The update controller's window: it stays the controller's window, the real one behind it.
class LazyUpdateWindow final : public UpdateController::Window {
 public:
  LazyUpdateWindow(WindowModule& module, UpdateController& updates, WindowKit::Hooks hooks);
  ~LazyUpdateWindow() override;
  void show() override;
  void close() override;
  bool isVisible() const override;

 private:
  UpdateController& updates_;
  LazyWindow<UpdateController::Window> window_;
};

class LazyCommandBar final : public CommandBar {
 public:
  LazyCommandBar(WindowModule& module, CommandBarWindowParts parts);
  bool isShown() const override;
  void toggleFromShortcut() override;
  void show(CommandBarOpening opening, std::optional<std::uint16_t> holdKeyCode, std::optional<Rect> anchor) override;
  void runInstruction(const std::string& instruction) override;

 private:
  LazyWindow<CommandBar> window_;
};

class LazyActionPalette final : public ActionPalette {
 public:
  LazyActionPalette(WindowModule& module, ActionPaletteWindowParts parts);
  void show(PaletteSession session) override;
  void dismiss(bool runHook) override;
  void resignKey() override;

 private:
  LazyWindow<ActionPalette> window_;
};

}  // namespace quillory
