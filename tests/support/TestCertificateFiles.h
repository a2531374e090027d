#pragma once
// A certificate authority and a server certificate for 127.0.0.1 as PEM files, made once per
// process with the openssl tool in a private temporary folder that lives as long as the process.
// The mock servers serve https with them; clients in tests trust the authority.
#include <filesystem>

namespace quillory::testing {

struct TestCertificateFiles {
  std::filesystem::path authority;  // ca.crt
  std::filesystem::path server;     // server.crt
  std::filesystem::path serverKey;  // server.key (EC, unencrypted)

  // Made on first use; aborts the test program with a message when openssl fails.
  static const TestCertificateFiles& shared();
};

}  // namespace quillory::testing
