#include "platform/library/LazyLibrary.h"

#include <dlfcn.h>
#include <link.h>

namespace quillory {

LazyLibrary::LazyLibrary(std::vector<std::string> sonames) : sonames_(std::move(sonames)) {}

// Kept open: functions looked up from it may still be called while statics are destroyed.
LazyLibrary::~LazyLibrary() = default;

void* LazyLibrary::open() const {
  if (void* handle = handle_.load(std::memory_order_acquire)) return handle;
  std::lock_guard lock(opening_);
  if (void* handle = handle_.load(std::memory_order_relaxed)) return handle;
  std::string errors;
  for (const auto& soname : sonames_) {
    // Local: the library's symbols stay out of the global scope, so they never stand in for
    // another library's.
    if (void* handle = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      handle_.store(handle, std::memory_order_release);
      return handle;
    }
    const char* error = ::dlerror();
    if (!errors.empty()) errors += "; ";
    errors += error != nullptr ? error : soname + ": cannot be opened";
  }
  throw LibraryUnavailable(errors.empty() ? std::string("no library named") : errors);
}

void* LazyLibrary::symbol(const char* name) const {
  void* handle = open();
  ::dlerror();
  void* address = ::dlsym(handle, name);
  if (address == nullptr) {
    const char* error = ::dlerror();
    throw LibraryUnavailable(error != nullptr ? error : std::string(name) + ": not found");
  }
  return address;
}

bool LazyLibrary::isLoaded(const std::string& soname) {
  // RTLD_NOLOAD opens nothing: it answers whether the object is already in the process.
  void* handle = ::dlopen(soname.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  ::dlclose(handle);
  return true;
}

}  // namespace quillory
