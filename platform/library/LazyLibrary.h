#pragma once
// A large shared library that only some of the program's work needs (a decoder, a model
// runtime, a recogniser), opened when one of its functions is first called instead of when the
// program starts: the program then neither loads it, nor its dependencies, nor relocates them
// before it is ready, and a program at rest holds none of it.
//
// A library is named by its sonames (the first one that opens is used; the build records them,
// so the version linked against is the one opened), found the way the dynamic loader finds a
// library the program links (its run path, the loader's cache). Functions are declared with the
// library's own prototypes and called through `LazyFunction`:
//
//   const LazyLibrary& avformat();   // a function-local static
//   inline const LazyFunction<decltype(::avformat_open_input)> avformat_open_input{avformat, "avformat_open_input"};
//
// Opening and lookups are thread-safe; a library stays open for the rest of the process.
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillory {

// A library or one of its functions that could not be had: the loader's own words.
class LibraryUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LazyLibrary {
 public:
  explicit LazyLibrary(std::vector<std::string> sonames);
  ~LazyLibrary();
  LazyLibrary(const LazyLibrary&) = delete;
  LazyLibrary& operator=(const LazyLibrary&) = delete;

  // The address of `name`, opening the library first when needed. Throws `LibraryUnavailable`.
  void* symbol(const char* name) const;
  // Whether the library was opened (by a lookup) in this process.
  bool isOpen() const { return handle_.load(std::memory_order_acquire) != nullptr; }
  // Whether this process has `soname` loaded now, by whatever means.
  static bool isLoaded(const std::string& soname);

 private:
  void* open() const;

  std::vector<std::string> sonames_;
  mutable std::mutex opening_;
  mutable std::atomic<void*> handle_{nullptr};
};

// The address of one function of a `LazyLibrary`, looked up at its first use and kept.
template <typename Pointer>
class LazySymbol {
 public:
  constexpr LazySymbol(const LazyLibrary& (*library)(), const char* name) : library_(library), name_(name) {}

  Pointer address() const {
    Pointer found = resolved_.load(std::memory_order_acquire);
    if (found == nullptr) {
      found = reinterpret_cast<Pointer>(library_().symbol(name_));
      resolved_.store(found, std::memory_order_release);
    }
    return found;
  }

 private:
  const LazyLibrary& (*library_)();
  const char* name_;
  mutable std::atomic<Pointer> resolved_{nullptr};
};

// A function of a `LazyLibrary`, called as the function itself is.
template <typename Signature>
class LazyFunction;

template <typename R, typename... Args>
class LazyFunction<R(Args...)> : public LazySymbol<R (*)(Args...)> {
 public:
  using LazySymbol<R (*)(Args...)>::LazySymbol;
  R operator()(Args... args) const { return this->address()(static_cast<Args>(args)...); }
};

// A C function with a variable argument list (`f(a, b, ...)`).
template <typename R, typename... Args>
class LazyFunction<R(Args..., ...)> : public LazySymbol<R (*)(Args..., ...)> {
 public:
  using LazySymbol<R (*)(Args..., ...)>::LazySymbol;
  template <typename... More>
  R operator()(Args... args, More... more) const {
    return this->address()(static_cast<Args>(args)..., more...);
  }
};

}  // namespace quillory
