/*
 * Makes a throwaway certificate authority and a server certificate signed by it, using the openssl
 * command line tool in a private temporary folder. The work happens on the first request, and
 * later requests in the same process get the same paths. A failing command aborts the test
 * program, so callers have no error to check.
 */
#include "tests/support/TestCertificateFiles.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"

extern char** environ;

namespace quillory::testing {
namespace {

// Runs one openssl command with `folder` as the child's working directory, so bare file names
// resolve there while the test process keeps its own directory.
void openssl(const std::filesystem::path& folder, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "openssl");
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int status = -1;
  const int rc = posix_spawnp(&pid, "openssl", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The order matters: `status` means something only after a successful spawn and wait.
  if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string line;
    for (const auto& argument : arguments) line += argument + " ";
    std::fprintf(stderr, "%sfailed\n", line.c_str());
    std::abort();
  }
}

TestCertificateFiles make() {
  // Static, because the returned paths point into this folder and it has to outlive the call.
  static const files::PrivateTempDir folder("quillory-test-ca");
  const auto& dir = folder.path();
  // -nodes leaves the keys unencrypted, so neither openssl nor a server loading them needs a
  // passphrase.
  const std::vector<std::string> ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
  auto request = std::vector<std::string>{"req", "-x509"};
  request.insert(request.end(), ec.begin(), ec.end());
  request.insert(request.end(), {"-keyout", "ca.key", "-out", "ca.crt", "-days", "3650", "-subj",
                                 "/CN=Quillory Test Authority", "-addext", "basicConstraints=critical,CA:TRUE",
                                 "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
  openssl(dir, request);
  request = {"req"};
  request.insert(request.end(), ec.begin(), ec.end());
  request.insert(request.end(), {"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"});
  openssl(dir, request);
  // The extensions go in a file for the signing step below, which takes them from -extfile. The
  // subjectAltName entries let clients verify the server by loopback address or by the name
  // localhost.
  files::writeAtomically(dir / "server.ext",
                         "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                         "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n");
  openssl(dir, {"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key", "-CAcreateserial", "-out",
                "server.crt", "-days", "365", "-extfile", "server.ext"});
  return {dir / "ca.crt", dir / "server.crt", dir / "server.key"};
}

}  // namespace

const TestCertificateFiles& TestCertificateFiles::shared() {
  // Initialization of a local static runs once even when several threads arrive together, so the
  // commands are not repeated.
  static const TestCertificateFiles files = make();
  return files;
}

}  // namespace quillory::testing
