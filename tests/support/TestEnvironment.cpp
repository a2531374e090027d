/*
 * Sets environment variables for as long as an object lives and puts the earlier state back when
 * it goes. ScopedHome builds on this to lead HOME and the XDG folders into its temporary folder.
 */
#include "tests/support/TestEnvironment.h"

#include <cstdlib>

namespace quillory::testing {

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  // Copied at once, since changing the variable may invalidate getenv's pointer. previous_ stays
  // empty when the variable was unset, which the destructor tells apart from an empty value.
  if (const char* old = std::getenv(name_.c_str())) previous_ = old;
  if (value) {
    ::setenv(name_.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

ScopedEnv::~ScopedEnv() {
  if (previous_) {
    ::setenv(name_.c_str(), previous_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

std::string hiddenLibraries() {
  const char* sonames = std::getenv("QUILLORY_TEST_HIDDEN_LIBRARIES");
  return sonames != nullptr ? sonames : "";
}

// Relies on folder_ being declared before the variables: its path exists when they are set, and
// they are restored before it is destroyed.
ScopedHome::ScopedHome()
    : home_("HOME", folder_.path().string()),
      data_("XDG_DATA_HOME", (folder_.path() / ".local/share").string()),
      config_("XDG_CONFIG_HOME", (folder_.path() / ".config").string()),
      cache_("XDG_CACHE_HOME", (folder_.path() / ".cache").string()) {}

}  // namespace quillory::testing
