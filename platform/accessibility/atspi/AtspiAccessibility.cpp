#include "platform/accessibility/atspi/AtspiAccessibility.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

#include "platform/accessibility/atspi/AtspiLibrary.h"
#include "platform/accessibility/atspi/AtspiSupport.h"
#include "platform/gobject/GObjectLibrary.h"
#include "platform/gobject/GioLibrary.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

using atspi::busName;
using atspi::Error;
using atspi::GObjectRef;
using atspi::hasActiveWindow;
using atspi::hasState;
using atspi::isOwn;
using atspi::ref;

constexpr int kDefaultTimeoutMs = 800;  // the library's own default for a call
// The library gives an application it has just learnt of this long on top of each bound. It learns
// of every application at this program's start, so a hung one would hold up the first calls of
// the start and of the shortcut for 15 s: none is given.
constexpr int kStartupTimeMs = 0;
constexpr int kDeliveryTimeoutMs = 250;
constexpr int kSearchLimit = 4000;      // elements visited at most while looking for the focus

bool hasText(AtspiAccessible* element) {
  return static_cast<bool>(GObjectRef<AtspiText>(libatspi::atspi_accessible_get_text_iface(element)));
}

// Depth-first search for the focused element below `element`; with `showingOnly`, branches not
// marked as showing are skipped (they cannot hold the keyboard focus where the toolkit marks
// what is shown). KDE's text editor marks the panes around its text view focused too, and the
// document's tab, ahead of the view in the tree; FocusWriter marks its page tab, beside the view:
// the search goes on past focused elements without text for one with text, and takes the first
// focused element only when none has text.
GObjectRef<AtspiAccessible> findFocused(AtspiAccessible* element, bool showingOnly, int& budget) {
  if (--budget < 0) return {};
  const bool focused = hasState(element, ATSPI_STATE_FOCUSED);
  if (focused && hasText(element)) return ref(element);
  GObjectRef<AtspiAccessible> first = focused ? ref(element) : GObjectRef<AtspiAccessible>();
  Error error;
  const int count = libatspi::atspi_accessible_get_child_count(element, error.out());
  for (int i = 0; !error.failed() && i < count && budget > 0; ++i) {
    Error childError;
    GObjectRef<AtspiAccessible> child(libatspi::atspi_accessible_get_child_at_index(element, i, childError.out()));
    if (!child) continue;
    if (showingOnly && !hasState(child.ptr, ATSPI_STATE_SHOWING) && !hasState(child.ptr, ATSPI_STATE_FOCUSED)) {
      continue;
    }
    GObjectRef<AtspiAccessible> found = findFocused(child.ptr, showingOnly, budget);
    if (!found) continue;
    if (hasText(found.ptr)) return found;
    if (!first) first = std::move(found);
  }
  return first;
}

// Whether the application's toolkit is Qt, whose bridge counts text offsets differently.
bool isQt(AtspiAccessible* app) {
  Error error;
  gchar* toolkit = libatspi::atspi_accessible_get_toolkit_name(app, error.out());
  const bool qt = toolkit != nullptr && std::string_view(toolkit) == "Qt";
  g_free(toolkit);
  return qt;
}

// Offsets: AT-SPI counts characters (code points); callers count UTF-16 units. Both conversions
// walk the UTF-8 text one code point at a time until `done` holds for the counts so far.
struct OffsetCounts {
  std::int64_t chars = 0;
  std::int64_t units = 0;
};

template <typename Done>
OffsetCounts walkCodePoints(std::string_view text, Done done) {
  OffsetCounts counts;
  for (std::size_t i = 0; i < text.size() && !done(counts);) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t width = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    counts.units += width == 4 ? 2 : 1;
    i += width;
    ++counts.chars;
  }
  return counts;
}

std::int64_t utf16FromChars(std::string_view text, std::int64_t chars) {
  return walkCodePoints(text, [chars](const OffsetCounts& c) { return c.chars >= chars; }).units;
}

std::int64_t charsFromUtf16(std::string_view text, std::int64_t units) {
  return walkCodePoints(text, [units](const OffsetCounts& c) { return c.units >= units; }).chars;
}

// Controls that never take typed or pasted text.
constexpr AtspiRole kControls[] = {ATSPI_ROLE_PUSH_BUTTON,     ATSPI_ROLE_TOGGLE_BUTTON,    ATSPI_ROLE_CHECK_BOX,
                                   ATSPI_ROLE_RADIO_BUTTON,    ATSPI_ROLE_MENU_ITEM,        ATSPI_ROLE_CHECK_MENU_ITEM,
                                   ATSPI_ROLE_RADIO_MENU_ITEM, ATSPI_ROLE_PAGE_TAB,         ATSPI_ROLE_SLIDER,
                                   ATSPI_ROLE_SCROLL_BAR};

bool isPassword(AtspiAccessible* element) {
  Error error;
  const AtspiRole role = libatspi::atspi_accessible_get_role(element, error.out());
  return !error.failed() && role == ATSPI_ROLE_PASSWORD_TEXT;
}

// The name of the application an element belongs to; empty when not known.
std::string applicationName(AtspiAccessible* element) {
  Error error;
  GObjectRef<AtspiAccessible> app(libatspi::atspi_accessible_get_application(element, error.out()));
  if (!app) return {};
  Error nameError;
  gchar* name = libatspi::atspi_accessible_get_name(app.ptr, nameError.out());
  std::string result = name != nullptr ? name : "";
  g_free(name);
  return result;
}

class AtspiElement final : public FocusedElement {
 public:
  AtspiElement(GObjectRef<AtspiAccessible> element, bool qt) : element_(std::move(element)), qt_(qt) {
    text_ = GObjectRef<AtspiText>(libatspi::atspi_accessible_get_text_iface(element_.ptr));
  }

  std::optional<std::string> value() override {
    if (!text_) return std::nullopt;
    Error error;
    gchar* all = libatspi::atspi_text_get_text(text_.ptr, 0, -1, error.out());
    if (error.failed() || all == nullptr) return std::nullopt;
    std::string result(all);
    g_free(all);
    return result;
  }

  std::optional<TextRange> selectedRange() override {
    auto chars = charRange();
    auto all = value();
    if (!chars || !all) return std::nullopt;
    const std::int64_t start = toUtf16(*all, chars->first);
    const std::int64_t end = toUtf16(*all, chars->second);
    return TextRange{start, end - start};
  }

  std::optional<std::string> selectedText() override {
    auto chars = charRange();
    if (!chars) return std::nullopt;
    if (chars->first == chars->second) return std::string();
    Error error;
    gchar* part = libatspi::atspi_text_get_text(text_.ptr, static_cast<gint>(chars->first),
                                                static_cast<gint>(chars->second), error.out());
    if (error.failed() || part == nullptr) return std::nullopt;
    std::string result(part);
    g_free(part);
    return result;
  }

  std::optional<Rect> boundsForRange(TextRange range) override {
    auto all = value();
    if (!all) return std::nullopt;
    const auto start = fromUtf16(*all, range.location);
    const auto end = fromUtf16(*all, range.location + range.length);
    Error error;
    AtspiRect* rect = nullptr;
    if (end > start && qt_ && end - start == 1) {
      rect = libatspi::atspi_text_get_character_extents(text_.ptr, static_cast<gint>(start), ATSPI_COORD_TYPE_SCREEN,
                                                        error.out());
    } else if (end > start) {
      // Qt's bridge takes the end of a range as its last character, not the one after it (and a
      // range of one character as empty): asked for the protocol's end, it would add the character
      // after the range, and warn past the text's end.
      const auto last = qt_ ? end - 1 : end;
      rect = libatspi::atspi_text_get_range_extents(text_.ptr, static_cast<gint>(start), static_cast<gint>(last),
                                                    ATSPI_COORD_TYPE_SCREEN, error.out());
    } else {
      // A bare caret: the left edge of the character after it, with no width. At the end of the
      // text, where one dictates most, there is no character after it: the right edge of the
      // one before. Only characters that are there are asked about (Qt's widgets warn of every
      // offset past the last one); an empty field has none to place the caret by.
      Error countError;
      const gint characters = libatspi::atspi_text_get_character_count(text_.ptr, countError.out());
      if (countError.failed()) return std::nullopt;
      if (start < characters) {
        rect = libatspi::atspi_text_get_character_extents(text_.ptr, static_cast<gint>(start),
                                                          ATSPI_COORD_TYPE_SCREEN, error.out());
      }
      if ((rect == nullptr || rect->height <= 0) && start > 0 && start <= characters && !error.failed()) {
        g_free(rect);
        rect = libatspi::atspi_text_get_character_extents(text_.ptr, static_cast<gint>(start - 1),
                                                          ATSPI_COORD_TYPE_SCREEN, error.out());
        if (rect != nullptr) rect->x += rect->width;
      }
      if (rect != nullptr) rect->width = 0;
    }
    if (error.failed() || rect == nullptr) return std::nullopt;
    Rect result{double(rect->x), double(rect->y), double(rect->width), double(rect->height)};
    g_free(rect);
    return result;
  }

  bool setSelectedRange(TextRange range) override {
    auto all = value();
    if (!all) return false;
    const auto start = static_cast<gint>(fromUtf16(*all, range.location));
    const auto end = static_cast<gint>(fromUtf16(*all, range.location + range.length));
    Error error;
    if (start == end) {
      // Clearing the selection and moving the caret.
      Error countError;
      const gint n = libatspi::atspi_text_get_n_selections(text_.ptr, countError.out());
      for (gint i = n - 1; i >= 0; --i) {
        Error removeError;
        libatspi::atspi_text_remove_selection(text_.ptr, i, removeError.out());
      }
      return libatspi::atspi_text_set_caret_offset(text_.ptr, start, error.out()) && !error.failed();
    }
    Error countError;
    const gint n = libatspi::atspi_text_get_n_selections(text_.ptr, countError.out());
    const gboolean ok = n > 0 ? libatspi::atspi_text_set_selection(text_.ptr, 0, start, end, error.out())
                              : libatspi::atspi_text_add_selection(text_.ptr, start, end, error.out());
    return ok && !error.failed();
  }

  bool refusesText() override {
    Error error;
    const AtspiRole role = libatspi::atspi_accessible_get_role(element_.ptr, error.out());
    if (error.failed() || hasState(element_.ptr, ATSPI_STATE_EDITABLE)) return false;
    return std::find(std::begin(kControls), std::end(kControls), role) != std::end(kControls);
  }

  bool isPasswordField() override { return isPassword(element_.ptr); }

  bool setSelectedText(const std::string& text) override {
    GObjectRef<AtspiEditableText> editable(libatspi::atspi_accessible_get_editable_text_iface(element_.ptr));
    auto chars = charRange();
    if (!editable || !chars) return false;
    Error deleteError;
    if (chars->second > chars->first &&
        (!libatspi::atspi_editable_text_delete_text(editable.ptr, static_cast<gint>(chars->first),
                                                    static_cast<gint>(chars->second), deleteError.out()) ||
         deleteError.failed())) {
      return false;
    }
    if (text.empty()) return true;
    // The length of the inserted text is read in the toolkit's own unit: UTF-16 units for Qt,
    // bytes for the others.
    const auto length = static_cast<gint>(qt_ ? text::utf16Length(text) : text.size());
    Error insertError;
    return libatspi::atspi_editable_text_insert_text(editable.ptr, static_cast<gint>(chars->first), text.c_str(),
                                                     length, insertError.out()) &&
           !insertError.failed();
  }

 private:
  // The protocol counts offsets in characters (code points); Qt's bridge counts UTF-16 units.
  std::int64_t toUtf16(std::string_view all, std::int64_t offset) const {
    return qt_ ? offset : utf16FromChars(all, offset);
  }
  std::int64_t fromUtf16(std::string_view all, std::int64_t offset) const {
    return qt_ ? offset : charsFromUtf16(all, offset);
  }

  // Start and end of the selection (or the caret) in the element's own offsets.
  std::optional<std::pair<std::int64_t, std::int64_t>> charRange() {
    if (!text_) return std::nullopt;
    Error countError;
    const gint n = libatspi::atspi_text_get_n_selections(text_.ptr, countError.out());
    if (!countError.failed() && n > 0) {
      Error error;
      AtspiRange* range = libatspi::atspi_text_get_selection(text_.ptr, 0, error.out());
      if (!error.failed() && range != nullptr) {
        std::pair<std::int64_t, std::int64_t> result{std::min(range->start_offset, range->end_offset),
                                                     std::max(range->start_offset, range->end_offset)};
        g_free(range);
        return result;
      }
      if (range != nullptr) g_free(range);
    }
    Error caretError;
    const gint caret = libatspi::atspi_text_get_caret_offset(text_.ptr, caretError.out());
    if (caretError.failed() || caret < 0) return std::nullopt;
    return std::pair<std::int64_t, std::int64_t>{caret, caret};
  }

  GObjectRef<AtspiAccessible> element_;
  GObjectRef<AtspiText> text_;
  bool qt_ = false;
};

// The application of the desktop with this process id, or with an active window when there is
// no id; never this program's own (its windows are known without asking).
GObjectRef<AtspiAccessible> findApplication(std::optional<int> pid) {
  if (pid && *pid == static_cast<int>(::getpid())) return {};
  GObjectRef<AtspiAccessible> desktop(libatspi::atspi_get_desktop(0));
  if (!desktop) return {};
  Error error;
  const int apps = libatspi::atspi_accessible_get_child_count(desktop.ptr, error.out());
  for (int i = 0; i < apps; ++i) {
    Error appError;
    GObjectRef<AtspiAccessible> app(libatspi::atspi_accessible_get_child_at_index(desktop.ptr, i, appError.out()));
    if (!app || isOwn(app.ptr)) continue;
    Error pidError;
    const guint appPid = libatspi::atspi_accessible_get_process_id(app.ptr, pidError.out());
    if (pid ? static_cast<int>(appPid) == *pid : hasActiveWindow(app.ptr)) return app;
  }
  return {};
}

}  // namespace

struct AtspiAccessibility::Listeners {
  struct Watch {
    std::string busName;
    std::function<void(const std::string&)> inserted;
  };

  static void onFocus(AtspiEvent* event, void* data) {
    auto* self = static_cast<Listeners*>(data);
    if (event->source != nullptr) atspi::heardFrom(event->source);
    if (event->source != nullptr && event->detail1 == 1) {
      if (isOwn(event->source)) {
        // The focus is in one of this program's windows, which are never asked about.
        self->last = {};
      } else {
        if (std::string bus = busName(event->source); !bus.empty()) self->focused[bus] = ref(event->source);
        self->last = ref(event->source);
      }
    }
    gobject::g_boxed_free(libatspi::atspi_event_get_type(), event);
  }

  static void onInsert(AtspiEvent* event, void* data) {
    auto* self = static_cast<Listeners*>(data);
    if (event->source != nullptr) atspi::heardFrom(event->source);
    if (!self->watches.empty() && event->source != nullptr && G_VALUE_TYPE(&event->any_data) == G_TYPE_STRING) {
      const gchar* text = gobject::g_value_get_string(&event->any_data);
      const std::string bus = busName(event->source);
      // A watch may end inside another's call: only those still live are told.
      for (Watch* watch : std::vector(self->watches)) {
        if (std::find(self->watches.begin(), self->watches.end(), watch) == self->watches.end()) continue;
        if (text != nullptr && watch->busName == bus) watch->inserted(text);
      }
    }
    gobject::g_boxed_free(libatspi::atspi_event_get_type(), event);
  }

  Listeners() {
    focusListener = libatspi::atspi_event_listener_new(&Listeners::onFocus, this, nullptr);
    insertListener = libatspi::atspi_event_listener_new(&Listeners::onInsert, this, nullptr);
    Error focusError;
    libatspi::atspi_event_listener_register(focusListener, "object:state-changed:focused", focusError.out());
    Error insertError;
    libatspi::atspi_event_listener_register(insertListener, "object:text-changed:insert", insertError.out());
  }

  ~Listeners() {
    Error focusError;
    libatspi::atspi_event_listener_deregister(focusListener, "object:state-changed:focused", focusError.out());
    Error insertError;
    libatspi::atspi_event_listener_deregister(insertListener, "object:text-changed:insert", insertError.out());
    gobject::g_object_unref(focusListener);
    gobject::g_object_unref(insertListener);
  }

  // The element that last took the focus in this application, while it still has it.
  GObjectRef<AtspiAccessible> focusOf(AtspiAccessible* app) {
    auto it = focused.find(busName(app));
    if (it == focused.end()) return {};
    libatspi::atspi_accessible_clear_cache(it->second.ptr);
    if (!hasState(it->second.ptr, ATSPI_STATE_FOCUSED)) return {};
    return ref(it->second.ptr);
  }

  AtspiEventListener* focusListener = nullptr;
  AtspiEventListener* insertListener = nullptr;
  std::map<std::string, GObjectRef<AtspiAccessible>> focused;  // by the application's bus name
  GObjectRef<AtspiAccessible> last;                             // of the whole desktop
  std::vector<Watch*> watches;
};

namespace {

class AtspiInsertionWatch final : public InsertionWatch {
 public:
  AtspiInsertionWatch(AtspiAccessibility::Listeners& listeners, std::string busName,
                      std::function<void(const std::string&)> inserted)
      : listeners_(listeners), watch_{std::move(busName), std::move(inserted)} {
    listeners_.watches.push_back(&watch_);
  }
  ~AtspiInsertionWatch() override { std::erase(listeners_.watches, &watch_); }

 private:
  AtspiAccessibility::Listeners& listeners_;
  AtspiAccessibility::Listeners::Watch watch_;
};

}  // namespace

AtspiAccessibility::AtspiAccessibility(FrontmostPid frontmostPid) : frontmostPid_(std::move(frontmostPid)) {}

void AtspiAccessibility::connect() { busAvailable(); }

bool AtspiAccessibility::busAvailable() {
  if (!busAvailable_) {
    busAvailable_ = atspi::connected();
    if (*busAvailable_) listeners_ = std::make_unique<Listeners>();
  }
  return *busAvailable_;
}

AtspiAccessibility::~AtspiAccessibility() = default;

std::unique_ptr<InsertionWatch> AtspiAccessibility::watchInsertions(std::function<void(const std::string&)> inserted) {
  if (!busAvailable()) return nullptr;
  libatspi::atspi_set_timeout(kDefaultTimeoutMs, kStartupTimeMs);
  const std::optional<int> pid = frontmostPid_ ? frontmostPid_() : std::nullopt;
  GObjectRef<AtspiAccessible> app = findApplication(pid);
  if (!app) return nullptr;
  std::string bus = busName(app.ptr);
  if (bus.empty()) return nullptr;
  return std::make_unique<AtspiInsertionWatch>(*listeners_, std::move(bus), std::move(inserted));
}

bool AtspiAccessibility::toolkitsEnabled() {
  if (!busAvailable()) return false;
  Error error;
  GObjectRef<GDBusConnection> session(gio::g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out()));
  if (!session) return false;
  GVariant* reply = gio::g_dbus_connection_call_sync(
      session.ptr, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", "org.a11y.Status", "IsEnabled"), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
      kDefaultTimeoutMs, nullptr, nullptr);
  if (reply == nullptr) return false;
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  const bool enabled = value != nullptr && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) &&
                       g_variant_get_boolean(value);
  if (value != nullptr) g_variant_unref(value);
  g_variant_unref(reply);
  return enabled;
}

bool AtspiAccessibility::enableToolkits() {
  if (!busAvailable()) return false;
  Error error;
  GObjectRef<GDBusConnection> session(gio::g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out()));
  if (!session) return false;
  GVariant* reply = gio::g_dbus_connection_call_sync(
      session.ptr, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
      g_variant_new("(ssv)", "org.a11y.Status", "IsEnabled", g_variant_new_boolean(TRUE)), nullptr,
      G_DBUS_CALL_FLAGS_NO_AUTO_START, kDefaultTimeoutMs, nullptr, nullptr);
  if (reply == nullptr) return false;
  g_variant_unref(reply);
  return toolkitsEnabled();
}

bool AtspiAccessibility::isTrusted() {
  if (!busAvailable()) return false;
  libatspi::atspi_set_timeout(250, kStartupTimeMs);
  GObjectRef<AtspiAccessible> desktop(libatspi::atspi_get_desktop(0));
  bool ok = false;
  if (desktop) {
    Error error;
    libatspi::atspi_accessible_get_child_count(desktop.ptr, error.out());
    ok = !error.failed();
  }
  libatspi::atspi_set_timeout(kDefaultTimeoutMs, kStartupTimeMs);
  return ok;
}

std::optional<DesktopFocus> AtspiAccessibility::desktopFocus() {
  if (!busAvailable() || !listeners_->last) return std::nullopt;
  AtspiAccessible* element = listeners_->last.ptr;
  // Asked before every delivery: an application that hangs holds it up a quarter of a second.
  libatspi::atspi_set_timeout(kDeliveryTimeoutMs, kStartupTimeMs);
  libatspi::atspi_accessible_clear_cache(element);
  std::optional<DesktopFocus> focus;
  if (hasState(element, ATSPI_STATE_FOCUSED)) {
    focus = DesktopFocus{.application = applicationName(element), .passwordField = isPassword(element)};
  }
  libatspi::atspi_set_timeout(kDefaultTimeoutMs, kStartupTimeMs);
  return focus;
}

std::unique_ptr<FocusedElement> AtspiAccessibility::focusedElement(std::optional<double> timeoutSeconds) {
  if (!busAvailable()) return nullptr;
  const int timeout = timeoutSeconds ? static_cast<int>(*timeoutSeconds * 1000) : kDefaultTimeoutMs;
  libatspi::atspi_set_timeout(timeout, kStartupTimeMs);
  const std::optional<int> pid = frontmostPid_ ? frontmostPid_() : std::nullopt;
  GObjectRef<AtspiAccessible> app = findApplication(pid);
  // An application that just let a call run out its time (hung, stopped) is not searched call by call.
  if (!app || atspi::isSilent(app.ptr)) return nullptr;
  const bool qt = isQt(app.ptr);
  // States change without the cache being told in time; ask the application afresh.
  libatspi::atspi_accessible_clear_cache(app.ptr);
  GObjectRef<AtspiAccessible> found = listeners_->focusOf(app.ptr);
  // Without a focus event since the start (the field had the focus before), search: the showing
  // branches first, then everything, for toolkits that mark only their windows as showing.
  for (const bool showingOnly : {true, false}) {
    if (found) break;
    int budget = kSearchLimit;
    found = findFocused(app.ptr, showingOnly, budget);
  }
  // The bound stays in force for the calls made on the element found.
  if (!found) return nullptr;
  return std::make_unique<AtspiElement>(std::move(found), qt);
}

}  // namespace quillory
