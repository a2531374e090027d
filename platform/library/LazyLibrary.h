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
#include <filesystem>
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
  // Where the library's symbols go. `local`: only lookups through this object see them, so they
  // never stand in for another library's. `global`: they also resolve the undefined symbols of
  // objects opened after it (a module of the program's that takes them from this one).
  enum class Scope { local, global };

  explicit LazyLibrary(std::vector<std::string> sonames, Scope scope = Scope::local);
  ~LazyLibrary();
  LazyLibrary(const LazyLibrary&) = delete;
  LazyLibrary& operator=(const LazyLibrary&) = delete;

  // The address of `name`, opening the library first when needed. Throws `LibraryUnavailable`.
  void* symbol(const char* name) const;
  // Whether the library was opened (by a lookup) in this process.
  bool isOpen() const { return handle_.load(std::memory_order_acquire) != nullptr; }
  // Whether this process has `soname` loaded now, by whatever means.
  static bool isLoaded(const std::string& soname);

  // The places a module of the program's own is looked for, in order: beside the program (a build
  // tree), then in "../lib/quillory/" from its folder (an installed copy). Both are paths with a
  // slash, so the loader opens exactly these files and searches nowhere else.
  static std::vector<std::string> programModule(const std::filesystem::path& programFolder, const char* fileName);
  // The folder of the running program, from /proc/self/exe (never the search path, the working
  // folder or the environment); empty when it cannot be read.
  static std::filesystem::path runningProgramFolder();

 private:
  void* open() const;

  std::vector<std::string> sonames_;
  Scope scope_;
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
