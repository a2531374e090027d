/*
 * Opens a shared library with dlopen at the first lookup and finds its functions with dlsym.
 * `symbol` goes through `open`, which keeps the handle in an atomic so that later lookups take no
 * lock. Failure of either step comes out as `LibraryUnavailable`.
 */
#include "platform/library/LazyLibrary.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <array>

namespace quillory {

LazyLibrary::LazyLibrary(std::vector<std::string> sonames, Scope scope) : sonames_(std::move(sonames)), scope_(scope) {}

// Kept open: functions looked up from it may still be called while statics are destroyed.
LazyLibrary::~LazyLibrary() = default;

void* LazyLibrary::open() const {
  if (void* handle = handle_.load(std::memory_order_acquire)) return handle;
  std::lock_guard lock(opening_);
  // Another thread may have opened the library while this one waited. The mutex already orders
  // this load, so relaxed is enough.
  if (void* handle = handle_.load(std::memory_order_relaxed)) return handle;
  std::string errors;
  for (const auto& soname : sonames_) {
    if (void* handle = ::dlopen(soname.c_str(), RTLD_NOW | (scope_ == Scope::global ? RTLD_GLOBAL : RTLD_LOCAL))) {
      handle_.store(handle, std::memory_order_release);
      return handle;
    }
    const char* error = ::dlerror();
    if (!errors.empty()) errors += "; ";
    errors += error != nullptr ? error : soname + ": cannot be opened";
  }
  // The handle stays null after a failure, so the next lookup tries the whole list again.
  throw LibraryUnavailable(errors.empty() ? std::string("no library named") : errors);
}

void* LazyLibrary::symbol(const char* name) const {
  void* handle = open();
  ::dlerror();
  // The pending error was cleared just before, so a message read after this call belongs to this
  // lookup.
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
  // A handle got with RTLD_NOLOAD still counts as a reference, hence the dlclose that follows.
  if (handle == nullptr) return false;
  ::dlclose(handle);
  return true;
}

std::vector<std::string> LazyLibrary::programModule(const std::filesystem::path& programFolder,
                                                    const char* fileName) {
  return {(programFolder / fileName).string(), (programFolder / ".." / "lib" / "quillory" / fileName).string()};
}

std::filesystem::path LazyLibrary::runningProgramFolder() {
  std::array<char, 4096> target{};
  // readlink adds no terminating zero, so the path is built from the returned length.
  const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size() - 1);
  if (length <= 0) return {};
  return std::filesystem::path(std::string(target.data(), static_cast<std::size_t>(length))).parent_path();
}

}  // namespace quillory
