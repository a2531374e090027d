#pragma once
// Test helpers for code that touches the environment or the user's folders.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files/PrivateTempDir.h"

namespace quillory::testing {

// Sets (or, with nullopt, unsets) an environment variable and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// The libraries this run hides from the dynamic loader, separated by spaces; empty in the
// ordinary run (quillory_test_with_libraries_hidden in cmake/Quillory.cmake).
std::string hiddenLibraries();

// Points HOME and the XDG folders at a fresh private folder for the lifetime of the object, so
// that code under test finds an empty user account.
class ScopedHome {
 public:
  ScopedHome();
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  files::PrivateTempDir folder_{"quillory-test-home"};
  ScopedEnv home_;
  ScopedEnv data_;
  ScopedEnv config_;
  ScopedEnv cache_;
};

}  // namespace quillory::testing
