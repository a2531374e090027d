/*
 * Runs a Python server as a child process and talks to it through two pipes and https. The child
 * reports its port as a line on its standard output, and its standard input stays open until the
 * destructor closes it as the signal to stop. Files go straight into the folder given as --root,
 * while commands and the request log travel through curl.
 */
#include "tests/support/mock-hub/MockHub.h"

#include <curl/curl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "platform/files/AtomicFile.h"
#include "tests/support/TestCertificateFiles.h"

extern char** environ;

namespace quillory::testing {
namespace {

// Must return the full byte count, as curl aborts the transfer on a smaller one.
size_t collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// Sends a GET when postBody is null, else a POST. curl keeps only a pointer to the posted text, so
// the string must outlive the transfer.
std::string httpCall(const std::string& url, const std::string* postBody) {
  CURL* curl = curl_easy_init();
  std::string body;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // An empty proxy name makes curl ignore proxy variables in the environment, so loopback calls go
  // direct.
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  curl_easy_setopt(curl, CURLOPT_CAINFO, TestCertificateFiles::shared().authority.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  if (postBody) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->c_str());
  const auto result = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  if (result != CURLE_OK) throw std::runtime_error("mock hub control failed: " + std::string(curl_easy_strerror(result)));
  return body;
}

}  // namespace

MockHub::MockHub() {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  // The child must not keep the writing end of its own input, or it would never see that input
  // close.
  posix_spawn_file_actions_addclose(&actions, toChild[1]);
  posix_spawn_file_actions_addclose(&actions, fromChild[0]);
  const std::string rootArg = root_.path().string();
  const auto& certificates = TestCertificateFiles::shared();
  const char* argv[] = {MOCK_HUB_PYTHON, MOCK_HUB_SCRIPT, "--root", rootArg.c_str(), "--cert",
                        certificates.server.c_str(), "--key", certificates.serverKey.c_str(), nullptr};
  const int rc = posix_spawn(&pid_, MOCK_HUB_PYTHON, &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy of the child's output end closed, fgets gets end of file instead of
  // waiting forever if the child exits early.
  close(toChild[0]);
  close(fromChild[1]);
  if (rc != 0) throw std::runtime_error("could not start the mock hub");
  stdinFd_ = toChild[1];
  FILE* out = fdopen(fromChild[0], "r");
  char line[64] = {};
  // A line "PORT 40123" sets port_ to 40123; end of file or other text throws.
  if (!out || !std::fgets(line, sizeof line, out) || std::sscanf(line, "PORT %d", &port_) != 1) {
    if (out) std::fclose(out);
    throw std::runtime_error("the mock hub did not report its port");
  }
  // The stream owns fromChild[0], so this closes the descriptor too.
  std::fclose(out);
}

MockHub::~MockHub() {
  if (stdinFd_ >= 0) close(stdinFd_);  // the server stops when its input closes
  // 100 polls, 50 ms apart, give the server about five seconds to leave by itself. After SIGKILL
  // the blocking waitpid collects the process, so no zombie stays behind.
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

std::string MockHub::baseUrl() const { return "https://127.0.0.1:" + std::to_string(port_); }

std::string MockHub::certificateAuthority() const { return TestCertificateFiles::shared().authority.string(); }

void MockHub::addFile(std::string_view repo, std::string_view path, std::string_view bytes) const {
  files::writeAtomically(root_.path() / std::string(repo) / std::string(path), bytes);
}

void MockHub::control(const nlohmann::json& command) const {
  const auto body = command.dump();
  httpCall(baseUrl() + "/_control", &body);
}

nlohmann::json MockHub::requests() const { return nlohmann::json::parse(httpCall(baseUrl() + "/_requests", nullptr)); }

}  // namespace quillory::testing
