#pragma once
// What the AT-SPI backends share: the one connection of the process to the accessibility bus,
// owned references and errors of the GLib library.
#include <atspi/atspi.h>

#include <string>
#include <utility>

#include "platform/gobject/GObjectLibrary.h"

namespace quillory::atspi {

// Connects the process once, opening libatspi; false when there is no accessibility bus, where
// any further call of the library would end the process, or no libatspi to reach one with.
bool connected();

struct Error {
  GError* error = nullptr;
  ~Error() {
    if (error != nullptr) g_error_free(error);
  }
  GError** out() { return &error; }
  bool failed() const { return error != nullptr; }
};

template <typename T>
struct GObjectRef {
  T* ptr = nullptr;
  GObjectRef() = default;
  explicit GObjectRef(T* p) : ptr(p) {}
  GObjectRef(GObjectRef&& o) noexcept : ptr(o.ptr) { o.ptr = nullptr; }
  GObjectRef& operator=(GObjectRef&& o) noexcept {
    std::swap(ptr, o.ptr);
    return *this;
  }
  ~GObjectRef() {
    if (ptr != nullptr) gobject::g_object_unref(ptr);
  }
  explicit operator bool() const { return ptr != nullptr; }
};

bool hasState(AtspiAccessible* element, AtspiStateType state);
// The unique bus name of the application an element belongs to; empty when not known.
std::string busName(AtspiAccessible* element);
// Whether the element belongs to this process. Its accessible objects are answered by the
// toolkit on the main thread, which waits while it calls: a call to them would only wait out its
// time limit, so nothing is asked of them. Only the bus is asked (which process holds the
// connection), once per connection.
bool isOwn(AtspiAccessible* element);
GObjectRef<AtspiAccessible> ref(AtspiAccessible* element);
// Whether one of the application's windows is the active one of the desktop.
bool hasActiveWindow(AtspiAccessible* app);

// Applications that did not answer a call in its time (a hung or stopped process): nothing more is
// asked of them until they are heard from again (any event of theirs) or a while has passed, so
// that one application that does not answer costs the program one bound, not one per call.
// Each takes an element of the application; one without a bus name is never silent.
bool isSilent(AtspiAccessible* element);
// Whether the application answers a call within the bound in force (its number of children);
// one that does not is silent from then on.
bool answers(AtspiAccessible* element);
void heardFrom(AtspiAccessible* element);

}  // namespace quillory::atspi
