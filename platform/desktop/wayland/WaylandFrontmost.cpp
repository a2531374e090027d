#include "platform/desktop/wayland/WaylandFrontmost.h"

#include <wayland-client.h>

#include <algorithm>
#include <cctype>

#include "platform/desktop/wayland/KWinActiveWindow.h"
#include "platform/wayland/WaylandConnection.h"
#include "platform/wayland/wlr-foreign-toplevel-management-unstable-v1-client.h"

namespace quillory {
namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// The application's own name in a reverse-DNS application id: "kwrite" in "org.kde.kwrite".
std::string lastComponent(const std::string& appId) {
  const auto dot = appId.rfind('.');
  return dot == std::string::npos ? appId : appId.substr(dot + 1);
}

}  // namespace

std::optional<RunningApplication> joinFrontmost(const std::optional<Toplevel>& activated,
                                                const std::optional<RunningApplication>& accessible) {
  if (!activated) return std::nullopt;
  RunningApplication front;
  front.identifier = activated->appId;
  front.name = activated->appId.empty() ? activated->title : activated->appId;
  front.title = activated->title;
  front.pid = activated->pid;
  if (accessible) {
    const bool sameProcess = activated->pid > 0 && accessible->pid == activated->pid;
    const bool sameWindow = !activated->title.empty() && accessible->title == activated->title;
    // Qt names a Wayland window by its desktop file ("org.kde.kwrite") and its accessible
    // application by the program ("kwrite").
    const std::string shortId = lastComponent(activated->appId);
    const bool sameApplication =
        !shortId.empty() &&
        (sameIgnoringCase(accessible->identifier, activated->appId) || sameIgnoringCase(accessible->name, activated->appId) ||
         sameIgnoringCase(accessible->identifier, shortId) || sameIgnoringCase(accessible->name, shortId));
    if (sameProcess || sameWindow || sameApplication) {
      front.pid = accessible->pid;
      if (!accessible->name.empty()) front.name = accessible->name;
      if (front.identifier.empty()) front.identifier = accessible->identifier;
    }
  }
  return front;
}

struct WaylandFrontmost::Listeners {
  static void toplevel(void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* proxy) {
    auto* self = static_cast<WaylandFrontmost*>(data);
    auto handle = std::make_unique<Handle>();
    handle->proxy = proxy;
    zwlr_foreign_toplevel_handle_v1_add_listener(proxy, &kHandle, self);
    self->handles_[proxy] = std::move(handle);
  }
  static void finished(void* data, zwlr_foreign_toplevel_manager_v1* manager) {
    auto* self = static_cast<WaylandFrontmost*>(data);
    zwlr_foreign_toplevel_manager_v1_destroy(manager);
    self->manager_ = nullptr;
  }

  static Handle* handleOf(void* data, zwlr_foreign_toplevel_handle_v1* proxy) {
    auto& handles = static_cast<WaylandFrontmost*>(data)->handles_;
    auto found = handles.find(proxy);
    return found == handles.end() ? nullptr : found->second.get();
  }
  static void title(void* data, zwlr_foreign_toplevel_handle_v1* proxy, const char* title) {
    if (Handle* handle = handleOf(data, proxy)) handle->pending.title = title;
  }
  static void appId(void* data, zwlr_foreign_toplevel_handle_v1* proxy, const char* appId) {
    if (Handle* handle = handleOf(data, proxy)) handle->pending.appId = appId;
  }
  static void outputEnter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
  static void outputLeave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
  static void state(void* data, zwlr_foreign_toplevel_handle_v1* proxy, wl_array* states) {
    Handle* handle = handleOf(data, proxy);
    if (handle == nullptr) return;
    handle->pendingActivated = false;
    const auto* values = static_cast<const std::uint32_t*>(states->data);
    for (std::size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i) {
      if (values[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED) handle->pendingActivated = true;
    }
  }
  static void done(void* data, zwlr_foreign_toplevel_handle_v1* proxy) {
    auto* self = static_cast<WaylandFrontmost*>(data);
    Handle* handle = handleOf(data, proxy);
    if (handle == nullptr) return;
    const bool nowActivated = handle->pendingActivated && !handle->activated;
    const bool before = handle->activated;
    const Toplevel shownBefore = handle->shown;
    handle->shown = handle->pending;
    handle->activated = handle->pendingActivated;
    if (nowActivated) handle->activatedAt = ++self->activations_;
    if (before != handle->activated || (handle->activated && !(shownBefore == handle->shown))) self->changed();
  }
  static void closed(void* data, zwlr_foreign_toplevel_handle_v1* proxy) {
    auto* self = static_cast<WaylandFrontmost*>(data);
    auto found = self->handles_.find(proxy);
    if (found == self->handles_.end()) return;
    const bool wasActivated = found->second->activated;
    zwlr_foreign_toplevel_handle_v1_destroy(proxy);
    self->handles_.erase(found);
    if (wasActivated) self->changed();
  }
  static void parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

  static constexpr zwlr_foreign_toplevel_manager_v1_listener kManager = {&toplevel, &finished};
  static constexpr zwlr_foreign_toplevel_handle_v1_listener kHandle = {
      &title, &appId, &outputEnter, &outputLeave, &state, &done, &closed, &parent};
};

WaylandFrontmost::WaylandFrontmost(WaylandConnection& connection, Frontmost& accessible, KWinActiveWindow* kwin)
    : connection_(connection), accessible_(accessible), kwin_(kwin) {
  manager_ = connection_.bindForeignToplevels();
  if (manager_ == nullptr) {
    if (kwin_ != nullptr) kwin_->onChange = [this] { changed(); };
    return;
  }
  zwlr_foreign_toplevel_manager_v1_add_listener(manager_, &Listeners::kManager, this);
  // The toplevels that exist now, then their descriptions.
  connection_.roundtrip();
  connection_.roundtrip();
  accessible_.setOnChange([this](const RunningApplication&) { changed(); });
}

WaylandFrontmost::~WaylandFrontmost() {
  if (kwin_ != nullptr) kwin_->onChange = nullptr;
  accessible_.setOnChange(nullptr);
  for (auto& [proxy, handle] : handles_) zwlr_foreign_toplevel_handle_v1_destroy(proxy);
  if (manager_ != nullptr) zwlr_foreign_toplevel_manager_v1_destroy(manager_);
  connection_.flush();
}

bool WaylandFrontmost::tellsActivation() const {
  return manager_ != nullptr || (kwin_ != nullptr && kwin_->isReporting());
}

std::optional<Toplevel> WaylandFrontmost::activatedToplevel() const {
  if (manager_ == nullptr) return kwin_ != nullptr ? kwin_->activated() : std::nullopt;
  const Handle* latest = nullptr;
  for (const auto& [proxy, handle] : handles_) {
    if (handle->activated && (latest == nullptr || handle->activatedAt > latest->activatedAt)) latest = handle.get();
  }
  if (latest == nullptr) return std::nullopt;
  return latest->shown;
}

std::optional<RunningApplication> WaylandFrontmost::frontmost() {
  if (!tellsActivation()) return accessible_.frontmost();
  // What the compositor sent since the loop last looked.
  if (manager_ != nullptr) connection_.dispatch();
  const auto activated = activatedToplevel();
  if (!activated) return std::nullopt;
  return joinFrontmost(activated, accessible_.frontmost());
}

void WaylandFrontmost::changed() {
  if (!onChange_ || !tellsActivation()) return;
  const auto activated = activatedToplevel();
  if (!activated) {
    last_.reset();
    return;
  }
  auto now = joinFrontmost(activated, accessible_.frontmost());
  if (last_ == now) return;
  last_ = now;
  onChange_(*now);
}

void WaylandFrontmost::setOnChange(std::function<void(const RunningApplication&)> onChange) {
  onChange_ = std::move(onChange);
  if (manager_ != nullptr) return;  // the constructor sends AT-SPI's changes through changed()
  // Until KWin's script reports (or without it), AT-SPI's changes are the changes.
  accessible_.setOnChange([this](const RunningApplication& app) {
    if (tellsActivation()) return changed();
    if (onChange_) onChange_(app);
  });
}

bool WaylandFrontmost::bringToFront(const std::string& identifier) {
  if (manager_ == nullptr) {
    const auto front = frontmost();
    return front && front->identifier == identifier;
  }
  if (const auto front = frontmost(); front && front->identifier == identifier) return true;
  const Handle* target = nullptr;
  for (const auto& [proxy, handle] : handles_) {
    if (handle->shown.appId == identifier && (target == nullptr || handle->activatedAt > target->activatedAt)) {
      target = handle.get();
    }
  }
  if (target == nullptr || connection_.seat() == nullptr) return false;
  zwlr_foreign_toplevel_handle_v1_activate(target->proxy, connection_.seat());
  // The compositor answers with the toplevel's new state once it has handled the request.
  connection_.roundtrip();
  connection_.roundtrip();
  const auto front = frontmost();
  return front && front->identifier == identifier;
}

}  // namespace quillory
