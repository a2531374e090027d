#pragma once
// Runs the mock model hub on 127.0.0.1 over https for one test and talks to its control
// endpoints. Clients trust it through certificateAuthority().
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/files/PrivateTempDir.h"

namespace quillory::testing {

class MockHub {
 public:
  MockHub();  // serves a fresh, empty folder of repositories
  ~MockHub();
  MockHub(const MockHub&) = delete;
  MockHub& operator=(const MockHub&) = delete;

  std::string baseUrl() const;  // "https://127.0.0.1:<port>"
  // The PEM file of the authority that signed the hub's certificate (and its CDN's).
  std::string certificateAuthority() const;
  const std::filesystem::path& root() const { return root_.path(); }

  // Writes a file of repository `repo` ("Owner/name") at `path`.
  void addFile(std::string_view repo, std::string_view path, std::string_view bytes) const;

  // Sends a command to the control endpoint (page size, fault rules, clearing the request log).
  void control(const nlohmann::json& command) const;
  // The requests seen so far: [{"path": ..., "headers": {...}}].
  nlohmann::json requests() const;

 private:
  files::PrivateTempDir root_{"mock-hub"};
  pid_t pid_ = -1;
  int stdinFd_ = -1;
  int port_ = 0;
};

}  // namespace quillory::testing
